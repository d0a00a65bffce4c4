// The one QApplication of the movie host's tests, and the bounded waits they share.
#pragma once

#include <QApplication>
#include <QString>

#include "ui/MovieHost.h"

namespace zentavo::test {

inline void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    // The tests write movies into temporary folders; compiled copies of them in the user's
    // cache would only pile up.
    qputenv("QML_DISABLE_DISK_CACHE", "1");
    UseSoftwareQuick();
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static one would go after Qt's own globals at exit, and crash there.
    new QApplication(argc, argv);
}

// Runs the event loop until done() holds or a bounded number of rounds has passed.
template <typename Done>
bool ProcessEventsUntil(Done done) {
    for (int round = 0; round < 200 && !done(); ++round) QCoreApplication::processEvents();
    return done();
}

// Waits for the named movie's load to finish, whichever way it ends.
inline bool WaitForLoad(const CShockwaveFlash& flash) {
    return ProcessEventsUntil([&] { return flash.IsLoaded() || !flash.Errors().isEmpty(); });
}

inline QString MoviePath(const char* name) {
    return QStringLiteral(ZENTAVO_SOURCE_DIR "/tests/ui/movies/") + QLatin1String(name);
}

}  // namespace zentavo::test
