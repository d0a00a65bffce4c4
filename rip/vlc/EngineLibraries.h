// libvlc and libdvdread, loaded when the first rip or preview needs them rather than when the
// program starts: the window's start-up would otherwise map and bind them (and libvlccore)
// before its first frame. The headers are the ones the program was built against; the sonames
// of their libraries come from the build (ZENTAVO_LIBVLC_SONAME, ZENTAVO_DVDREAD_SONAME).
#pragma once

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <vlc/vlc.h>

namespace zentavo {

#define ZENTAVO_VLC_FUNCTIONS(X)         \
    X(libvlc_new)                        \
    X(libvlc_release)                    \
    X(libvlc_errmsg)                     \
    X(libvlc_log_set)                    \
    X(libvlc_log_get_context)            \
    X(libvlc_media_new_path)             \
    X(libvlc_media_new_location)         \
    X(libvlc_media_new_callbacks)        \
    X(libvlc_media_add_option)           \
    X(libvlc_media_release)              \
    X(libvlc_media_player_new)           \
    X(libvlc_media_player_release)       \
    X(libvlc_media_player_set_media)     \
    X(libvlc_media_player_play)          \
    X(libvlc_media_player_stop)          \
    X(libvlc_media_player_get_state)     \
    X(libvlc_media_player_get_position)  \
    X(libvlc_media_player_get_time)      \
    X(libvlc_media_player_event_manager) \
    X(libvlc_event_attach)               \
    X(libvlc_event_detach)               \
    X(libvlc_video_set_key_input)        \
    X(libvlc_video_set_mouse_input)

#define ZENTAVO_DVDREAD_FUNCTIONS(X) \
    X(DVDOpen2)                      \
    X(DVDClose)                      \
    X(DVDOpenFile)                   \
    X(DVDCloseFile)                  \
    X(DVDReadBlocks)                 \
    X(ifoOpen)                       \
    X(ifoClose)

// The name is the member declared: it takes no parentheses.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define ZENTAVO_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
struct VlcLibrary {
    ZENTAVO_VLC_FUNCTIONS(ZENTAVO_LIBRARY_POINTER)
};
struct DvdreadLibrary {
    ZENTAVO_DVDREAD_FUNCTIONS(ZENTAVO_LIBRARY_POINTER)
};
#undef ZENTAVO_LIBRARY_POINTER

// Each library, loaded by the first call (from any thread); null when it or one of its
// functions is missing, which is said once on standard error.
const VlcLibrary* LoadedVlc();
const DvdreadLibrary* LoadedDvdread();

// The loaded library, for code that runs only once the loader above gave it (what holds an
// object the library made).
const VlcLibrary& Vlc();
const DvdreadLibrary& Dvdread();

}  // namespace zentavo
