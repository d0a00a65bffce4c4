// Ripper's windows from the keyboard alone, with the real movies: Tab and Shift+Tab through
// every control in reading order, the tree and the list among them; Enter and Space press, Esc
// closes the About panel and cancels Settings, Space ticks the focused chapter; and what a
// screen reader is told of each place.
#include <QAccessible>
#include <QTreeWidget>

#include "catalogue/Catalogue.h"
#include "rip/RipState.h"
#include "settings/SettingsChoices.h"
#include "tests/app/AppHarness.h"
#include "tests/support/KeyboardWalk.h"

namespace zentavo::test {
namespace {

// The main window with a disc loaded and idle: Stop is off, Show in folder hidden.
const QStringList kMainOrder = {
    "ID_FS_Help",    "ID_FS_About",   "ID_FS_Minimize", "ID_FS_Quit",
    "ID_FS_loadDVD", "ID_FS_setting", "ID_FS_Start",    "previewSwitch",
    "titleTree",     "chapterList",   "ID_FS_Browse",
};

const QStringList kSettingsOrder = {
    "ID_FS_Quit",
    "_root.SelectedVMethod",
    "_root.VSelectedCodec",
    "_root.SelectedVBitrate",
    "_root.SelectedVChannel",
    "_root.SelectedCodec",
    "_root.SelectedBitrate",
    "_root.SelectedChannel",
    "_root.SelectedRate",
    "_root.SelectedStart",
    "_root.overwriting",
    "_root.lockDVD",
    "_root.ejectDVD",
    "_root.output",
    "_root.stutdown",
    "ID_FS_Cancel",
    "ID_FS_Ok",
};

QStringList Reversed(const QStringList& list) {
    return QStringList(list.rbegin(), list.rend());
}

class KeyboardTest : public WindowTest {
  protected:
    CRipperDlg& OpenWithDisc() {
        CRipperDlg& w = Open();
        EXPECT_TRUE(WaitForDisc());
        EXPECT_TRUE(ProcessEventsUntil([&] { return w.Movie().IsLoaded(); }));
        EXPECT_TRUE(TakeKeyboard(&w));
        return w;
    }
    QQuickWidget* MainMovie() { return window->Movie().Widget(); }
};

TEST_F(KeyboardTest, TabWalksTheMainWindowInReadingOrderAndRoundAgain) {
    OpenWithDisc();
    // From the window's first focus, twice round: the walk wraps from Browse to Help.
    const QStringList twice = kMainOrder + kMainOrder;
    QStringList walked = TabWalk(MainMovie(), static_cast<int>(twice.size()));
    // The walk starts wherever the window put the focus first; it is the same ring.
    const qsizetype start = kMainOrder.indexOf(walked.front());
    ASSERT_GE(start, 0) << walked.join(' ').toStdString();
    const QStringList expected =
        (kMainOrder.mid(start) + kMainOrder + kMainOrder).mid(0, twice.size());
    EXPECT_EQ(walked, expected);

    // Shift+Tab walks the same ring backwards, from wherever it stands.
    ASSERT_TRUE(TabTo(MainMovie(), "ID_FS_Browse"));
    walked = TabWalk(MainMovie(), static_cast<int>(kMainOrder.size()), true);
    const QStringList back = Reversed(kMainOrder);
    EXPECT_EQ(walked, back.mid(1) + back.mid(0, 1));
}

TEST_F(KeyboardTest, EnterAndSpacePressTheFocusedControlOfTheMainWindow) {
    CRipperDlg& w = OpenWithDisc();
    QQuickWidget* movie = MainMovie();

    // The switch turns with Space and with Enter; the window stays open throughout.
    ASSERT_TRUE(TabTo(movie, "previewSwitch"));
    const std::string before = Var("_root.preiview");
    PressKey(Qt::Key_Space);
    const std::string turned = Var("_root.preiview");
    EXPECT_NE(turned, before);
    PressKey(Qt::Key_Return);
    EXPECT_NE(Var("_root.preiview"), turned);

    ASSERT_TRUE(TabTo(movie, "ID_FS_Help"));
    PressKey(Qt::Key_Space);
    EXPECT_EQ(helpOpened, 1);
    PressKey(Qt::Key_Enter);
    EXPECT_EQ(helpOpened, 2);
    EXPECT_TRUE(w.isVisible());

    // About opens on Enter and takes the focus to its Close; Esc closes it and the focus goes
    // back to About. The tree and the list leave the walk while the panel covers them.
    ASSERT_TRUE(TabTo(movie, "ID_FS_About"));
    PressKey(Qt::Key_Return);
    EXPECT_FALSE(w.TreeWidget()->isVisible());
    EXPECT_EQ(FocusedPlace(movie), "ID_FS_closeAbout");
    const QStringList open = TabWalk(movie, static_cast<int>(kMainOrder.size()));
    EXPECT_FALSE(open.contains("titleTree"));
    EXPECT_FALSE(open.contains("chapterList"));
    EXPECT_TRUE(open.contains("ID_FS_closeAbout")) << open.join(' ').toStdString();
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(w.TreeWidget()->isVisible());
    EXPECT_EQ(FocusedPlace(movie), "ID_FS_About");
    // Esc with the panel closed does nothing, and never closes the window.
    PressKey(Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.TreeWidget()->isVisible());

    // Space on the close button is the close button's click: nothing runs, so it closes.
    ASSERT_TRUE(TabTo(movie, "ID_FS_Quit"));
    PressKey(Qt::Key_Space);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(KeyboardTest, AConvertedRipAddsShowInFolderAtTheEndOfTheWalk) {
    CRipperDlg& w = OpenWithDisc();
    EngineWritesFiles();
    engine.ScriptItem({{0.5f, 3}, {-1.0f, -1}});
    ASSERT_TRUE(TabTo(MainMovie(), "ID_FS_Start"));
    PressKey(Qt::Key_Return);
    // Start turns unusable as the rip starts: the focus moves on to Stop, and back as it ends.
    EXPECT_EQ(FocusedPlace(MainMovie()), "ID_FS_Stop");
    ASSERT_TRUE(ProcessEventsUntil([&] { return !w.Rip().ripActive; }));
    ASSERT_TRUE(ProcessEventsUntil([&] { return FocusedPlace(MainMovie()) == "ID_FS_Start"; }));
    QObject* link = FindItem(w.Movie(), "ID_FS_OpenFolder");
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return link->property("visible").toBool(); }));

    ASSERT_TRUE(TabTo(MainMovie(), "ID_FS_Browse"));
    EXPECT_EQ(TabWalk(MainMovie(), 2), (QStringList{"ID_FS_OpenFolder", "ID_FS_Help"}));
    ASSERT_TRUE(TabTo(MainMovie(), "ID_FS_OpenFolder"));
    EXPECT_EQ(SpokenAtFocus(MainMovie()).role, QAccessible::Link);
    PressKey(Qt::Key_Return);
    EXPECT_EQ(shell.executed, std::vector<std::string>{"open C:\\Converted Videos"});
}

TEST_F(KeyboardTest, SpaceTicksTheFocusedChapter) {
    CRipperDlg& w = OpenWithDisc();
    auto* list = static_cast<QTreeWidget*>(w.ListWidget());
    ASSERT_EQ(list->topLevelItemCount(), 4);
    const CAngle* angle = w.Catalogue().SelectedAngle();
    ASSERT_NE(angle, nullptr);
    ASSERT_TRUE(TabTo(MainMovie(), "chapterList"));
    PressKey(Qt::Key_Home);
    PressKey(Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), 1);
    ASSERT_TRUE(angle->chapters[1]->pieces.front()->selected);

    PressKey(Qt::Key_Space);
    EXPECT_FALSE(angle->chapters[1]->pieces.front()->selected);
    EXPECT_TRUE(angle->chapters[0]->pieces.front()->selected);
    PressKey(Qt::Key_Space);
    EXPECT_TRUE(angle->chapters[1]->pieces.front()->selected);
    // The focus stays on the list, and Enter there closes nothing.
    PressKey(Qt::Key_Return);
    EXPECT_EQ(FocusedPlace(MainMovie()), "chapterList");
    EXPECT_TRUE(w.isVisible());
}

TEST_F(KeyboardTest, EveryPlaceOfTheMainWindowIsNamedForAScreenReader) {
    OpenWithDisc();
    for (const QString& place : kMainOrder) {
        SCOPED_TRACE(place.toStdString());
        ASSERT_TRUE(TabTo(MainMovie(), place));
        const Spoken spoken = SpokenAtFocus(MainMovie());
        EXPECT_FALSE(spoken.name.isEmpty());
        const QAccessible::Role expected = place == "previewSwitch" ? QAccessible::CheckBox
                                           : place == "titleTree"   ? QAccessible::Tree
                                           : place == "chapterList" ? QAccessible::Tree
                                                                    : QAccessible::Button;
        EXPECT_EQ(spoken.role, expected);
    }
}

TEST_F(KeyboardTest, TheSettingsWindowFromTheKeyboard) {
    OpenWithDisc();
    ASSERT_TRUE(TabTo(MainMovie(), "ID_FS_setting"));
    InSettingsWindow([&](CSettingsDlg& dialog) {
        ASSERT_TRUE(TakeKeyboard(&dialog));
        QQuickWidget* movie = dialog.Movie().Widget();
        movie->setFocus();
        const QStringList walked = TabWalk(movie, static_cast<int>(kSettingsOrder.size()));
        EXPECT_EQ(walked, kSettingsOrder);
        EXPECT_EQ(TabWalk(movie, 1), QStringList{kSettingsOrder.front()});

        // Named for a screen reader, each as what it is.
        for (const QString& place : kSettingsOrder) {
            SCOPED_TRACE(place.toStdString());
            ASSERT_TRUE(TabTo(movie, place));
            const Spoken spoken = SpokenAtFocus(movie);
            EXPECT_FALSE(spoken.name.isEmpty());
            const QAccessible::Role expected =
                place.startsWith("_root.Selected") || place == "_root.VSelectedCodec"
                    ? QAccessible::ComboBox
                : place.startsWith("_root.") ? QAccessible::CheckBox
                                             : QAccessible::Button;
            EXPECT_EQ(spoken.role, expected);
        }
        ASSERT_TRUE(TabTo(movie, "_root.VSelectedCodec"));
        EXPECT_EQ(SpokenAtFocus(movie).name, "Video codec");

        // Space turns a switch.
        ASSERT_TRUE(TabTo(movie, "_root.ejectDVD"));
        PressKey(Qt::Key_Space);
        EXPECT_EQ(dialog.Movie().GetVariable("_root.ejectDVD"), "1");

        // The video bit rates are more than the drop-down shows: it opens with a bar.
        ASSERT_TRUE(TabTo(movie, "_root.SelectedVBitrate"));
        PressKey(Qt::Key_Space);
        auto* bar =
            qobject_cast<QQuickItem*>(FindItem(dialog.Movie(), "_root.SelectedVBitrate#scrollBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(ProcessEventsUntil([&] { return bar->isVisible(); }, std::chrono::seconds(10)));
        // Esc closes the open list first, and the window stays.
        PressKey(Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(
            ProcessEventsUntil([&] { return !bar->isVisible(); }, std::chrono::seconds(10)));

        // Then Esc cancels: the switch's change goes nowhere.
        PressKey(Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(settings.Writes().empty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(KeyboardTest, EnterOnOkKeepsTheSettings) {
    OpenWithDisc();
    InSettingsWindow([&](CSettingsDlg& dialog) {
        ASSERT_TRUE(TakeKeyboard(&dialog));
        QQuickWidget* movie = dialog.Movie().Widget();
        movie->setFocus();
        ASSERT_TRUE(TabTo(movie, "_root.output"));
        PressKey(Qt::Key_Return);
        ASSERT_TRUE(TabTo(movie, "ID_FS_Ok"));
        PressKey(Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(settings.ReadText("OpenFolderWhenDone", ""), "1");
}

}  // namespace
}  // namespace zentavo::test
