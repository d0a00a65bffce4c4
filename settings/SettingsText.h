// Text rules of the encoding settings: how stored and reported index texts become numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zentavo {

// The value of the leading decimal digits of text; 0 when it starts with no digit. Saturates at
// the largest size, so a damaged huge index still lands outside every table.
std::size_t IndexFromText(std::string_view text);

// Same reading for a 32-bit field (the stored options): leading digits, saturating.
std::int32_t DecimalValue(std::string_view text);

}  // namespace zentavo
