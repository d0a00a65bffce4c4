// dlopen and dlsym, with what went wrong said once.
#include "rip/vlc/LoadedLibrary.h"

#include <dlfcn.h>

#include <QtDebug>

namespace zentavo {

void* OpenLibrary(const char* soname) {
    // Local: libvlc's plugins bring their own references to the same sonames, which the loader
    // shares, and the names stay out of everyone else's way.
    void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        qWarning("Cannot load %s: %s", soname, why ? why : "not found");
    }
    return library;
}

void* FindFunction(void* library, const char* soname, const char* name) {
    void* found = library ? ::dlsym(library, name) : nullptr;
    if (library && !found) qWarning("Cannot find %s in %s", name, soname);
    return found;
}

}  // namespace zentavo
