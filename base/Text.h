// ASCII case folding: disc file names, codec names, extensions and commands are compared
// without regard to ASCII case, and every other byte (UTF-8 included) stays as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentavo {

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

// Equality without regard to ASCII case.
bool EqualsNoCase(std::string_view a, std::string_view b);

// Whether text is well-formed UTF-8: no stray continuation byte, no sequence cut short, no
// overlong form, no surrogate and nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// A decimal number from 1 up that fills text (no sign, no spaces); none for anything else.
std::optional<std::int32_t> PositiveNumber(std::string_view text);

}  // namespace zentavo
