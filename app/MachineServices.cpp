// The machine's own services, made once for a program's run.
#include "app/MachineServices.h"

#include "platform/linux/CdromDriveControl.h"
#include "platform/linux/ErrnoLastError.h"
#include "platform/linux/NativeFileSystem.h"
#include "platform/linux/NativeOutputFiles.h"
#include "platform/linux/ThreadSleeper.h"
#include "platform/qt/DBusNotifier.h"
#include "platform/qt/LogindInhibitor.h"
#include "platform/qt/LogindPower.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtShell.h"
#include "platform/qt/QtTimers.h"
#include "platform/qt/QtVolumes.h"
#include "platform/qt/UDisksEject.h"
#include "rip/vlc/ProbedOutputFiles.h"
#include "rip/vlc/SegmentedEngine.h"
#include "rip/vlc/VLCControl.h"

namespace zentavo {

namespace {

// The dialogs are made for each question, so that they belong to the window that is there
// when they are asked.
class OwnedMessageBox final : public IMessageBox {
  public:
    explicit OwnedMessageBox(const QPointer<QWidget>& owner) : owner_(owner) {}
    MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                       MessageIcon icon) override {
        return QtMessageBox(owner_.data()).Show(text, caption, buttons, icon);
    }

  private:
    const QPointer<QWidget>& owner_;
};

class OwnedSaveDialog final : public ISaveDialog {
  public:
    OwnedSaveDialog(const QPointer<QWidget>& owner, DriveNamespaceSource drives)
        : owner_(owner), drives_(std::move(drives)) {}
    std::optional<std::string> GetSaveFileName(const SaveFileRequest& request) override {
        return QtSaveDialog(owner_.data(), drives_).GetSaveFileName(request);
    }

  private:
    const QPointer<QWidget>& owner_;
    DriveNamespaceSource drives_;
};

class OwnedFolderPicker final : public IFolderPicker {
  public:
    OwnedFolderPicker(const QPointer<QWidget>& owner, DriveNamespaceSource drives)
        : owner_(owner), drives_(std::move(drives)) {}
    std::optional<std::string> BrowseForFolder(const std::string& title) override {
        return QtFolderPicker(owner_.data(), drives_).BrowseForFolder(title);
    }
    std::optional<std::string> BrowseForDisc(const std::string& title) override {
        return QtFolderPicker(owner_.data(), drives_).BrowseForDisc(title);
    }

  private:
    const QPointer<QWidget>& owner_;
    DriveNamespaceSource drives_;
};

}  // namespace

// Whether the programs convert a disc as several engine jobs at once (see CSegmentedEngine),
// for the encoders SplitEncoders names, on a machine of four cores or more. A stopped or failed
// split keeps what a single pass would (the pictures from the start, with their sound), and a
// disc whose parts would not fit beside the output converts in one job.
constexpr bool kSplitRips = true;

struct MachineOwnServices::Parts {
    Parts(const QPointer<QWidget>& owner, DriveNamespaceSource read,
          std::function<void(std::uint32_t)>& timerHandler)
        : readDrives(std::move(read)),
          drives(*readDrives()),
          box(owner),
          saveDialog(owner, DrivesNow()),
          picker(owner, DrivesNow()),
          engine(DrivesNow()),
          driveControl(DrivesNow(), std::make_unique<UDisksEject>()),
          timers([&timerHandler](std::uint32_t id) {
              if (timerHandler) timerHandler(id);
          }) {}

    // Every job and dialog reads the letters as they are when it starts.
    DriveNamespaceSource DrivesNow() {
        return [this] { return std::make_unique<DriveNamespace>(drives); };
    }

    DriveNamespaceSource readDrives;
    DriveNamespace drives;
    NativeFileSystem files{drives};
    NativeOutputFiles nativeOutputFiles{drives};
    // The rip's check of a finished file reads its streams back.
    ProbedOutputFiles outputFiles{nativeOutputFiles, drives};
    OwnedMessageBox box;
    OwnedSaveDialog saveDialog;
    OwnedFolderPicker picker;
    CVLCControl engine;
    // Converts through engine, and splits the chains whose encoder runs on one thread.
    CSegmentedEngine segmented{DrivesNow(), engine, kSplitRips ? SegmentJobs() : 0,
                               SplitEncoders()};
    CdromDriveControl driveControl;
    LogindPower power;
    QtShell shell{drives, [this](const std::string& shown) {
                      box.Show(NothingOpensText(shown), "Zentavo", MessageButtons::Ok,
                               MessageIcon::Exclamation);
                  }};
    LogindInhibitor inhibitor;
    // The menu entry's id (packaging/) gives the notice its icon.
    DBusNotifier notifier{"Zentavo", "org.zentavo.Zentavo",
                          [this](const std::string& folder) { shell.Execute("open", folder); }};
    QtTimers timers;
    ThreadSleeper sleeper;
    ErrnoLastError lastError;
    SteadyClock clock;
};

MachineOwnServices::MachineOwnServices(std::vector<VirtualDrive> extraDrives)
    : MachineOwnServices(
          [extra = std::move(extraDrives)] { return MachineDriveNamespace(extra); }) {}

MachineOwnServices::MachineOwnServices(DriveNamespaceSource readDrives)
    : parts_(std::make_unique<Parts>(owner_, std::move(readDrives), timerHandler_)) {}

MachineOwnServices::~MachineOwnServices() = default;

MachineServices MachineOwnServices::Services() {
    Parts& p = *parts_;
    MachineServices s;
    s.drives = &p.drives;
    s.refreshDrives = [&p] { p.drives = *p.readDrives(); };
    s.files = &p.files;
    s.outputFiles = &p.outputFiles;
    s.messageBox = &p.box;
    s.saveDialog = &p.saveDialog;
    s.folderPicker = &p.picker;
    s.engine = &p.segmented;
    s.enginePictures = &p.engine;
    s.driveControl = &p.driveControl;
    s.power = &p.power;
    s.shell = &p.shell;
    s.sleepInhibitor = &p.inhibitor;
    s.notifier = &p.notifier;
    s.timers = &p.timers;
    s.setTimerHandler = [this](std::function<void(std::uint32_t)> handler) {
        timerHandler_ = std::move(handler);
    };
    s.sleeper = &p.sleeper;
    s.lastError = &p.lastError;
    s.clock = &p.clock;
    return s;
}

}  // namespace zentavo
