// Text rules shared by the encoding settings: how stored and reported index texts become
// numbers, and the case folding used for codec names, file sections and extensions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zentavo {

// The value of the leading decimal digits of text; 0 when it starts with no digit. Saturates at
// the largest size, so a damaged huge index still lands outside every table.
std::size_t IndexFromText(std::string_view text);

// Same reading for a 32-bit field (the stored options): leading digits, saturating.
std::int32_t DecimalValue(std::string_view text);

// ASCII lower case; other bytes pass unchanged.
std::string AsciiLower(std::string_view text);

// Equality without regard to ASCII case.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace zentavo
