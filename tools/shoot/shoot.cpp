// shoot OUTDIR [SAMPLE_DISC_FOLDER]: renders Ripper's windows offscreen, as a user sees them,
// into PNG files: the main window without a disc, with the sample disc loaded and during a rip
// (a stand-in engine reports 45 %), the settings window, the preview window and the About box;
// and from the keyboard, with the focus marked, the main window and the settings window.
// With a disc, also the main window set to convert the title chosen in the tree.
// The movies and codecs.ini are read from beside this program.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPixmap>
#include <QQuickWidget>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "app/PreviewWnd.h"
#include "app/RipperApp.h"
#include "app/RipperDlg.h"
#include "app/SettingsDlg.h"
#include "catalogue/Catalogue.h"
#include "platform/DesktopNotifier.h"
#include "platform/DriveControl.h"
#include "platform/FolderPicker.h"
#include "platform/MediaEngine.h"
#include "platform/MessageBox.h"
#include "platform/Power.h"
#include "platform/SaveDialog.h"
#include "platform/SettingsStore.h"
#include "platform/Shell.h"
#include "platform/SleepInhibitor.h"
#include "platform/linux/RuntimeFolder.h"
#include "tools/shoot/Shots.h"
#include "ui/MovieHost.h"

using namespace zentavo;

namespace {

using shots::Save;
using shots::Settle;

// Nothing here may reach the machine: no dialogs, no tray, no power-off, no engine.
struct Quiet final : IMessageBox,
                     ISaveDialog,
                     IFolderPicker,
                     IDriveControl,
                     IPower,
                     IShell,
                     ISleepInhibitor,
                     IDesktopNotifier,
                     ISettingsStore {
    MessageAnswer Show(const std::string&, const std::string&, MessageButtons,
                       MessageIcon) override {
        return MessageAnswer::Cancel;
    }
    std::optional<std::string> GetSaveFileName(const SaveFileRequest&) override { return {}; }
    std::optional<std::string> BrowseForFolder(const std::string&) override { return {}; }
    bool LockMedia(char, bool) override { return false; }
    int MoveTray(char, bool) override { return 1; }
    bool OpenPowerService() override { return false; }
    bool EnablePowerOffPrivilege() override { return false; }
    PowerOffResult PowerOff() override { return PowerOffResult::Refused; }
    bool Execute(const std::string&, const std::string&) override { return false; }
    bool Hold(const std::string&) override { return false; }
    void Release() override {}
    bool Notify(const DesktopNotice&) override { return false; }
    std::string ReadText(const std::string& key, const std::string& fallback) override {
        const auto it = stored.find(key);
        return it != stored.end() ? it->second : fallback;
    }
    std::map<std::string, std::string> stored;
    void WriteText(const std::string&, const std::string&) override {}
};

// An engine that converts forever at 45 %.
struct HalfwayEngine final : IMediaEngine {
    void addTarget(const std::string&, const std::vector<std::string>&, int, int) override {
        busy = true;
    }
    void stop() override { busy = false; }
    void playlistClear() override { busy = false; }
    float Position() override { return busy ? 0.45f : -1.0f; }
    std::int32_t Time() override { return busy ? 67 : -1; }
    JobOutcome Outcome() override { return busy ? JobOutcome::Running : JobOutcome::Ended; }
    std::string Reason() override { return ""; }
    bool busy = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTDIR [SAMPLE_DISC_FOLDER]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    UseSoftwareQuick();
    EnsureRuntimeFolder();  // as the programs do: quietly, before Qt looks for it
    QApplication application(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    // The output folder lands in a home of its own, not the user's.
    const QString home = QDir::temp().filePath("zentavo-shoot-home");
    QDir().mkpath(home);
    qputenv("HOME", home.toLocal8Bit());
    qputenv("ZENTAVO_DRIVES", "");

    Quiet quiet;
    HalfwayEngine engine;
    // The machine's drives, files and timers; nothing that would reach a person or the machine.
    MachineOwnServices machine;
    RipperDlgServices services;
    services.moduleFolder = CurrentAppPaths().moduleFolder;
    services.appName = "Ripper";
    services.settings = &quiet;
    services.machine = machine.Services();
    services.machine.messageBox = &quiet;
    services.machine.saveDialog = &quiet;
    services.machine.folderPicker = &quiet;
    services.machine.engine = &engine;
    services.machine.enginePictures = nullptr;
    services.machine.driveControl = &quiet;
    services.machine.power = &quiet;
    services.machine.shell = &quiet;
    services.machine.sleepInhibitor = &quiet;
    services.machine.notifier = &quiet;
    services.mountTable = "/nonexistent";

    bool ok = true;
    {
        CRipperDlg window(services);
        window.show();
        Settle(600);
        ok = Save(window, out + "/main-empty.png") && ok;
        // The settings window as the Settings tile opens it, once it has shown the choices.
        CSettingsDlg& settings = window.SettingsWindow();
        QTimer::singleShot(1, &settings, [&] {
            Settle(500);
            ok = Save(settings, out + "/settings.png") && ok;
            // From the keyboard: the focus on the video bit rate, its list open.
            shots::TakeKeyboard(settings);
            settings.Movie().Widget()->setFocus();
            ok = shots::TabTo(settings.Movie().Widget(), "_root.SelectedVBitrate") && ok;
            ok = Save(settings, out + "/settings-focus.png") && ok;
            shots::Press(Qt::Key_Space);
            Settle(300);
            ok = Save(settings, out + "/settings-list.png") && ok;
            shots::Press(Qt::Key_Escape);
            // The audio codecs by name, each with its code.
            ok = shots::TabTo(settings.Movie().Widget(), "_root.SelectedCodec") && ok;
            shots::Press(Qt::Key_Space);
            Settle(300);
            ok = Save(settings, out + "/settings-codecs.png") && ok;
            shots::Press(Qt::Key_Escape);
            ok = shots::TabTo(settings.Movie().Widget(), "_root.ejectDVD") && ok;
            ok = Save(settings, out + "/settings-focus-switch.png") && ok;
            settings.OnFSCommand("ID_FS_Cancel", "");
        });
        window.OnFSCommand("ID_FS_setting", "");
    }
    if (argc == 3) {
        // A virtual drive names its folder from the root: a relative path would name none.
        qputenv(
            "ZENTAVO_DRIVES",
            QByteArray("D=") + QDir(QString::fromLocal8Bit(argv[2])).absolutePath().toLocal8Bit());
        CRipperDlg window(services);
        window.show();
        Settle(800);
        ok = Save(window, out + "/main-disc.png") && ok;
        // From the keyboard: the focus on Start, then on the chapter list.
        shots::TakeKeyboard(window);
        ok = shots::TabTo(window.Movie().Widget(), "ID_FS_Start") && ok;
        ok = Save(window, out + "/main-focus.png") && ok;
        ok = shots::TabTo(window.Movie().Widget(), "chapterList") && ok;
        shots::Press(Qt::Key_Down);
        ok = Save(window, out + "/main-focus-list.png") && ok;
        // About from the keyboard: Enter on it, and the panel's Close takes the focus.
        ok = shots::TabTo(window.Movie().Widget(), "ID_FS_About") && ok;
        shots::Press(Qt::Key_Return);
        Settle(400);
        ok = Save(window, out + "/main-about-keys.png") && ok;
        shots::Press(Qt::Key_Escape);
        Settle(300);
        // Back to where a mouse user finds it: nothing marked.
        window.Movie().Widget()->setFocus();
        window.Movie().Widget()->rootObject()->forceActiveFocus();
        window.Movie().SetVariable("_root.preiview", "true");
        window.OnFSCommand("ID_FS_Start", "");
        Settle(2600);
        ok = Save(window, out + "/main-ripping.png") && ok;
        // About as the user opens it: a click on the movie's button in the title strip.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, QPointF(443, 15), QPointF(443, 15), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(window.Movie().Widget(), &click);
        }
        Settle(400);
        ok = Save(window, out + "/main-about.png") && ok;
        window.OnFSCommand("ID_FS_Stop", "");
    }
    if (argc == 3) {
        // Start set to convert the title chosen in the tree: the status line names it.
        quiet.stored["start_converts"] = "1";
        CRipperDlg window(services);
        window.show();
        Settle(800);
        window.Catalogue().OnChapterClick(0, 2);  // the first chapter's box cleared
        Settle(200);
        ok = Save(window, out + "/main-disc-chosen.png") && ok;
        quiet.stored.clear();
    }
    {
        // The preview window as a job starts: the movie's frame before the picture shows.
        CPreviewWnd preview(nullptr, services.moduleFolder, nullptr);
        preview.Create();
        preview.Show();
        Settle(400);
        ok = Save(*preview.Window(), out + "/preview.png") && ok;
    }
    {
        auto about = MakeAboutBox(nullptr);
        about->show();
        Settle(200);
        ok = Save(*about, out + "/about-box.png") && ok;
    }
    return ok ? 0 : 1;
}
