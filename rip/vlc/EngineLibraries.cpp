// libvlc and libdvdread, opened once by the sonames the build found and their functions looked
// up.
#include "rip/vlc/EngineLibraries.h"

#include <optional>

#include "rip/vlc/LoadedLibrary.h"

namespace zentavo {

namespace {

template <class Library>
std::optional<Library> Load(const char* soname, bool (*find)(void*, const char*, Library&)) {
    void* library = OpenLibrary(soname);
    Library functions;
    if (!library || !find(library, soname, functions)) return std::nullopt;
    return functions;
}

#define ZENTAVO_LIBRARY_FIND(name) \
    complete = Find(library, soname, #name, functions.name) && complete;

bool FindVlc(void* library, const char* soname, VlcLibrary& functions) {
    bool complete = true;
    ZENTAVO_VLC_FUNCTIONS(ZENTAVO_LIBRARY_FIND)
    return complete;
}

bool FindDvdread(void* library, const char* soname, DvdreadLibrary& functions) {
    bool complete = true;
    ZENTAVO_DVDREAD_FUNCTIONS(ZENTAVO_LIBRARY_FIND)
    return complete;
}

#undef ZENTAVO_LIBRARY_FIND

}  // namespace

const VlcLibrary* LoadedVlc() {
    static const std::optional<VlcLibrary> loaded = Load(ZENTAVO_LIBVLC_SONAME, &FindVlc);
    return loaded ? &*loaded : nullptr;
}

const DvdreadLibrary* LoadedDvdread() {
    static const std::optional<DvdreadLibrary> loaded = Load(ZENTAVO_DVDREAD_SONAME, &FindDvdread);
    return loaded ? &*loaded : nullptr;
}

const VlcLibrary& Vlc() {
    return *LoadedVlc();
}

const DvdreadLibrary& Dvdread() {
    return *LoadedDvdread();
}

}  // namespace zentavo
