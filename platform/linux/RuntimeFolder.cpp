// The runtime folder on POSIX calls: made with mode 0700, and taken only when it is a real
// folder of this user's, never through a link someone else laid at its name.
#include "platform/linux/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zentavo {

std::string FallbackRuntimeFolder(const std::string& tempRoot, unsigned uid) {
    std::string root = tempRoot.empty() ? "/tmp" : tempRoot;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root + "/runtime-" + std::to_string(uid);
}

std::string EnsureRuntimeFolder() {
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    if (given != nullptr && given[0] != '\0') return given;
    const char* temp = std::getenv("TMPDIR");
    std::string folder = FallbackRuntimeFolder(temp ? temp : "", ::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return "";
    if ((info.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return "";
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);  // NOLINT(concurrency-mt-unsafe)
    return folder;
}

}  // namespace zentavo
