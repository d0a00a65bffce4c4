// Sleeps through the C++ runtime.
#include "platform/linux/ThreadSleeper.h"

#include <chrono>
#include <thread>

namespace zentavo {

void ThreadSleeper::Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace zentavo
