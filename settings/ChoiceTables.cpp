// Lookups in the built-in choice, container and extension tables, always inside their bounds.
#include "settings/ChoiceTables.h"

#include "base/Text.h"
#include "settings/SettingsText.h"

namespace zentavo {

namespace {

// Turns stored index text into table entries, and container numbers or file extensions into table
// rows. Index lookups go through EntryFor, where an index outside the table yields its default
// entry; the two Find functions return null instead, so their callers must check.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

double TableValue(std::string_view entry) {
    // Digits gathered whole and divided once, so "0.75" is exactly 0.75.
    double digits = 0;
    double divisor = 1;
    bool fraction = false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        if (IsDigit(entry[i])) {
            digits = digits * 10 + (entry[i] - '0');
            // Each fraction digit scales the divisor too: "0.25" gathers 25 over 100.
            if (fraction) divisor *= 10;
        } else if (entry[i] == '.' && i > 0 && !fraction) {
            // A dot counts once and only after a digit, so ".5" gives 0 and "1.2.5" stops at 1.2.
            fraction = true;
        } else {
            break;
        }
    }
    return digits / divisor;
}

std::string_view ChoiceTable::EntryFor(std::string_view indexText) const {
    return Entry(IndexFromText(indexText));
}

std::int32_t ChoiceTable::IntegerFor(std::string_view indexText) const {
    return DecimalValue(EntryFor(indexText));
}

std::string ChoiceTable::CodecNameFor(std::string_view indexText) const {
    return AsciiLower(EntryFor(indexText));
}

const ContainerEntry* FindContainer(std::int32_t videoMethod) {
    if (videoMethod < 0 || static_cast<std::size_t>(videoMethod) >= ContainerTable.size()) {
        return nullptr;
    }
    return &ContainerTable[static_cast<std::size_t>(videoMethod)];
}

const ExtensionOverride* FindExtensionOverride(std::string_view extension) {
    // Only one leading dot is dropped: ".MPG" finds the "mpg" row, while "." alone becomes empty
    // and gives null.
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    if (extension.empty()) return nullptr;
    for (const auto& row : ExtensionOverrideTable) {
        for (std::string_view listed : row.extensions) {
            if (!listed.empty() && EqualsNoCase(listed, extension)) return &row;
        }
    }
    return nullptr;
}

}  // namespace zentavo
