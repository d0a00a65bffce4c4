// Private-profile reading of codecs.ini and the splitting of its bar-separated codec lists.
#include "settings/CodecDefinitions.h"

#include <array>

#include "base/Text.h"
#include "settings/ChoiceTables.h"
#include "settings/SettingsText.h"

namespace zentavo {

namespace {

// codecs.ini is a few hundred bytes; a stray huge file at that path must not fill the memory.
constexpr std::size_t kMaxFileBytes = 1 << 20;

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\v\f";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kSpace);
    return s.substr(first, last - first + 1);
}

// A value wholly enclosed in matching single or double quotes is read without them, as the
// platform's profile reader has always done.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

bool IsCodecList(std::string_view key) {
    return EqualsNoCase(key, kVideoCodecKey) || EqualsNoCase(key, kAudioCodecKey);
}

// The list with every name that is no codec name left out and noted. An empty entry stays: it
// already reads as no codec, and keeps the places of the names after it.
std::string AcceptedCodecs(std::string_view section, std::string_view key, std::string_view value,
                           MessageList& messages) {
    std::string accepted;
    bool first = true;
    for (const std::string& entry : SplitCodecList(value)) {
        const std::string_view name = Trim(entry);
        if (!name.empty() && !IsCodecName(name)) {
            messages.push_back("codecs.ini [" + std::string(section) + "] " + std::string(key) +
                               ": \"" + std::string(name.substr(0, 64)) +
                               (name.size() > 64 ? "..." : "") +
                               "\" is no codec name and is left out");
            continue;
        }
        if (!first) accepted += '|';
        accepted += name;
        first = false;
    }
    return accepted;
}

}  // namespace

bool IsCodecName(std::string_view name) {
    if (name.empty() || name.size() > kMaxCodecNameLength) return false;
    for (const char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

CCodecDefinitions CCodecDefinitions::Parse(std::string_view text) {
    CCodecDefinitions result;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    Section* current = nullptr;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // A header without its closing bracket still opens a section, so the keys below it
            // never leak into the section before.
            const std::string_view name = line.substr(1, line.find(']', 1) - 1);
            result.sections_.push_back(Section{std::string(Trim(name)), {}});
            current = &result.sections_.back();
            continue;
        }
        const auto equals = line.find('=');
        if (current == nullptr || equals == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, equals));
        if (key.empty()) continue;
        std::string value(Unquote(Trim(line.substr(equals + 1))));
        // Read as GetValue reads it: a name beyond the cut is never offered.
        if (IsCodecList(key))
            value = AcceptedCodecs(current->name, key,
                                   std::string_view(value).substr(0, kMaxCodecValueLength),
                                   result.messages_);
        current->entries.push_back(Entry{std::string(key), std::move(value)});
    }
    return result;
}

CCodecDefinitions CCodecDefinitions::Load(IFileSystem& fileSystem, const std::string& path) {
    std::unique_ptr<IFile> file = fileSystem.OpenRead(path);
    if (!file) return {};
    std::string text;
    std::array<char, 4096> chunk;
    while (text.size() < kMaxFileBytes) {
        const std::size_t n = file->Read(chunk.data(), chunk.size());
        if (n == 0) break;
        text.append(chunk.data(), n);
    }
    file->Close();
    if (text.size() > kMaxFileBytes) text.resize(kMaxFileBytes);
    return Parse(text);
}

std::string CCodecDefinitions::GetValue(std::string_view section, std::string_view key) const {
    for (const Section& s : sections_) {
        if (!EqualsNoCase(s.name, section)) continue;
        for (const Entry& e : s.entries) {
            if (EqualsNoCase(e.key, key)) return e.value.substr(0, kMaxCodecValueLength);
        }
        return {};
    }
    return {};
}

ContainerCodecs CCodecDefinitions::ReadContainer(std::int32_t videoMethod) const {
    ContainerCodecs codecs;
    const ContainerEntry* container = FindContainer(videoMethod);
    if (container == nullptr) return codecs;
    codecs.videoValue = GetValue(container->displayName, kVideoCodecKey);
    codecs.audioValue = GetValue(container->displayName, kAudioCodecKey);
    codecs.videoCodecs = SplitCodecList(codecs.videoValue);
    codecs.audioCodecs = SplitCodecList(codecs.audioValue);
    return codecs;
}

std::vector<std::string> SplitCodecList(std::string_view value) {
    std::vector<std::string> list;
    while (!value.empty()) {
        const auto bar = value.find('|');
        list.emplace_back(value.substr(0, bar));
        value.remove_prefix(bar == std::string_view::npos ? value.size() : bar + 1);
    }
    return list;
}

std::optional<std::string> CodecAt(const std::vector<std::string>& list,
                                   std::string_view indexText) {
    const std::size_t index = IndexFromText(indexText);
    if (index >= list.size() || list[index].empty()) return std::nullopt;
    return AsciiLower(list[index]);
}

std::int32_t ContainerFromText(std::string_view indexText) {
    const std::int32_t container = DecimalValue(indexText);
    return FindContainer(container) ? container : kDefaultVideoMethod;
}

std::string ChosenCodec(const std::vector<std::string>& list, const ChoiceTable& table,
                        std::string_view indexText) {
    return CodecAt(list, indexText).value_or(table.CodecNameFor(indexText));
}

}  // namespace zentavo
