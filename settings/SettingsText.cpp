// Index texts and decimal values of the encoding settings.
#include "settings/SettingsText.h"

#include <limits>

namespace zentavo {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

template <typename T>
T LeadingDigits(std::string_view text) {
    constexpr T kMax = std::numeric_limits<T>::max();
    T value = 0;
    for (char c : text) {
        // 12abc gives 12; a sign or leading space gives 0.
        if (!IsDigit(c)) break;
        const T digit = static_cast<T>(c - '0');
        // Tested before the multiplication, so value never overflows. For 32 bits, 214748364
        // followed by 7 passes and gives 2147483647 exactly; followed by 8 the limit is 214748363,
        // so the maximum is returned.
        if (value > (kMax - digit) / 10) return kMax;
        value = static_cast<T>(value * 10 + digit);
    }
    return value;
}

}  // namespace

std::size_t IndexFromText(std::string_view text) {
    return LeadingDigits<std::size_t>(text);
}

std::int32_t DecimalValue(std::string_view text) {
    return LeadingDigits<std::int32_t>(text);
}

}  // namespace zentavo
