// The diagnostic lines of one disc load: the reader appends, the title model inserts at the
// front; no window shows them, tools and tests read them.
#pragma once

#include <deque>
#include <string>

namespace zentavo {

using MessageList = std::deque<std::string>;

}  // namespace zentavo
