// A mend for the ASF files libvlc 3 writes: its muxer stores the play duration without the
// preroll that offsets every presentation time, so players and ffprobe, which take the preroll
// off, show the file two seconds short (10.01 s for 12 s).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DriveNamespace.h"

namespace zentavo {

// The native path of the ASF file a ":sout=" chain writes (mux=asf in its output, its letter
// path in url="..." at the end); nothing for any other option.
std::optional<std::string> AsfOutputOf(const DriveNamespace& drives, const std::string& option);

// Mends the play duration in the start of an ASF file (its header object): adds the preroll
// where the file's payload times carry it and the duration does not. False, and the bytes left
// as they are, when they hold no such header, a broadcast one (whose duration means nothing) or
// a duration already mended.
bool MendAsfPlayDuration(std::vector<std::uint8_t>& bytes);

// The mend on the file at a native path, in place; false when nothing was mended.
bool MendAsfFile(const std::string& nativePath);

}  // namespace zentavo
