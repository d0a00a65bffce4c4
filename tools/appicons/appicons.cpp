// appicons: writes the programs' drawn icons as PNG files into an icon theme folder, one file
// per size the icon is drawn at, for the desktop's menu and task bar; with Qt SVG also a
// scalable copy drawn by the same code.
//   appicons OUTDIR RIPPER_NAME LAUNCHER_NAME  ->  OUTDIR/hicolor/<n>x<n>/apps/<name>.png
//                                                  OUTDIR/hicolor/scalable/apps/<name>.svg
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <cstdio>
#ifdef ZENTAVO_SCALABLE_ICONS
#include <QSvgGenerator>
#endif

#include "ui/AppIcon.h"

namespace {

bool Write(const QIcon& icon, const QString& outDir, const QString& name) {
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty()) return false;
    for (const QSize& size : sizes) {
        const QString folder = QStringLiteral("%1/hicolor/%2x%3/apps")
                                   .arg(outDir)
                                   .arg(size.width())
                                   .arg(size.height());
        const QPixmap pixmap = icon.pixmap(size);
        if (!QDir().mkpath(folder) || pixmap.size() != size ||
            !pixmap.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG")) {
            std::fprintf(stderr, "appicons: cannot write %s at %dx%d into %s\n", qPrintable(name),
                         size.width(), size.height(), qPrintable(folder));
            return false;
        }
    }
    return true;
}

bool WriteScalable([[maybe_unused]] void (*paint)(QPainter&, int),
                   [[maybe_unused]] const QString& outDir, [[maybe_unused]] const QString& name) {
#ifdef ZENTAVO_SCALABLE_ICONS
    // Drawn on the largest size's grid; the viewBox lets the desktop scale it.
    constexpr int kSize = 256;
    const QString folder = outDir + QStringLiteral("/hicolor/scalable/apps");
    if (!QDir().mkpath(folder)) return false;
    QSvgGenerator svg;
    svg.setFileName(folder + QLatin1Char('/') + name + QStringLiteral(".svg"));
    svg.setSize(QSize(kSize, kSize));
    svg.setViewBox(QRect(0, 0, kSize, kSize));
    svg.setTitle(name);
    QPainter painter;
    if (!painter.begin(&svg)) {
        std::fprintf(stderr, "appicons: cannot write the scalable %s\n", qPrintable(name));
        return false;
    }
    paint(painter, kSize);
    return painter.end();
#else
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: appicons OUTDIR RIPPER_NAME LAUNCHER_NAME\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const QString ripper = QString::fromLocal8Bit(argv[2]);
    const QString launcher = QString::fromLocal8Bit(argv[3]);
    const bool written = Write(zentavo::RipperIcon(), outDir, ripper) &&
                         Write(zentavo::LauncherIcon(), outDir, launcher) &&
                         WriteScalable(zentavo::PaintRipperIcon, outDir, ripper) &&
                         WriteScalable(zentavo::PaintLauncherIcon, outDir, launcher);
    return written ? 0 : 1;
}
