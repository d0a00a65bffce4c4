// Everything the programs talk to outside themselves, made in one place: Ripper's window and
// zentavo-rip take the machine's own from MachineOwnServices; tests take the same set and put
// their fakes in the places they fake.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/DesktopNotifier.h"
#include "platform/DriveControl.h"
#include "platform/DriveNamespace.h"
#include "platform/FileSystem.h"
#include "platform/FolderPicker.h"
#include "platform/LastError.h"
#include "platform/MediaEngine.h"
#include "platform/MessageBox.h"
#include "platform/OutputFiles.h"
#include "platform/Power.h"
#include "platform/SaveDialog.h"
#include "platform/Shell.h"
#include "platform/SleepInhibitor.h"
#include "platform/Sleeper.h"
#include "platform/Timer.h"

namespace zentavo {

class CVLCControl;

// The services, none owned; every one is required.
struct MachineServices {
    // The drive letters every service reads; refreshDrives reads the machine's anew in place,
    // so that whoever holds a reference sees the new letters.
    DriveNamespace* drives = nullptr;
    std::function<void()> refreshDrives;
    IFileSystem* files = nullptr;
    IOutputFiles* outputFiles = nullptr;
    IMessageBox* messageBox = nullptr;
    ISaveDialog* saveDialog = nullptr;
    IFolderPicker* folderPicker = nullptr;
    IMediaEngine* engine = nullptr;
    // The engine whose pictures the preview shows; null when the engine gives none (a fake).
    CVLCControl* enginePictures = nullptr;
    IDriveControl* driveControl = nullptr;
    IPower* power = nullptr;
    IShell* shell = nullptr;
    // Keeps the computer awake while a rip runs.
    ISleepInhibitor* sleepInhibitor = nullptr;
    // The desktop's notices; their action opens a folder through shell.
    IDesktopNotifier* notifier = nullptr;
    ITimers* timers = nullptr;
    // The timers' owner hands every tick to the handler given here (null: to nobody).
    std::function<void(std::function<void(std::uint32_t)>)> setTimerHandler;
    ISleeper* sleeper = nullptr;
    ILastError* lastError = nullptr;
    IClock* clock = nullptr;
};

// The machine's own: Qt dialogs, libvlc, the CD-ROM ioctls, logind (power-off and the sleep
// inhibitor), the desktop shell and its notices, Qt timers, the steady clock, the files of the
// letter paths.
class MachineOwnServices {
  public:
    // extraDrives take their letters before the machine's volumes (zentavo-rip's --folder).
    explicit MachineOwnServices(std::vector<VirtualDrive> extraDrives = {});
    // The drive letters as readDrives reads them, at first and at each refresh.
    explicit MachineOwnServices(DriveNamespaceSource readDrives);
    ~MachineOwnServices();
    MachineOwnServices(const MachineOwnServices&) = delete;
    MachineOwnServices& operator=(const MachineOwnServices&) = delete;

    MachineServices Services();
    // The window the dialogs belong to; none (a box of its own) until one is given.
    void SetDialogOwner(QWidget* owner) { owner_ = owner; }

  private:
    struct Parts;
    // Before the parts, which hold on to both.
    QPointer<QWidget> owner_;
    std::function<void(std::uint32_t)> timerHandler_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace zentavo
