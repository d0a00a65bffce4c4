// Ripper's main window through what a user does: the movie's commands, the start-up search, the
// device notices, leaving the program; with the real movie and views, and fakes for the rest.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "app/PreviewWnd.h"
#include "catalogue/Catalogue.h"
#include "disc/DvdDisc.h"
#include "rip/ChainText.h"
#include "rip/RipDesktop.h"
#include "rip/RipPlanner.h"
#include "rip/RipState.h"
#include "tests/app/AppHarness.h"
#include "ui/AboutBox.h"
#include "ui/MovieHost.h"

namespace zentavo::test {

// A change of the mount table as its notice brings it, handled once it has settled.
void Reread(CRipperDlg& w) {
    w.RereadMounts();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !w.DeviceNoticesPending(); }));
}

namespace {

using Op = FakeMediaEngine::Operation;

TEST_F(WindowTest, InitialisesTheMovieAndFindsTheDiscAfterItIsShown) {
    CRipperDlg& w = Open();
    // Before the first tick nothing is loaded: the search waits for the window to be painted.
    EXPECT_EQ(w.Catalogue().SelectedAngle(), nullptr);
    EXPECT_EQ(Var("_root.outputDir"), "C:\\Converted Videos");
    EXPECT_EQ(Var("_root.outputDirShown"), "~/Converted Videos");  // read as the machine names it
    EXPECT_EQ(Var("_root.movieClip"), "1");
    EXPECT_EQ(Var("_root.Entire"), "0");
    EXPECT_EQ(Var("_root.aboutText"), kAboutText);
    EXPECT_NE(Var("_root.aboutText").find("GNU General Public License, version 3 or later"),
              std::string::npos);
    EXPECT_EQ(Var("_root.preiview"), "false");
    EXPECT_TRUE(std::filesystem::is_directory(home.Path() / "Converted Videos"));
    EXPECT_EQ(w.geometry().size(), QSize(550, 440));
    EXPECT_EQ(w.windowTitle(), "Zentavo");
    // Each frameless window has one size that a window manager honours: nothing to maximise
    // and nothing to resize into an empty area.
    ASSERT_TRUE(w.Preview().Create());
    const std::initializer_list<QWidget*> windows = {&w, &w.SettingsWindow(), w.Preview().Window()};
    for (QWidget* each : windows) {
        ASSERT_NE(each, nullptr);
        EXPECT_FALSE(each->windowFlags() & Qt::WindowMaximizeButtonHint) << each;
        EXPECT_TRUE(each->windowFlags() & Qt::FramelessWindowHint) << each;
        EXPECT_EQ(each->minimumSize(), each->maximumSize()) << each;
    }
    EXPECT_EQ(w.minimumSize(), QSize(550, 440));
    w.Preview().Destroy();

    ASSERT_TRUE(WaitForDisc());
    EXPECT_TRUE(w.Movie().IsLoaded()) << w.Movie().Errors().toStdString();
    EXPECT_EQ(Var("_root.tvsys"), "NTSC");
    EXPECT_EQ(Var("_root.aspect"), "16:9");
    auto* tree = static_cast<QTreeWidget*>(w.TreeWidget());
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_NE(tree->currentItem(), nullptr);
    EXPECT_TRUE(box.shown.empty());  // the start-up search never asks
    // The icons come once the first frame is up, before the search: the window and every
    // window without one of its own (the settings, the preview, the questions) carry it.
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
    EXPECT_EQ(w.windowIcon().availableSizes().size(), 7);
}

TEST_F(WindowTest, CommandsOfTheMovieWhateverTheirCase) {
    CRipperDlg& w = Open();
    ASSERT_TRUE(WaitForDisc());

    w.OnFSCommand("id_fs_about", "");
    EXPECT_FALSE(w.TreeWidget()->isVisible());
    EXPECT_FALSE(w.ListWidget()->isVisible());
    w.OnFSCommand("ID_FS_closeAbout", "ignored");
    EXPECT_TRUE(w.TreeWidget()->isVisible());
    EXPECT_TRUE(w.ListWidget()->isVisible());

    w.OnFSCommand("ID_FS_Help", "");
    EXPECT_EQ(helpOpened, 1);

    InSettingsWindow([](CSettingsDlg& dlg) { dlg.OnFSCommand("ID_FS_Cancel", ""); });
    EXPECT_EQ(Var("_root.disableArea"), "1");

    // Browse: a cancelled picker still sends the unchanged folder; a choice replaces it.
    w.Movie().SetVariable("_root.outputDir", "stale");
    w.OnFSCommand("ID_FS_Browse", "");
    EXPECT_EQ(Var("_root.outputDir"), "C:\\Converted Videos");
    picker.answers = {std::string("C:\\Elsewhere")};
    w.OnFSCommand("ID_FS_BROWSE", "");
    EXPECT_EQ(Var("_root.outputDir"), "C:\\Elsewhere");
    EXPECT_EQ(Var("_root.outputDirShown"), "~/Elsewhere");
    EXPECT_EQ(w.Rip().outputFolder, "C:\\Elsewhere");

    // Load: any folder of a drive stands for the drive; its tray is closed first.
    picker.answers = {std::string("D:\\VIDEO_TS\\anything")};
    w.OnFSCommand("ID_FS_loadDVD", "");
    EXPECT_EQ(w.DriveLetter(), 'D');
    ASSERT_FALSE(driveControl.requests.empty());
    EXPECT_EQ(driveControl.requests.back(),
              (FakeDriveControl::Request{FakeDriveControl::Request::Kind::Tray, 'D', false}));
    EXPECT_NE(w.Catalogue().SelectedAngle(), nullptr);
    EXPECT_EQ(picker.titles,
              (std::vector<std::string>{kSelectOutput, kSelectOutput, kSelectDrive}));

    // Commands outside the table do nothing.
    w.OnFSCommand("ID_FS_Nothing", "");
    w.OnFSCommand("", "");
    EXPECT_TRUE(box.shown.empty());
    EXPECT_TRUE(w.isVisible());

    w.OnFSCommand("ID_FS_Minimize", "");
    EXPECT_TRUE(w.isMinimized());
}

TEST_F(WindowTest, StartTwiceStartsOneRipAndDragWaitsForItsEnd) {
    CRipperDlg& w = Open();
    ASSERT_TRUE(WaitForDisc());
    engine.ScriptItem({{0.5f, 3}, {0.9f, 6}, {-1.0f, -1}});

    w.OnFSCommand("Drag", "");  // idle: the window follows the mouse
    EXPECT_EQ(QWidget::mouseGrabber(), &w);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &release);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    w.OnFSCommand("ID_FS_Start", "");
    w.OnFSCommand("id_fs_start", "");
    EXPECT_EQ(engine.CallsOf(Op::AddTarget).size(), 1u);
    EXPECT_TRUE(w.Rip().ripActive);
    EXPECT_EQ(Var("_root.stopBtn"), "0");
    EXPECT_EQ(engine.CallsOf(Op::AddTarget)[0].mrl, "dvdsimple://D:");

    w.OnFSCommand("Drag", "");  // ripping: nothing
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // The progress timer runs on the window's clock; three ticks finish the rip.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !w.Rip().ripActive; }));
    EXPECT_EQ(Var("_root.stopBtn"), "1");
}

// The shipped movie tells the endings apart: only a converted rip has the check mark and the
// way to its folder; a stopped one says how far it came.
TEST_F(WindowTest, TheMovieShowsHowTheRipEnded) {
    CRipperDlg& w = Open();
    EngineWritesFiles();
    ASSERT_TRUE(WaitForDisc());
    auto shown = [&](const char* name, const char* property) {
        QObject* item = FindItem(w.Movie(), name);
        return item ? item->property(property) : QVariant();
    };

    engine.ScriptItem({{0.5f, 3}, {-1.0f, -1}});
    w.OnFSCommand("ID_FS_Start", "");
    ASSERT_TRUE(ProcessEventsUntil([&] { return !w.Rip().ripActive; }));
    ASSERT_TRUE(ProcessEventsUntil([&] { return shown("doneMark", "kind") == "check"; }));
    EXPECT_EQ(shown("statusText", "text").toString(), "Ripping Completed");
    EXPECT_TRUE(shown("ID_FS_OpenFolder", "visible").toBool());
    ASSERT_TRUE(ClickItem(w.Movie(), "ID_FS_OpenFolder"));
    EXPECT_EQ(shell.executed, std::vector<std::string>{"open C:\\Converted Videos"});

    engine.ScriptItem({{0.4f, 3}});
    box.answers = {MessageAnswer::Yes};  // the file of the first rip is there: overwrite it
    w.OnFSCommand("ID_FS_Start", "");
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.Rip().progressSeen; }));
    w.OnFSCommand("ID_FS_Stop", "");
    ASSERT_TRUE(ProcessEventsUntil([&] { return shown("doneMark", "kind") == "stop"; }));
    EXPECT_TRUE(shown("statusText", "text").toString().startsWith("Ripping Stopped at 40%"))
        << shown("statusText", "text").toString().toStdString();
    EXPECT_FALSE(shown("ID_FS_OpenFolder", "visible").toBool());
}

// The desktop around a rip: no sleep while it runs, and its end as a notice for a user who
// looks at another window; none for one who looks at this one.
TEST_F(WindowTest, ARipKeepsTheComputerAwakeAndItsEndReachesAUserLookingElsewhere) {
    CRipperDlg& w = Open();
    EngineWritesFiles();
    ASSERT_TRUE(WaitForDisc());
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(ProcessEventsUntil([&] { return QApplication::activeWindow() == &elsewhere; }));

    engine.ScriptItem({{0.5f, 3}, {-1.0f, -1}});
    w.OnFSCommand("ID_FS_Start", "");
    EXPECT_TRUE(machine.inhibitor.held);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !w.Rip().ripActive; }));
    EXPECT_FALSE(machine.inhibitor.held);
    EXPECT_EQ(machine.inhibitor.calls,
              (std::vector<std::string>{std::string("hold ") + kInhibitReason, "release"}));
    ASSERT_EQ(machine.notifier.notices.size(), 1u);
    const DesktopNotice& notice = machine.notifier.notices[0];
    EXPECT_EQ(notice.summary, "Ripping Completed");
    EXPECT_EQ(notice.body, FileName(w.Rip().currentJobTarget));
    EXPECT_EQ(notice.folder, "C:\\Converted Videos");

    w.activateWindow();
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.isActiveWindow(); }));
    engine.ScriptItem({{0.4f, 3}});
    box.answers = {MessageAnswer::Yes};  // overwrite the first rip's file
    w.OnFSCommand("ID_FS_Start", "");
    ASSERT_TRUE(ProcessEventsUntil([&] { return w.Rip().progressSeen; }));
    w.OnFSCommand("ID_FS_Stop", "");
    ASSERT_TRUE(ProcessEventsUntil([&] { return !w.Rip().ripActive; }));
    EXPECT_EQ(machine.notifier.notices.size(), 1u);  // seen in the window itself
    EXPECT_FALSE(machine.inhibitor.held);
    EXPECT_EQ(machine.inhibitor.calls.size(), 4u);
}

TEST_F(WindowTest, QuittingAsksOnlyWhileARipRuns) {
    CRipperDlg& w = Open();
    ASSERT_TRUE(WaitForDisc());
    engine.ScriptItem({{0.5f, 3}});
    w.OnFSCommand("ID_FS_Start", "");
    ASSERT_TRUE(w.Rip().ripActive);

    box.answers = {MessageAnswer::Cancel};
    w.OnFSCommand("ID_FS_Quit", "");
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, kExitQuestion);
    EXPECT_EQ(box.shown[0].caption, kExitCaption);
    EXPECT_EQ(box.shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Rip().ripActive);

    box.answers = {MessageAnswer::Ok};
    w.OnFSCommand("ID_FS_Quit", "");
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(engine.CallsOf(Op::Stop).empty());
    EXPECT_EQ(w.Rip().jobNumber, kWindowClosed);
}

TEST_F(WindowTest, QuittingWhileIdleClosesAtOnce) {
    CRipperDlg& w = Open();
    w.OnFSCommand("ID_FS_Quit", "");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(WindowTest, DeviceNoticesReloadAndEmptyTheCatalogue) {
    CRipperDlg& w = Open();
    ASSERT_TRUE(WaitForDisc());

    // Mounts that are no disc change nothing: the system's own, a stick, a snap, a container's,
    // and the disc bound a second time.
    MountTable("/dev/sr1 /media/cd udf ro 0 0\n");
    Reread(w);  // an arrival: the disc is found again, no question
    EXPECT_TRUE(box.shown.empty());
    const std::string others =
        "tmpfs /run/user/1000 tmpfs rw 0 0\n/dev/sdb1 /media/stick vfat rw 0 0\n"
        "/dev/loop4 /snap/core22/1380 squashfs ro 0 0\n"
        "overlay /var/lib/docker/overlay2/x/merged overlay rw 0 0\n";
    for (const std::string& table :
         {"/dev/sr1 /media/cd udf ro 0 0\n" + others + "/dev/sr1 /var/lib/box/cd udf ro 0 0\n",
          std::string("/dev/sr1 /media/cd udf ro 0 0\n")}) {
        w.Catalogue().LoadFolder("D:\\VIDEO_TS");
        MountTable(table);
        Reread(w);
        EXPECT_NE(w.Catalogue().SelectedAngle(), nullptr);
        EXPECT_TRUE(box.shown.empty());
    }
    // A removal empties tree, list and panel, even though the disc itself is still there.
    MountTable("");
    Reread(w);
    EXPECT_EQ(w.Catalogue().SelectedAngle(), nullptr);
    EXPECT_EQ(static_cast<QTreeWidget*>(w.TreeWidget())->topLevelItemCount(), 0);
    EXPECT_EQ(Var("_root.tvsys"), "");
    EXPECT_EQ(Var("_root.discSource"), "");

    // None of the others is an arrival either.
    MountTable(others);
    Reread(w);
    EXPECT_EQ(w.Catalogue().SelectedAngle(), nullptr);
    EXPECT_TRUE(box.shown.empty());

    // An arrival without a disc anywhere asks Retry or Cancel.
    qputenv("ZENTAVO_DRIVES", "");
    box.answers = {MessageAnswer::Cancel};
    MountTable(others + "/dev/loop9 /mnt/image iso9660 ro 0 0\n");
    Reread(w);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].buttons, MessageButtons::RetryCancel);
}

TEST_F(WindowTest, StartConvertsTheDiscOnScreenAndLoadWaitsForTheRip) {
    namespace fs = std::filesystem;
    // A copy of the disc in a folder of the home drive, beside the disc in D:.
    fs::create_directories(home.Path() / "Copies");
    fs::copy(std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/ntsc", home.Path() / "Copies" / "FILM",
             fs::copy_options::recursive);
    CRipperDlg& w = Open();
    ASSERT_TRUE(WaitForDisc());
    EXPECT_EQ(Var("_root.discSource"), "ntsc  (" + std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/ntsc)");

    picker.answers = {std::string("C:\\Copies\\FILM")};
    w.OnFSCommand("ID_FS_loadDVD", "");
    EXPECT_EQ(w.Catalogue().Disc().GetDiscFolder(), "C:\\Copies\\FILM\\VIDEO_TS");
    EXPECT_EQ(Var("_root.discSource"), "FILM  (~/Copies/FILM)");  // the home drive as "~"

    // A folder without a disc, cancelled: the copy stays on screen and is what Start converts.
    picker.answers = {std::string("C:\\Copies")};
    box.answers = {MessageAnswer::Cancel};
    w.OnFSCommand("ID_FS_loadDVD", "");
    EXPECT_EQ(box.shown.size(), 1u);
    engine.ScriptItem({{0.5f, 3}, {0.9f, 6}, {-1.0f, -1}});
    w.OnFSCommand("ID_FS_Start", "");
    ASSERT_EQ(engine.CallsOf(Op::AddTarget).size(), 1u);
    EXPECT_EQ(engine.CallsOf(Op::AddTarget)[0].mrl, "dvdsimple://C:\\Copies\\FILM");
    EXPECT_EQ(box.shown.size(), 1u);

    // While it runs, Load does nothing: no picker, the catalogue stays.
    const std::size_t asked = picker.titles.size();
    picker.answers = {std::string("D:\\")};
    w.OnFSCommand("ID_FS_loadDVD", "");
    EXPECT_EQ(picker.titles.size(), asked);
    EXPECT_EQ(w.Catalogue().Disc().GetDiscFolder(), "C:\\Copies\\FILM\\VIDEO_TS");
    EXPECT_TRUE(w.Rip().ripActive);
}

TEST_F(WindowTest, LoadTakesADiscImageAndRefusesAFileThatIsNone) {
    namespace fs = std::filesystem;
    fs::create_directories(home.Path() / "Copies");
    fs::copy_file(std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/ntsc.iso",
                  home.Path() / "Copies" / "FILM.iso");
    std::ofstream(home.Path() / "Copies" / "notes.iso") << std::string(700000, 'x');
    CRipperDlg& w = Open();
    ASSERT_TRUE(WaitForDisc());
    const std::size_t titleSets = w.Catalogue().Disc().TitleSets().size();

    // A file that is no image: said once, and nothing is left on screen to convert.
    box.answers = {MessageAnswer::Ok};
    picker.answers = {std::string("C:\\Copies\\notes.iso")};
    w.OnFSCommand("ID_FS_loadDVD", "");
    EXPECT_EQ(box.Texts(), std::vector<std::string>{"Invalid directory !"});
    EXPECT_EQ(w.Catalogue().SelectedAngle(), nullptr);
    EXPECT_EQ(static_cast<QTreeWidget*>(w.TreeWidget())->topLevelItemCount(), 0);

    box.shown.clear();
    picker.answers = {std::string("C:\\Copies\\FILM.iso")};
    w.OnFSCommand("ID_FS_loadDVD", "");
    EXPECT_EQ(w.Catalogue().Disc().GetDiscFolder(), "C:\\Copies\\FILM.iso\\VIDEO_TS");
    EXPECT_EQ(Var("_root.discSource"), "FILM  (~/Copies/FILM.iso)");
    EXPECT_EQ(w.Catalogue().Disc().TitleSets().size(), titleSets);  // the disc it was made of
    EXPECT_NE(w.Catalogue().SelectedAngle(), nullptr);
    EXPECT_TRUE(box.shown.empty());
    engine.ScriptItem({{0.5f, 3}, {-1.0f, -1}});
    w.OnFSCommand("ID_FS_Start", "");
    ASSERT_EQ(engine.CallsOf(Op::AddTarget).size(), 1u);
    EXPECT_EQ(engine.CallsOf(Op::AddTarget)[0].mrl, "dvdsimple://C:\\Copies\\FILM.iso");
}

TEST_F(WindowTest, AVirtualDriveCanHoldADiscImage) {
    qputenv("ZENTAVO_DRIVES", QByteArray("D=") + QByteArray(ZENTAVO_SAMPLE_DISC_DIR) + "/ntsc.iso");
    CRipperDlg& w = Open();
    ASSERT_TRUE(WaitForDisc());
    EXPECT_EQ(w.Catalogue().Disc().GetDiscFolder(), "D:\\VIDEO_TS");
    EXPECT_EQ(Var("_root.discSource"),
              "ntsc  (" + std::string(ZENTAVO_SAMPLE_DISC_DIR) + "/ntsc.iso)");
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(WindowTest, ClicksOnTheTreeAndTheListReachTheCatalogue) {
    CRipperDlg& w = Open();
    ASSERT_TRUE(WaitForDisc());
    auto* tree = static_cast<QTreeWidget*>(w.TreeWidget());
    auto* list = static_cast<QTreeWidget*>(w.ListWidget());
    ASSERT_EQ(list->topLevelItemCount(), 4);  // the largest angle: title set 2's, 4 chapters

    // A click on the box of chapter 2 clears it; one beside the box does not.
    auto clickList = [&](int row, int x) {
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x, r.center().y()));
    };
    clickList(1, 5);
    const CAngle* angle = w.Catalogue().SelectedAngle();
    ASSERT_NE(angle, nullptr);
    EXPECT_FALSE(angle->chapters[1]->pieces.front()->selected);
    clickList(2, 60);
    EXPECT_TRUE(angle->chapters[2]->pieces.front()->selected);

    // The user picks title set 1's first chain: no angle, the list empties.
    QTreeWidgetItem* chain = tree->topLevelItem(0)->child(0);
    tree->expandAll();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(chain).center());
    EXPECT_EQ(w.Catalogue().SelectedAngle(), nullptr);
    EXPECT_EQ(w.Catalogue().SelectedTitleSet(), w.Catalogue().Disc().TitleSets()[0].get());
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST_F(WindowTest, ABurstOfMountChangesIsHandledOnceItHasSettled) {
    qputenv("ZENTAVO_DRIVES", "");  // no disc anywhere: every handled arrival would ask
    CRipperDlg& w = Open();
    box.answers.assign(1000, MessageAnswer::Cancel);
    for (int i = 0; i < 1000; ++i) {
        MountTable(i % 2 == 0 ? "/dev/sr1 /media/cd udf ro 0 0\n" : "");
        w.RereadMounts();
    }
    MountTable("/dev/sr1 /media/cd udf ro 0 0\n");
    w.RereadMounts();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !w.DeviceNoticesPending(); }));
    EXPECT_EQ(box.shown.size(), 1u);  // one load for the whole burst, not five hundred
    EXPECT_EQ(w.Catalogue().SelectedAngle(), nullptr);
}

TEST_F(WindowTest, TheAboutBoxOfTheWindowMenu) {
    const auto about = MakeAboutBox(nullptr);
    EXPECT_EQ(about->windowTitle(), "About Zentavo");
    bool version = false;
    bool licence = false;
    for (const QLabel* label : about->findChildren<QLabel*>()) {
        version = version || label->text().startsWith("Zentavo Version 1.0\n");
        licence = licence || label->text().contains(kLicenceNotice);
    }
    EXPECT_TRUE(version);
    EXPECT_TRUE(licence);
    EXPECT_TRUE(QString::fromLatin1(kLicenceNotice).contains("GPL version 3 or later"));
    const auto* buttons = about->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_NE(buttons->button(QDialogButtonBox::Ok), nullptr);
}

}  // namespace
}  // namespace zentavo::test
