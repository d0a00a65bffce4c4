// The part option's text.
#include "ifo/DiscPart.h"

#include "base/Text.h"

namespace zentavo {

namespace {

// The fields of text between separators.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t at = text.find(separator);
        // When no separator is left, at is npos and substr takes the rest, so the last field is
        // kept and empty text yields one empty field.
        fields.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return fields;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

std::string PartOption(const DiscPart& part) {
    std::string text = std::string(kPartOption) + std::to_string(part.titleSet) + "/" +
                       std::to_string(part.chain) + "/" + std::to_string(part.angle) + "/";
    for (std::size_t i = 0; i < part.chapters.size(); ++i)
        text += (i == 0 ? "" : ",") + std::to_string(part.chapters[i]);
    return text;
}

std::optional<DiscPart> ParsePartOption(std::string_view option) {
    if (!option.starts_with(kPartOption)) return std::nullopt;
    option.remove_prefix(kPartOption.size());
    const std::vector<std::string_view> fields = Split(option, '/');
    // The count must be exact, so a missing or an extra slash refuses the option: "2/1/1/1,2,4"
    // splits into "2", "1", "1" and "1,2,4".
    if (fields.size() != 4) return std::nullopt;
    const auto titleSet = PositiveNumber(fields[0]);
    const auto chain = PositiveNumber(fields[1]);
    const auto angle = PositiveNumber(fields[2]);
    if (!titleSet || !chain || !angle) return std::nullopt;
    DiscPart part{*titleSet, *chain, *angle, {}};
    for (std::string_view field : Split(fields[3], ',')) {
        const auto chapter = PositiveNumber(field);
        // back() is read only once a chapter is held. An equal number is refused like a lower one:
        // "1,2,2" fails at its third field, and the whole option is dropped with it.
        if (!chapter || (!part.chapters.empty() && *chapter <= part.chapters.back()))
            return std::nullopt;
        part.chapters.push_back(*chapter);
    }
    return part;
}

}  // namespace zentavo
