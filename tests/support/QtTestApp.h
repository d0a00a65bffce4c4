// The one QApplication of a Qt test program, made with the software Qt Quick renderer the
// programs use, and the bounded wait for what the event loop brings.
#pragma once

#include <QApplication>
#include <QThread>
#include <chrono>

#include "ui/MovieHost.h"

namespace zentavo::test {

inline void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    // Tests write movies into temporary folders; compiled copies of them in the user's cache
    // would only pile up.
    qputenv("QML_DISABLE_DISK_CACHE", "1");
    UseSoftwareQuick();
    static int argc = 1;
    static char name[] = "zentavo_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: a static one would go after Qt's own globals at exit, and crash there.
    new QApplication(argc, argv);
}

// Runs the event loop until done() holds; the limit only guards against a hang.
template <typename Done>
bool ProcessEventsUntil(Done done, std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

}  // namespace zentavo::test
