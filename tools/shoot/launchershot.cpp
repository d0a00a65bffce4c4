// launchershot OUTDIR: renders Kelmora's front window offscreen, as a user sees it, into PNG
// files: idle, with the focus on a tile, while a started program runs, and its About box. The movie
// is read from beside this program; nothing is started.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

#include "launcher/LauncherDlg.h"
#include "platform/MessageBox.h"
#include "platform/linux/RuntimeFolder.h"
#include "tools/shoot/Shots.h"
#include "ui/MovieHost.h"

using namespace zentavo;

namespace {

using shots::Save;
using shots::Settle;

struct QuietBox final : IMessageBox {
    MessageAnswer Show(const std::string&, const std::string&, MessageButtons,
                       MessageIcon) override {
        return MessageAnswer::Ok;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    UseSoftwareQuick();
    EnsureRuntimeFolder();  // as the programs do: quietly, before Qt looks for it
    QApplication application(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    QuietBox box;
    LauncherDlgServices services;
    services.moduleFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    services.appName = "Kelmora";
    services.messageBox = &box;
    bool ok = true;
    {
        CLauncherDlg window(services);
        window.show();
        Settle(500);
        ok = Save(window, out + "/launcher.png") && ok;
        // From the keyboard: the focus on Rip.
        shots::TakeKeyboard(window);
        window.Movie().Widget()->setFocus();
        ok = shots::TabTo(window.Movie().Widget(), "ID_FS_rip") && ok;
        ok = Save(window, out + "/launcher-focus.png") && ok;
        window.Movie().Widget()->rootObject()->forceActiveFocus();
        // What the worker sets once a program has started.
        window.SetDisableMainBtn("1");
        Settle(300);
        ok = Save(window, out + "/launcher-running.png") && ok;
    }
    {
        auto about = MakeLauncherAboutBox(nullptr);
        about->show();
        Settle(200);
        ok = Save(*about, out + "/launcher-about.png") && ok;
    }
    return ok ? 0 : 1;
}
