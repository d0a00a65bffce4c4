// Kelmora's front window offscreen, with the real front page movie, a scripted message box and
// a stand-in program: what the movie sees while a program starts, runs and ends, what a failed
// start says, when Quit closes the window, and that a closed window leaves its program running.
#include <gtest/gtest.h>
#include <sched.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <vector>

#include "launcher/LauncherDlg.h"
#include "tests/launcher/LauncherHarness.h"
#include "tests/support/FakeMessageBox.h"
#include "tests/support/KeyboardWalk.h"
#include "ui/AboutBox.h"
#include "ui/MovieHost.h"

namespace zentavo::test {
namespace {

// Records what was shown, and how many button changes the movie had seen by then.
class RecordingBox final : public IMessageBox {
  public:
    explicit RecordingBox(const std::vector<std::string>& changes) : changes_(changes) {}
    MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons buttons,
                       MessageIcon icon) override {
        changesSeen.push_back(changes_.size());
        return box.Show(text, caption, buttons, icon);
    }
    FakeMessageBox box;
    std::vector<std::size_t> changesSeen;

  private:
    const std::vector<std::string>& changes_;
};

class LauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureApplication();
        module.CopyFromBin("mainWin.swf");
        module.CopyFromBin("ZentavoLook");
        qputenv("ZENTAVO_CHILD_REPORT", QByteArray::fromStdString(module.ReportPath()));
        qputenv("ZENTAVO_CHILD_HOLD", QByteArray::fromStdString(module.HoldPath()));
        // A launcher that ignores SIGPIPE and blocks a signal must not hand either to its
        // programs.
        oldPipe = std::signal(SIGPIPE, SIG_IGN);
        sigset_t usr1;
        sigemptyset(&usr1);
        sigaddset(&usr1, SIGUSR1);
        pthread_sigmask(SIG_BLOCK, &usr1, &oldMask);
    }
    void TearDown() override {
        window.reset();
        module.Release();
        std::signal(SIGPIPE, oldPipe);
        pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    }

    CLauncherDlg& Open(const std::string& moduleFolder = "") {
        LauncherDlgServices services;
        services.moduleFolder =
            moduleFolder.empty() ? module.Folder().String() + "/" : moduleFolder;
        services.appName = "Kelmora";
        services.messageBox = &box;
        window = std::make_unique<CLauncherDlg>(services);
        QObject::connect(&window->Movie().Context(), &MovieContext::variableChanged,
                         [this](const QString& name, const QString& value) {
                             if (name == kDisableMainBtn) changes.push_back(value.toStdString());
                         });
        QObject::connect(&window->Movie().Context(), &MovieContext::commandRaised,
                         [this](const QString& command) { commands.push_back(command); });
        window->show();
        return *window;
    }
    bool WaitForMovie() {
        CShockwaveFlash& movie = window->Movie();
        return ProcessEventsUntil([&] { return movie.IsLoaded() || !movie.Errors().isEmpty(); }) &&
               movie.IsLoaded();
    }
    bool WaitForChanges(const std::vector<std::string>& expected) {
        return ProcessEventsUntil([&] { return changes.size() >= expected.size(); },
                                  std::chrono::seconds(30)) &&
               changes == expected;
    }
    QQuickItem* Item(const char* name) const {
        return window->Movie().Widget()->rootObject()->findChild<QQuickItem*>(name);
    }
    // A click on the movie's item of that name, where a user would click.
    void Click(const char* name) {
        QQuickItem* item = Item(name);
        ASSERT_NE(item, nullptr) << name;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window->Movie().Widget(), Qt::LeftButton, Qt::NoModifier,
                          centre.toPoint());
        QCoreApplication::processEvents();
    }
    bool Enabled(const char* name) const { return Item(name) && Item(name)->isEnabled(); }

    ChildFolder module{"kelmora-module"};
    std::vector<std::string> changes;
    std::vector<QString> commands;
    RecordingBox box{changes};
    std::unique_ptr<CLauncherDlg> window;
    void (*oldPipe)(int) = SIG_DFL;
    sigset_t oldMask{};
};

TEST_F(LauncherTest, TheFrontWindowOpensOverItsMovieWithItsMenuAndAboutBox) {
    CLauncherDlg& w = Open();
    ASSERT_TRUE(WaitForMovie()) << w.Movie().Errors().toStdString();
    EXPECT_EQ(w.windowTitle(), "Kelmora");
    EXPECT_EQ(w.size(), QSize(200, 200));  // 133 x 123 dialog units
    EXPECT_EQ(w.Movie().Widget()->geometry(), QRect(0, 0, 200, 200));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    // One size that a window manager honours: nothing to maximise, nothing to resize.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_TRUE(w.isWindow());  // a window of its own, with its own taskbar entry
    EXPECT_FALSE(w.windowIcon().isNull());
    // The movie started with the buttons enabled.
    EXPECT_EQ(w.Movie().GetVariable(kDisableMainBtn), "0");
    EXPECT_EQ(w.Movie().Widget()->rootObject()->property("disableMainBtn").toString(), "0");
    EXPECT_TRUE(Enabled("ID_FS_rip"));
    EXPECT_TRUE(Enabled("ID_FS_burn"));

    // Dragging without a window manager: the window follows the mouse until it is released.
    Click("Drag");
    EXPECT_EQ(commands, std::vector<QString>{"Drag"});
    EXPECT_EQ(QWidget::mouseGrabber(), &w);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &release);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    const std::unique_ptr<QMenu> menu = w.MakeWindowMenu();
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().back()->text(), "&About Kelmora...");
    const std::unique_ptr<QDialog> about = MakeLauncherAboutBox(&w);
    EXPECT_EQ(about->windowTitle(), "About Kelmora");
    QString texts;
    for (const QLabel* label : about->findChildren<QLabel*>()) texts += label->text();
    EXPECT_TRUE(texts.contains("Kelmora Version 1.0"));
    EXPECT_TRUE(texts.contains(kRightsNotice));
    EXPECT_TRUE(texts.contains(kLicenceNotice));
    const auto* buttons = about->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok);
}

TEST_F(LauncherTest, TheAboutBoxOpensFromTheTitleStripToo) {
    CLauncherDlg& w = Open();
    ASSERT_TRUE(WaitForMovie());
    ASSERT_NE(Item("ID_FS_About"), nullptr);
    EXPECT_TRUE(Item("ID_FS_About")->isVisible());
    QString shown;
    // Closed from inside its own event loop, once it runs.
    QTimer::singleShot(0, &w, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->windowTitle();
            modal->close();
        }
    });
    Click("ID_FS_About");
    EXPECT_EQ(commands, std::vector<QString>{"ID_FS_About"});
    EXPECT_EQ(shown, "About Kelmora");
}

TEST_F(LauncherTest, TheBurnTileSaysWhetherTheBurningProgramIsInstalled) {
    CLauncherDlg& w = Open();
    ASSERT_TRUE(WaitForMovie());
    QQuickItem* burn = Item("ID_FS_burn");
    ASSERT_NE(burn, nullptr);
    EXPECT_EQ(w.Movie().GetVariable(kBurnMissing), "1");
    EXPECT_EQ(burn->property("detail").toString(), "not installed");
    EXPECT_TRUE(burn->isEnabled());  // pressing it still says why nothing starts

    module.InstallChild("Burner");
    w.ShowBurnerPresence();
    EXPECT_EQ(w.Movie().GetVariable(kBurnMissing), "0");
    EXPECT_EQ(burn->property("detail").toString(), "video to disc");
}

struct LaunchCase {
    const char* name;
    const char* command;                 // as the movie raises it
    std::vector<const char*> installed;  // stand-ins in the module folder
    const char* unrunnable = nullptr;    // a file of that name that is no program
    bool folderTooLong = false;          // a module folder no path can hold
    const char* started = nullptr;       // the program that must run; none: a failed start
};

class LaunchTest : public LauncherTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchTest, TheMovieSeesTheButtonsGoAndComeBack) {
    const LaunchCase& c = GetParam();
    for (const char* name : c.installed) module.InstallChild(name);
    if (c.unrunnable) std::ofstream(module.Path(c.unrunnable)) << "not a program\n";
    CLauncherDlg& w =
        Open(c.folderTooLong ? "/tmp/" + std::string(5000, 'k') + "/" : std::string());
    if (!c.folderTooLong) {
        ASSERT_TRUE(WaitForMovie());
    }

    w.Movie().Context().fsCommand(QString::fromLatin1(c.command), "ignored");
    if (!c.started) {
        // The message first, then the buttons off and straight back on.
        ASSERT_TRUE(WaitForChanges({"1", "0"}));
        ASSERT_EQ(box.box.shown.size(), 1u);
        EXPECT_EQ(box.box.shown[0].text, "CreateProcess failed. ");
        EXPECT_EQ(box.box.shown[0].caption, "Kelmora");
        EXPECT_EQ(box.box.shown[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(box.box.shown[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(box.changesSeen, std::vector<std::size_t>{0});
        EXPECT_FALSE(std::filesystem::exists(module.ReportPath()));
        return;
    }

    const ChildReport child = module.WaitForReport();
    ASSERT_FALSE(child.empty()) << "the program did not start";
    const pid_t pid = std::stoi(child.at("pid"));
    EXPECT_EQ(child.at("argv0"), module.Path(c.started).string());
    EXPECT_EQ(child.at("argc"), "1");
    EXPECT_EQ(child.at("cwd"), std::filesystem::current_path().string());
    // The launcher's priority, not its waiting thread's idle one; none of its signal handling
    // and none of its open files beyond the standard streams.
    EXPECT_EQ(child.at("policy"), std::to_string(SCHED_OTHER));
    EXPECT_EQ(child.at("sigpipe"), "default");
    EXPECT_EQ(child.at("blocked"), "0");
    std::stringstream fds(child.at("fds"));
    for (std::string fd; std::getline(fds, fd, ',');) EXPECT_LT(std::stoi(fd), 3) << fd;
    ASSERT_TRUE(WaitForChanges({"1"}));
    EXPECT_TRUE(box.box.shown.empty());

    // Quit is ignored while the program runs, and works once it has ended.
    w.Movie().Context().fsCommand("ID_FS_Quit", "");
    EXPECT_TRUE(w.isVisible());
    module.ReleaseHeld();
    ASSERT_TRUE(WaitForChanges({"1", "0"}));
    EXPECT_TRUE(ProcessGone(pid)) << "left as a zombie: " << ProcessState(pid);
    w.Movie().Context().fsCommand("ID_FS_Quit", "");
    EXPECT_FALSE(w.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Programs, LaunchTest,
    ::testing::Values(
        LaunchCase{"RipStartsRipper", "ID_FS_rip", {"Ripper", "Burner"}, nullptr, false, "Ripper"},
        LaunchCase{
            "BurnStartsBurner", "ID_FS_burn", {"Ripper", "Burner"}, nullptr, false, "Burner"},
        LaunchCase{"CommandCaseIsIgnored", "id_fs_RIP", {"Ripper"}, nullptr, false, "Ripper"},
        LaunchCase{"BurnerMissing", "ID_FS_burn", {"Ripper"}},
        LaunchCase{"RipperIsNoProgram", "ID_FS_rip", {"Burner"}, "Ripper"},
        LaunchCase{"FolderTooLongForAPath", "ID_FS_rip", {}, nullptr, true}),
    [](const ::testing::TestParamInfo<LaunchCase>& row) { return row.param.name; });

TEST_F(LauncherTest, TheKeyboardWalksAndPressesTheControls) {
    module.InstallChild("Ripper");
    CLauncherDlg& w = Open();
    ASSERT_TRUE(WaitForMovie());
    ASSERT_TRUE(TakeKeyboard(&w));
    QQuickWidget* movie = w.Movie().Widget();
    movie->setFocus();
    const QStringList order = {"ID_FS_About", "ID_FS_Quit", "ID_FS_rip", "ID_FS_burn"};
    EXPECT_EQ(TabWalk(movie, 5), order + QStringList{"ID_FS_About"});
    EXPECT_EQ(TabWalk(movie, 4, true),
              (QStringList{"ID_FS_burn", "ID_FS_rip", "ID_FS_Quit", "ID_FS_About"}));

    // Each is named for a screen reader, as a button.
    for (const QString& place : order) {
        SCOPED_TRACE(place.toStdString());
        ASSERT_TRUE(TabTo(movie, place));
        const Spoken spoken = SpokenAtFocus(movie);
        EXPECT_EQ(spoken.role, QAccessible::Button);
        EXPECT_FALSE(spoken.name.isEmpty());
    }
    ASSERT_TRUE(TabTo(movie, "ID_FS_rip"));
    EXPECT_EQ(SpokenAtFocus(movie).name, "Rip");

    // Enter presses the focused tile, and Esc closes nothing.
    PressKey(Qt::Key_Return);
    EXPECT_EQ(commands, std::vector<QString>{"ID_FS_rip"});
    ASSERT_TRUE(WaitForChanges({"1"}));
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    module.ReleaseHeld();
    ASSERT_TRUE(WaitForChanges({"1", "0"}));
}

TEST_F(LauncherTest, TheTilesAreDisabledWhileTheStartedProgramRuns) {
    module.InstallChild("Ripper");
    module.InstallChild("Burner");
    CLauncherDlg& w = Open();
    ASSERT_TRUE(WaitForMovie());
    Click("ID_FS_rip");
    ASSERT_TRUE(WaitForChanges({"1"}));
    ASSERT_FALSE(module.WaitForReport().empty());
    EXPECT_FALSE(Enabled("ID_FS_rip"));
    EXPECT_FALSE(Enabled("ID_FS_burn"));
    // A disabled tile raises nothing; Quit is raised but the window stays.
    Click("ID_FS_burn");
    Click("ID_FS_Quit");
    EXPECT_EQ(commands, (std::vector<QString>{"ID_FS_rip", "ID_FS_Quit"}));
    EXPECT_TRUE(w.isVisible());

    module.ReleaseHeld();
    ASSERT_TRUE(WaitForChanges({"1", "0"}));
    EXPECT_TRUE(Enabled("ID_FS_rip"));
    EXPECT_TRUE(Enabled("ID_FS_burn"));
    Click("ID_FS_Quit");
    EXPECT_FALSE(w.isVisible());
}

struct QuitCase {
    const char* name;
    const char* disableMainBtn;
    bool closes;
};

class QuitTest : public LauncherTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitTest, QuitClosesOnlyWhileNoProgramRuns) {
    CLauncherDlg& w = Open();
    ASSERT_TRUE(WaitForMovie());
    w.Movie().SetVariable(kDisableMainBtn, GetParam().disableMainBtn);
    Click("ID_FS_Quit");
    EXPECT_EQ(w.isVisible(), !GetParam().closes);
    EXPECT_TRUE(box.box.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, QuitTest,
    ::testing::Values(QuitCase{"One", "1", false}, QuitCase{"Zero", "0", true},
                      QuitCase{"FalseInCapitals", "FALSE", true}, QuitCase{"False", "false", true},
                      QuitCase{"True", "True", false}, QuitCase{"Empty", "", false},
                      QuitCase{"TwoZeros", "00", false}),
    [](const ::testing::TestParamInfo<QuitCase>& row) { return row.param.name; });

TEST_F(LauncherTest, AClosedWindowLeavesItsProgramRunningAndItsWorkerCollectsIt) {
    module.InstallChild("Ripper");
    Open();
    ASSERT_TRUE(WaitForMovie());
    window->Movie().Context().fsCommand("ID_FS_rip", "");
    const ChildReport child = module.WaitForReport();
    ASSERT_FALSE(child.empty());
    const pid_t pid = std::stoi(child.at("pid"));
    ASSERT_TRUE(WaitForChanges({"1"}));

    // The window system's close is not guarded; the window goes while its worker waits.
    window->close();
    window.reset();
    EXPECT_FALSE(ProcessGone(pid));
    EXPECT_NE(ProcessState(pid), 'Z');

    // Its end reaches no window, and the worker still collects it.
    module.ReleaseHeld();
    EXPECT_TRUE(ProcessEventsUntil([&] { return ProcessGone(pid); }, std::chrono::seconds(30)))
        << "state " << ProcessState(pid);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace zentavo::test
