// Ripper's main window on fakes: a module folder of its own with the real movies, a home folder
// of its own (so "C:\Converted Videos" lands there), the sample disc on virtual drive D:, a
// mount table file the test writes, and scripted dialogs, tray, power and (unless a test
// converts for real) engine.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/RipperDlg.h"
#include "app/SettingsDlg.h"
#include "platform/FolderPicker.h"
#include "platform/linux/NativeOutputFiles.h"
#include "tests/app/TestMachine.h"
#include "tests/support/FakeSettingsStore.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"
#include "ui/MovieHost.h"

namespace zentavo::test {

// Clicks the movie item of that objectName (a button's is its command) in the middle, as the
// mouse does; false when the movie has no such item.
bool ClickItem(CShockwaveFlash& movie, const char* objectName,
               Qt::MouseButton button = Qt::LeftButton);
// The movie item of that objectName, or null.
QObject* FindItem(CShockwaveFlash& movie, const char* objectName);
// The user picks entry index of the settings movie's drop-down named by its index variable.
void Pick(CShockwaveFlash& movie, const char* indexVariable, int index);

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureApplication();
        qputenv("HOME", QByteArray::fromStdString(home.String()));
        namespace fs = std::filesystem;
        for (const char* file : {"codecs.ini", "zentavo.swf", "settings.swf", "smallwin.swf"})
            fs::copy_file(fs::path(ZENTAVO_BIN_DIR) / file, module.Path() / file);
        // The look the movies import from beside them.
        fs::copy(fs::path(ZENTAVO_BIN_DIR) / "ZentavoLook", module.Path() / "ZentavoLook",
                 fs::copy_options::recursive);
        MountTable("");
        qputenv("ZENTAVO_DRIVES",
                QByteArray::fromStdString("D=" + std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/ntsc"));
    }
    void TearDown() override { window.reset(); }

    // The window, made and shown; useEngine: a real engine (null) instead of the fake.
    // The fake engine writes its output where the real one would, so that a job it ends well
    // has a file to show for it.
    void EngineWritesFiles() {
        engine.writeFile = [this](const std::string& path, std::uint64_t size) {
            if (const auto native = ResolveOutputPath(*machine.own.Services().drives, path))
                std::ofstream(*native, std::ios::binary | std::ios::trunc)
                    << std::string(static_cast<std::size_t>(size), 'x');
        };
    }

    CRipperDlg& Open(IMediaEngine* engineToUse = nullptr, bool fakeEngine = true) {
        RipperDlgServices s;
        s.moduleFolder = module.String() + "/";
        s.appName = "Ripper";
        s.openHelp = [this] { ++helpOpened; };
        s.settings = store;
        s.machine = machine.Services(
            fakeEngine ? TestMachine::Engine::Fake : TestMachine::Engine::Real, engineToUse);
        s.mountTable = (module.Path() / "mounts").string();
        window = std::make_unique<CRipperDlg>(s);
        window->show();
        return *window;
    }
    void MountTable(const std::string& text) {
        std::FILE* f = std::fopen((module.Path() / "mounts").c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
    std::string Var(const std::string& name) { return window->Movie().GetVariable(name); }
    bool WaitForDisc();
    // The settings command as the main movie raises it: act runs inside the modal settings
    // window once its movie has loaded and been pushed, and closes it as a user would.
    void InSettingsWindow(const std::function<void(CSettingsDlg&)>& act);

    TempFolder home{"zentavo-home"};
    TempFolder module{"zentavo-module"};
    FakeSettingsStore settings;
    ISettingsStore* store = &settings;  // the window's store; a test may give the real one
    TestMachine machine;
    FakeMessageBox& box = machine.box;
    FakeSaveDialog& saveDialog = machine.saveDialog;
    FakeFolderPicker& picker = machine.picker;
    FakeMediaEngine& engine = machine.engine;
    FakeDriveControl& driveControl = machine.driveControl;
    FakePower& power = machine.power;
    FakeShell& shell = machine.shell;
    int helpOpened = 0;
    std::unique_ptr<CRipperDlg> window;
};

}  // namespace zentavo::test
