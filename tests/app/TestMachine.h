// The machine's services as a test gets them: the real drives, files, timers and clock, and
// fakes wherever the program would reach a person (boxes, dialogs) or the machine itself (the
// engine, the tray, the power-off, the desktop). A test that wants the real engine asks for it;
// the power-off and the tray are never the machine's.
#pragma once

#include <utility>

#include "app/MachineServices.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/FakeDriveControl.h"
#include "tests/support/FakeMediaEngine.h"
#include "tests/support/FakeMessageBox.h"
#include "tests/support/FakePower.h"
#include "tests/support/FakeRipServices.h"

namespace zentavo::test {

struct TestMachine {
    TestMachine() = default;
    explicit TestMachine(DriveNamespaceSource readDrives) : own(std::move(readDrives)) {}

    enum class Engine { Fake, Real };
    // engine: instead of both, this one (its pictures are not shown).
    MachineServices Services(Engine which = Engine::Fake, IMediaEngine* engineToUse = nullptr) {
        MachineServices s = own.Services();
        s.messageBox = &box;
        s.saveDialog = &saveDialog;
        s.folderPicker = &picker;
        s.driveControl = &driveControl;
        s.power = &power;
        s.shell = &shell;
        s.sleepInhibitor = &inhibitor;
        s.notifier = &notifier;
        if (engineToUse || which == Engine::Fake) {
            s.engine = engineToUse ? engineToUse : &engine;
            s.enginePictures = nullptr;
        }
        return s;
    }

    MachineOwnServices own;
    FakeMessageBox box;
    FakeSaveDialog saveDialog;
    FakeFolderPicker picker;
    FakeMediaEngine engine;
    FakeDriveControl driveControl;
    FakePower power;
    FakeShell shell;
    FakeSleepInhibitor inhibitor;
    FakeNotifier notifier;
};

}  // namespace zentavo::test
