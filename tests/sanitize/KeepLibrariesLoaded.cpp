// Linked into every program and test of the sanitized build, and nowhere else. libvlc_release
// unloads libvlc's plugins and, with them, libraries such as pixman and ALSA whose globals still
// point at what they allocated: unloaded, that memory turns into leaks that LeakSanitizer can no
// longer name. Kept loaded to the end, it stays reachable, and every other report keeps the
// names of its frames.
extern "C" int dlclose(void* /*handle*/) {
    return 0;
}
