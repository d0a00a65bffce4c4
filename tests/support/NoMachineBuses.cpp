// Linked into every test program: neither a test nor a program it starts reaches the machine's
// own buses (logind, the notification daemon, the disk service). A test that needs a service
// starts a private bus and points these variables at it itself. Set before main(), so that
// also a test program run by hand, outside ctest, stays off the machine's buses.
#include <cstdlib>

namespace {

const bool kBusesPointNowhere = [] {
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zentavo-tests/system_bus_socket", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zentavo-tests/session_bus_socket",
           1);
    return true;
}();

}  // namespace
