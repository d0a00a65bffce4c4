// The libav libraries, opened once by their sonames and their functions looked up.
#include "rip/vlc/AvLibraries.h"

#include <dlfcn.h>

#include <QtDebug>
#include <optional>
#include <type_traits>

namespace zentavo {

namespace {

struct Handles {
    void* avutil = nullptr;
    void* avcodec = nullptr;
    void* avformat = nullptr;
};

// The sonames of the major versions the headers describe; those libraries' functions keep the
// headers' signatures and structures.
constexpr const char* kAvutil = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvcodec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kAvformat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);

void* Open(const char* soname) {
    // Local: the libraries' names stay out of the way of libvlc's plugins, which bring their
    // own copy of the same libraries by the same sonames (the loader shares it).
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        qWarning("Cannot load %s: %s", soname, why ? why : "not found");
    }
    return handle;
}

std::optional<AvLibraries> Load() {
    // Never closed: what they made may live until the program ends.
    Handles handles{Open(kAvutil), Open(kAvcodec), Open(kAvformat)};
    if (!handles.avutil || !handles.avcodec || !handles.avformat) return std::nullopt;
    AvLibraries av;
    bool complete = true;
    const auto find = [&complete](void* library, const char* name, auto& pointer) {
        void* found = ::dlsym(library, name);
        if (!found) {
            qWarning("Cannot find %s in the libav libraries", name);
            complete = false;
        }
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(found);
    };
#define ZENTAVO_AV_FIND(library, name) find(handles.library, #name, av.name);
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
