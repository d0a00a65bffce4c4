// The access module itself. libvlc looks for a table of built-in modules, vlc_static_modules,
// among the program's symbols when it loads its modules (see the link option in this folder's
// CMakeLists.txt): this file defines that table with the one module.
#define MODULE_NAME zentavo_disc
#define MODULE_STRING "zentavo_disc"

#include "rip/vlc/DiscAccess.h"

// libvlc's module headers need vlc_common.h before them.
#include <vlc_common.h>

#include <vlc_access.h>
#include <vlc_plugin.h>

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>

#include "rip/vlc/DiscReader.h"

namespace zentavo {
namespace {

std::atomic<bool> loaded{false};

std::mutex namesLock;
std::map<std::uint64_t, CDiscReader*>& Names() {
    static std::map<std::uint64_t, CDiscReader*> names;
    return names;
}
std::uint64_t lastNumber = 0;  // under namesLock

CDiscReader* Named(const char* location) {
    if (location == nullptr) return nullptr;
    char* end = nullptr;
    const unsigned long long number = std::strtoull(location, &end, 10);
    if (end == location || *end != '\0') return nullptr;
    const std::lock_guard lock(namesLock);
    const auto found = Names().find(number);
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

int Open(vlc_object_t* object) {
    auto* access = reinterpret_cast<stream_t*>(object);
    CDiscReader* reader = Named(access->psz_location);
    if (reader == nullptr) return VLC_EGENERIC;
    reader->Rewind();
    auto* sys = static_cast<Access*>(vlc_obj_malloc(object, sizeof(Access)));
    if (sys == nullptr) return VLC_ENOMEM;
    *sys = Access{reader, 0};
    access->p_sys = sys;
    access->pf_read = Read;
    access->pf_block = nullptr;
    access->pf_seek = Seek;
    access->pf_control = Control;
    return VLC_SUCCESS;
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
    // Never chosen for another address: only by its own scheme.
    set_capability("access", 0)
    add_shortcut("zentavo-disc")
    set_callbacks(zentavo::Open, nullptr)
vlc_module_end()
    // clang-format on
    // NOLINTEND

    namespace {
    // Called by libvlc once, when it takes the module in.
    int LoadDiscAccess(vlc_set_cb set, void* opaque) {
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
