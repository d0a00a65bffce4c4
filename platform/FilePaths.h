// Letter paths over the file services: joining a folder and a name, and the size of the first
// file a pattern finds.
#pragma once

#include <cstdint>
#include <string>

#include "platform/FileSystem.h"

namespace zentavo {

// Joins a folder and a name with one backslash, as the platform's path join does.
std::string JoinPath(const std::string& folder, const std::string& name);

// The disc's name that a copy's folder or image name gives: the name without an image's ".iso".
std::string DiscNameOf(const std::string& name);

// Size of the first file matching a path or pattern, or -1 (all bits set) when none does.
std::uint64_t GetFileSize64(IFileSystem& files, const std::string& pattern);

}  // namespace zentavo
