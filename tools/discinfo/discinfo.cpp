// discinfo PATH: loads a DVD-Video folder or disc image the way the ripping program does and
// prints its catalogue as one JSON object.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/Text.h"
#include "catalogue/MemoryCatalogue.h"
#include "platform/DriveNamespace.h"
#include "platform/linux/NativeFileSystem.h"
#include "tools/discinfo/DiscInfoReport.h"

using namespace zentavo;

namespace {

// A folder, or a regular file that may be a disc image (the load tells whether it is).
bool IsFolderOrFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode));
}

// The folder that plays the drive's root: PATH itself when it holds VIDEO_TS, its parent
// when PATH is the VIDEO_TS folder.
std::string DriveRootFor(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const DriveNamespace probe("", {}, {{'D', path}});
    const NativeFileSystem files(probe);
    if (files.Resolve("D:\\VIDEO_TS")) return path;
    const auto slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (EqualsNoCase(base, "video_ts")) {
        if (slash == 0) return "/";
        if (slash != std::string::npos) return path.substr(0, slash);
        return ".";
    }
    return path;
}

std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char* cwd = ::getcwd(nullptr, 0);
    std::string out = cwd ? std::string(cwd) + "/" + path : path;
    std::free(cwd);
    return out;
}

// Nobody is there to answer: every message is cancelled. The load's outcome says what a
// message would have told.
class AnsweringMessageBox final : public IMessageBox {
  public:
    MessageAnswer Show(const std::string&, const std::string&, MessageButtons,
                       MessageIcon) override {
        return MessageAnswer::Cancel;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: discinfo PATH (a folder that holds VIDEO_TS, VIDEO_TS itself, or a "
                     "disc image)\n";
        return 2;
    }
    const std::string path = argv[1];
    if (!IsFolderOrFile(path)) {
        std::cerr << "discinfo: not a folder or disc image: " << path << "\n";
        return 2;
    }

    // Only the virtual drive matters here, so the machine's mounts are not consulted.
    const char* home = std::getenv("HOME");
    DriveNamespace drives(home ? home : "", {}, {{'D', DriveRootFor(Absolute(path))}});
    NativeFileSystem files(drives);
    AnsweringMessageBox messages;
    MemoryCatalogue shown(files, drives, messages, "discinfo");

    shown.panel.ClearDiscInfo();
    const LoadOutcome loaded = shown.catalogue.LoadFolder("D:\\VIDEO_TS");

    DiscInfoOutcome outcome;
    outcome.invalidDirectory = loaded == LoadOutcome::NoUsableAngle;
    outcome.treeFilled = !outcome.invalidDirectory;
    std::cout << DiscInfoJson(shown.catalogue, shown.list, shown.movie, outcome) << "\n";
    return 0;
}
