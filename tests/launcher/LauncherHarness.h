// The launcher's tests: a module folder of their own holding the real front page movie and,
// as "Ripper" or "Burner", a stand-in program that reports how it was started and runs until
// the test lets it go.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

namespace zentavo::test {

// What the stand-in wrote about itself: "pid", "argc", "argv0", "policy", "cwd", "sigpipe",
// "blocked", "fds".
using ChildReport = std::map<std::string, std::string>;

class ChildFolder {
  public:
    explicit ChildFolder(const char* prefix) : folder_(prefix) {
        ::mkfifo(HoldPath().c_str(), 0600);
    }
    ~ChildFolder() { Release(); }

    const TempFolder& Folder() const { return folder_; }
    std::filesystem::path Path(const std::string& name) const { return folder_.Path() / name; }
    std::string HoldPath() const { return Path("hold").string(); }
    std::string ReportPath() const { return Path("report").string(); }

    // The stand-in under that name, ready to run.
    void InstallChild(const std::string& name) const {
        namespace fs = std::filesystem;
        fs::copy_file(ZENTAVO_TEST_CHILD, Path(name), fs::copy_options::overwrite_existing);
        fs::permissions(Path(name), fs::perms::owner_all);
    }
    // A file or a folder (the movies' look) of the build's program folder.
    void CopyFromBin(const std::string& name) const {
        namespace fs = std::filesystem;
        fs::copy(fs::path(ZENTAVO_BIN_DIR) / name, Path(name),
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }

    // Waits for the stand-in's report; empty when none came.
    ChildReport WaitForReport() const {
        ProcessEventsUntil([&] { return std::filesystem::exists(ReportPath()); },
                           std::chrono::seconds(30));
        ChildReport report;
        std::ifstream in(ReportPath());
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t space = line.find(' ');
            if (space != std::string::npos) report[line.substr(0, space)] = line.substr(space + 1);
        }
        return report;
    }

    // Lets every held stand-in end (a FIFO nobody reads cannot be opened without blocking:
    // then there is nobody to let go).
    void Release() const {
        const int fd = ::open(HoldPath().c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) return;
        const char c = 'x';
        [[maybe_unused]] const auto written = ::write(fd, &c, 1);
        ::close(fd);
    }
    // Waits until a stand-in holds, then lets it go.
    void ReleaseHeld() const {
        ProcessEventsUntil(
            [&] {
                const int fd = ::open(HoldPath().c_str(), O_WRONLY | O_NONBLOCK);
                if (fd < 0) return false;
                ::close(fd);
                return true;
            },
            std::chrono::seconds(30));
        Release();
    }

  private:
    TempFolder folder_;
};

// Whether the process is gone altogether: a zombie still answers kill(pid, 0).
inline bool ProcessGone(pid_t pid) {
    return ::kill(pid, 0) < 0 && errno == ESRCH;
}

// The process state letter from /proc ('R', 'S', 'Z' ...); 0 when there is no such process.
inline char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

}  // namespace zentavo::test
