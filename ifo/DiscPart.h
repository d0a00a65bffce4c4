// A part of a disc in the numbers of its navigation tables: a title set, one of its program
// chains, an angle and the chain's programs (the chapters). A plain record that the rip hands
// to the engine's disc reader as an item option beside the chain text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentavo {

// All from 1, as the tree shows them: the title set ("Title 2"), its program chain, the chain's
// angle and the chapters, in disc order and none twice.
struct DiscPart {
    std::int32_t titleSet = 0;
    std::int32_t chain = 0;
    std::int32_t angle = 1;
    std::vector<std::int32_t> chapters;
    bool operator==(const DiscPart&) const = default;
};

// The item option that hands a part to the engine beside the chain text, which stays as it is
// for every rip: ":zentavo-part=2/1/1/1,2,4".
inline constexpr std::string_view kPartOption = ":zentavo-part=";
std::string PartOption(const DiscPart& part);
// The part an option of that form names; none for any other option, and for one whose numbers
// are not all positive or whose chapters are not rising.
std::optional<DiscPart> ParsePartOption(std::string_view option);

}  // namespace zentavo
