// Path joining and file sizes of the disc folder, as the load sequence uses them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/FileSystem.h"

namespace zentavo {

// Joins a folder and a name with one backslash, as the platform's path join does.
std::string JoinPath(const std::string& folder, const std::string& name);

// Size of the first file matching a path or pattern, or -1 (all bits set) when none does.
std::uint64_t GetFileSize64(IFileSystem& files, const std::string& pattern);

// printf-style formatting into a std::string.
template <typename... Args>
std::string Format(const char* format, Args... args);

}  // namespace zentavo

#include <cstdio>

namespace zentavo {

template <typename... Args>
std::string Format(const char* format, Args... args) {
    const int size = std::snprintf(nullptr, 0, format, args...);
    if (size <= 0) return std::string();
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

}  // namespace zentavo
