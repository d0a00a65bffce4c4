// Formatting and ASCII case folding.
#include <charconv>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "base/Format.h"
#include "base/Text.h"

namespace zentavo {

// Formats text and does byte-level work on strings: case folding, comparison, UTF-8 checking and
// number parsing. The functions share no state, and the string folds and the comparison rest on
// the header's one-character folds. Format measures with one vsnprintf pass and writes with a
// second, giving an empty string when measuring fails or finds nothing to write.
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    if (size > 0) {
        // The extra byte holds the terminating null, which the second resize cuts off.
        out.resize(static_cast<std::size_t>(size) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<std::size_t>(size));
    }
    va_end(again);
    return out;
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to the
            // rejection.
            length = 2;
            value = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07u;
        } else {
            return false;
        }
        // Keeps text[i + k] below inside the text.
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            value = (value << 6) | (next & 0x3Fu);
        }
        const std::uint32_t smallest = length == 3 ? 0x800u : 0x10000u;
        if (length > 2 && value < smallest) return false;  // overlong
        if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

std::optional<std::int32_t> PositiveNumber(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at a non-digit, so "12a" fails on stop; "-5" parses and fails on
    // the range.
    if (text.empty() || error != std::errc() || stop != end || value < 1) return std::nullopt;
    return value;
}

}  // namespace zentavo
