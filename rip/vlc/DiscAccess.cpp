// The access module itself. libvlc looks for a table of built-in modules, vlc_static_modules,
// among the program's symbols when it loads its modules (see the link option in this folder's
// CMakeLists.txt): this file defines that table with the one module.
#define MODULE_NAME zentavo_disc
#define MODULE_STRING "zentavo_disc"

#include "rip/vlc/DiscAccess.h"

// libvlc's module headers need vlc_common.h before them.
#include <vlc_common.h>

#include <vlc_access.h>
#include <vlc_demux.h>
#include <vlc_plugin.h>

#include <array>
#include <atomic>
#include <cstdarg>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "base/Text.h"
#include "rip/vlc/DiscReader.h"
#include "rip/vlc/LoadedLibrary.h"

namespace zentavo {
namespace {

std::atomic<bool> loaded{false};

// The libvlccore functions the modules call. The program does not link libvlccore: it is the
// one libvlc brought in, and it is loaded by the time libvlc takes the modules in.
struct Core {
    decltype(&::vlc_stream_NewURL) newUrl = nullptr;
    decltype(&::vlc_stream_Delete) deleteStream = nullptr;
    decltype(&::demux_New) newDemux = nullptr;
    decltype(&::demux_Delete) deleteDemux = nullptr;
    decltype(&::demux_vaControl) control = nullptr;
};
Core core;  // set once, before libvlc calls any module

bool FindCore() {
    void* library = OpenLibrary(ZENTAVO_VLCCORE_SONAME);
    const char* name = ZENTAVO_VLCCORE_SONAME;
    return Find(library, name, "vlc_stream_NewURL", core.newUrl) &&
           Find(library, name, "vlc_stream_Delete", core.deleteStream) &&
           Find(library, name, "demux_New", core.newDemux) &&
           Find(library, name, "demux_Delete", core.deleteDemux) &&
           Find(library, name, "demux_vaControl", core.control);
}

// The disc's bytes alone; the disc's own scheme gives them demuxed.
constexpr std::string_view kStreamScheme = "zentavo-disc-stream";

std::mutex namesLock;
std::map<std::uint64_t, CDiscReader*>& Names() {
    static std::map<std::uint64_t, CDiscReader*> names;
    return names;
}
std::uint64_t lastNumber = 0;  // under namesLock

CDiscReader* Named(const char* location) {
    if (location == nullptr) return nullptr;
    const std::optional<std::int32_t> number = PositiveNumber(location);
    if (!number) return nullptr;
    const std::lock_guard lock(namesLock);
    const auto found = Names().find(std::uint64_t(*number));
    return found == Names().end() ? nullptr : found->second;
}

// What the access knows of the stream: how far it has been handed on.
struct Access {
    CDiscReader* reader;
    std::uint64_t handed;
};

ssize_t Read(stream_t* access, void* buffer, size_t length) {
    auto* sys = static_cast<Access*>(access->p_sys);
    const std::ptrdiff_t count = sys->reader->Read(static_cast<unsigned char*>(buffer), length);
    // A read error ends the stream here; the reader remembers it and the engine reports it.
    if (count <= 0) return 0;
    sys->handed += std::uint64_t(count);
    return count;
}

// The reader goes back only to the start; libvlc's cache asks for a short way ahead only when
// that is cheaper than reading it, so ahead is read and dropped.
int Seek(stream_t* access, uint64_t offset) {
    auto* sys = static_cast<Access*>(access->p_sys);
    if (offset < sys->handed) {
        if (offset != 0 || !sys->reader->Seek(0)) return VLC_EGENERIC;
        sys->handed = 0;
        return VLC_SUCCESS;
    }
    std::array<unsigned char, std::size_t{16} * 2048> dropped{};
    while (sys->handed < offset) {
        const std::uint64_t want = std::min<std::uint64_t>(offset - sys->handed, dropped.size());
        const std::ptrdiff_t count = sys->reader->Read(dropped.data(), std::size_t(want));
        if (count <= 0) return VLC_EGENERIC;
        sys->handed += std::uint64_t(count);
    }
    return VLC_SUCCESS;
}

int Control(stream_t*, int query, va_list args) {
    switch (query) {
        case STREAM_CAN_SEEK:
        case STREAM_CAN_FASTSEEK:
        // Paced by the transcoder, never by a clock: a stream that cannot be paced is played
        // as a live source, which drops every picture that comes late.
        case STREAM_CAN_PAUSE:
        case STREAM_CAN_CONTROL_PACE:
            *va_arg(args, bool*) = true;
            return VLC_SUCCESS;
        case STREAM_GET_PTS_DELAY:
            *va_arg(args, int64_t*) = DEFAULT_PTS_DELAY;
            return VLC_SUCCESS;
        case STREAM_SET_PAUSE_STATE:
            return VLC_SUCCESS;
        // No size: the demuxer would look for the stream's length near its end, which is
        // never read ahead. Position and time come from the reader.
        default:
            return VLC_EGENERIC;
    }
}

void CloseAccess(vlc_object_t* object) {
    delete static_cast<Access*>(reinterpret_cast<stream_t*>(object)->p_sys);
}

int OpenAccess(vlc_object_t* object) {
    auto* access = reinterpret_cast<stream_t*>(object);
    CDiscReader* reader = Named(access->psz_location);
    if (reader == nullptr) return VLC_EGENERIC;
    reader->Rewind();
    access->p_sys = new Access{reader, 0};
    access->pf_read = Read;
    access->pf_block = nullptr;
    access->pf_seek = Seek;
    access->pf_control = Control;
    return VLC_SUCCESS;
}

// The program stream demuxer takes one pack a call, and libvlc's input thread looks for
// commands after every call, with a system call each time: the demuxer is asked for this many
// packs at once, about what libvlc's DVD access hands on at a time.
constexpr int kPacksAtOnce = 64;

int Demux(demux_t* demux) {
    auto* inner = reinterpret_cast<demux_t*>(demux->p_sys);
    for (int pack = 0; pack < kPacksAtOnce; ++pack) {
        const int demuxed = demux_Demux(inner);
        if (demuxed != VLC_DEMUXER_SUCCESS) return demuxed;
    }
    return VLC_DEMUXER_SUCCESS;
}

// Everything the input asks is the inner demuxer's to answer; what it leaves to its stream
// (pace, pause, delay), the access answers.
int ControlDemux(demux_t* demux, int query, va_list args) {
    return core.control(reinterpret_cast<demux_t*>(demux->p_sys), query, args);
}

int OpenDemux(vlc_object_t* object) {
    auto* demux = reinterpret_cast<demux_t*>(object);
    if (Named(demux->psz_location) == nullptr) return VLC_EGENERIC;
    const std::string url = std::string(kStreamScheme) + "://" + demux->psz_location;
    stream_t* stream = core.newUrl(object, url.c_str());
    if (stream == nullptr) return VLC_EGENERIC;
    // What libvlc's DVD access hands on: the packs of an MPEG program stream.
    demux_t* inner = core.newDemux(object, "ps", "", stream, demux->out);
    if (inner == nullptr) {
        core.deleteStream(stream);
        return VLC_EGENERIC;
    }
    demux->p_sys = reinterpret_cast<demux_sys_t*>(inner);
    demux->pf_demux = Demux;
    demux->pf_control = ControlDemux;
    return VLC_SUCCESS;
}

void CloseDemux(vlc_object_t* object) {
    // The inner demuxer closes its stream.
    core.deleteDemux(reinterpret_cast<demux_t*>(reinterpret_cast<demux_t*>(object)->p_sys));
}

}  // namespace

CDiscAccessName::CDiscAccessName(CDiscReader& reader) {
    const std::lock_guard lock(namesLock);
    number_ = ++lastNumber;
    Names().emplace(number_, &reader);
    location_ = "zentavo-disc://" + std::to_string(number_);
}

CDiscAccessName::~CDiscAccessName() {
    const std::lock_guard lock(namesLock);
    Names().erase(number_);
}

std::string CDiscAccessName::StreamLocation() const {
    return std::string(kStreamScheme) + "://" + std::to_string(number_);
}

bool DiscAccessLoaded() {
    return loaded.load();
}

}  // namespace zentavo

// NOLINTBEGIN: libvlc's own module description, in its macros' words.
// clang-format off
vlc_module_begin()
    set_shortname("Zentavo disc")
    set_description("The disc's titles as one program stream")
    set_category(CAT_INPUT)
    set_subcategory(SUBCAT_INPUT_ACCESS)
    // Never chosen for another address: only by their own schemes.
    set_capability("access_demux", 0)
    add_shortcut("zentavo-disc")
    set_callbacks(zentavo::OpenDemux, zentavo::CloseDemux)
    add_submodule()
        set_capability("access", 0)
        add_shortcut("zentavo-disc-stream")
        set_callbacks(zentavo::OpenAccess, zentavo::CloseAccess)
vlc_module_end();
// clang-format on
// NOLINTEND

namespace {

// Called by libvlc once, when it takes the modules in; they are left out when libvlccore's
// functions cannot be found.
int LoadDiscAccess(vlc_set_cb set, void* opaque) {
    if (!zentavo::FindCore()) return VLC_EGENERIC;
    const int described = vlc_entry__zentavo_disc(set, opaque);
    if (described == 0) zentavo::loaded = true;
    return described;
}

}  // namespace

// The table libvlc reads: each entry describes one module; a null entry ends it.
using ModuleEntry = int (*)(vlc_set_cb, void*);
extern "C" {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): libvlc's name and type.
ModuleEntry vlc_static_modules[] = {&LoadDiscAccess, nullptr};
}
