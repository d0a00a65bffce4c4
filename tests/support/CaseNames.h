// Names for the cases of value-parameterised tests: gtest takes only letters, digits and '_',
// and a name that says what the case is lets `ctest -R` pick it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "base/Text.h"

namespace zentavo::test {

// "every setting changed" -> "EverySettingChanged": each run of ASCII letters and digits is a
// word, begun with a capital; everything else only separates words.
inline std::string CaseName(std::string_view words) {
    std::string name;
    bool wordStart = true;
    for (const char c : words) {
        const bool upper = c >= 'A' && c <= 'Z', lower = c >= 'a' && c <= 'z';
        if (!upper && !lower && !(c >= '0' && c <= '9')) {
            wordStart = true;
            continue;
        }
        name.push_back(wordStart ? AsciiUpper(c) : c);
        wordStart = false;
    }
    return name;
}

// A number as it reads in a name: 0.45 -> "0_45", -1 -> "Minus1", 1e12 -> "1e12".
inline std::string NumberName(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    std::string name;
    for (const char* c = text; *c; ++c) {
        if (*c == '-')
            name += "Minus";
        else if (*c == '.')
            name += '_';
        else if (*c != '+')
            name += *c;
    }
    return name;
}

}  // namespace zentavo::test
