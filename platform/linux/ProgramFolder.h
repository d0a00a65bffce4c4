// Where the running program lies, as the system names it: its folder (the movies, codecs.ini
// and the other program are read from there) and its name.
#pragma once

#include <optional>
#include <string>

namespace zentavo {

struct ProgramLocation {
    std::string folder;  // ends in '/'
    std::string name;    // the file name without its extension: "Ripper"
};

// The executable's path as the bytes the system gives (/proc/self/exe); nothing when it says
// none.
std::optional<std::string> ExecutablePath();

// The folder and name of executablePath. Qt's file names are UTF-8 text: a folder whose bytes
// are not valid UTF-8 cannot be reached through them, so it is given as "/proc/<pid>/fd/<n>/",
// a descriptor of that very folder held open for the rest of the run (a child started from it
// reaches it too while this process lives). Nothing when that folder cannot be opened.
std::optional<ProgramLocation> LocateProgram(const std::string& executablePath);

// LocateProgram of the running executable.
std::optional<ProgramLocation> CurrentProgram();

}  // namespace zentavo
