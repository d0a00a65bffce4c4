// A bare Qt Quick window showing an empty QML item with the software renderer: what a window
// of ours costs at the least, for bench_startup to set Ripper beside.
#include <QDir>
#include <QGuiApplication>
#include <QQuickView>
#include <QQuickWindow>
#include <QTemporaryFile>
#include <cstdio>

int main(int argc, char** argv) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    QTemporaryFile empty(QDir::tempPath() + QStringLiteral("/zentavo-bare-XXXXXX.qml"));
    if (!empty.open()) return 1;
    empty.write("import QtQuick\nItem {}\n");
    empty.flush();
    QQuickView view;
    view.resize(550, 440);
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [] {
        static bool once = false;
        if (once) return;
        once = true;
        std::fprintf(stderr, "first frame\n");
        std::fflush(stderr);
    });
    view.setSource(QUrl::fromLocalFile(empty.fileName()));
    view.show();
    return application.exec();
}
