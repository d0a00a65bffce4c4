// Opening a shared library when it is first needed, and finding its functions by name: what the
// engine's libraries (libvlc, libdvdread, libav) are loaded through, so that the window starts
// without them.
#pragma once

namespace zentavo {

// The library of that soname, opened with its functions bound now and its names kept to itself;
// null when it cannot be opened, which is said on standard error. Never closed: what it made
// may live until the program ends.
void* OpenLibrary(const char* soname);

// The function of that name in library; null when it has none, which is said on standard error.
void* FindFunction(void* library, const char* soname, const char* name);

// Sets pointer, of the type the headers declare the function with, to the function of that name
// in library; false when it has none.
template <class Pointer>
bool Find(void* library, const char* soname, const char* name, Pointer& pointer) {
    void* found = FindFunction(library, soname, name);
    pointer = reinterpret_cast<Pointer>(found);
    return found != nullptr;
}

}  // namespace zentavo
