// appicons: writes the programs' drawn icons as PNG files into an icon theme folder, one file
// per size the icon is drawn at, for the desktop's menu and task bar.
//   appicons OUTDIR RIPPER_NAME LAUNCHER_NAME  ->  OUTDIR/hicolor/<n>x<n>/apps/<name>.png
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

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

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: appicons OUTDIR RIPPER_NAME LAUNCHER_NAME\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    const bool written = Write(zentavo::RipperIcon(), outDir, QString::fromLocal8Bit(argv[2])) &&
                         Write(zentavo::LauncherIcon(), outDir, QString::fromLocal8Bit(argv[3]));
    return written ? 0 : 1;
}
