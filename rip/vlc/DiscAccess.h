// libvlc's access to the program's disc stream: an input module of our own, compiled into the
// program, that reads a CDiscReader on the item's input thread and demuxes it as libvlc's DVD
// access does.
//
// libvlc puts its prefetch filter in front of every stream that cannot seek fast, and so in
// front of callback media: a thread of its own that wakes for each small read the demuxer
// makes. That costs a rip seconds of system time and 16 MiB. This access says it seeks fast
// (within the stream already read, it does), so the demuxer reads through libvlc's plain
// cache instead, on the input thread, with no hand-over. And it has the program stream
// demuxer take many packs a call, where libvlc's input thread would make a system call
// between every two.
#pragma once

#include <cstdint>
#include <string>

namespace zentavo {

class CDiscReader;

// A disc reader as libvlc finds it: "zentavo-disc://N" names it while this lives, which must
// be as long as any input may play a media of that name.
class CDiscAccessName {
  public:
    explicit CDiscAccessName(CDiscReader& reader);
    ~CDiscAccessName();
    CDiscAccessName(const CDiscAccessName&) = delete;
    CDiscAccessName& operator=(const CDiscAccessName&) = delete;

    // The disc demuxed: the packs' streams, as libvlc's DVD access gives them.
    const std::string& Location() const { return location_; }
    // The disc's bytes alone, for a demuxer the item names.
    std::string StreamLocation() const;

  private:
    std::uint64_t number_;
    std::string location_;
};

// Whether libvlc has taken the access in: it does when it loads its modules, on the first
// instance made, if the program's table of built-in modules reached it.
bool DiscAccessLoaded();

}  // namespace zentavo
