// The program's folder from /proc/self/exe, kept as the system's bytes.
#include "platform/linux/ProgramFolder.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <vector>

#include "base/Text.h"

namespace zentavo {

std::optional<std::string> ExecutablePath() {
    // PATH_MAX is no limit of the kernel's: grow until the link fits.
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::nullopt;
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        if (buffer.size() > (1u << 20)) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<ProgramLocation> LocateProgram(const std::string& executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    ProgramLocation location;
    location.folder = executablePath.substr(0, slash + 1);
    std::string file = executablePath.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    location.name = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
    if (IsValidUtf8(location.folder)) return location;
    // Never closed: the folder is read from until the program ends.
    const int fd = ::open(location.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    location.folder = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd) + "/";
    return location;
}

std::optional<ProgramLocation> CurrentProgram() {
    const std::optional<std::string> path = ExecutablePath();
    if (!path) return std::nullopt;
    return LocateProgram(*path);
}

}  // namespace zentavo
