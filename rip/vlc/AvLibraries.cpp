// The libav libraries, opened once by their sonames and their functions looked up.
#include "rip/vlc/AvLibraries.h"

#include <optional>

#include "rip/vlc/LoadedLibrary.h"

namespace zentavo {

namespace {

// The sonames of the major versions the headers describe; those libraries' functions keep the
// headers' signatures and structures.
constexpr const char* kAvutil = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvcodec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);

std::optional<AvLibraries> Load() {
    struct {
        void* avutil;
        void* avcodec;
        void* avformat;
    } const libraries{OpenLibrary(kAvutil), OpenLibrary(kAvcodec), OpenLibrary(kAvformat)};
    struct {
        const char* avutil = kAvutil;
        const char* avcodec = kAvcodec;
        const char* avformat = kAvformat;
    } const sonames;
    if (!libraries.avutil || !libraries.avcodec || !libraries.avformat) return std::nullopt;
    AvLibraries av;
    bool complete = true;
#define ZENTAVO_AV_FIND(library, name) \
    complete = Find(libraries.library, sonames.library, #name, av.name) && complete;
    ZENTAVO_AV_FUNCTIONS(ZENTAVO_AV_FIND)
#undef ZENTAVO_AV_FIND
    if (!complete) return std::nullopt;
    return av;
}

}  // namespace

const AvLibraries* LoadedAv() {
    static const std::optional<AvLibraries> loaded = Load();
    return loaded ? &*loaded : nullptr;
}

const AvLibraries& Av() {
    return *LoadedAv();
}

}  // namespace zentavo
