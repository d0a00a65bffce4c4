// The hosting windows' input filter: what it keeps from the movie and the window, and what it
// lets through, seen both by the movie itself and by probes behind the filter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWidget>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <memory>

#include "tests/support/KeyboardWalk.h"
#include "tests/ui/UiTestApp.h"
#include "ui/MovieHost.h"

namespace zentavo {
namespace {

using test::EnsureApplication;
using test::FocusedPlace;
using test::MoviePath;
using test::PressKey;
using test::ProcessEventsUntil;
using test::TabWalk;
using test::TakeKeyboard;
using test::WaitForLoad;

// Records the input a widget is offered once the application's filters have let it pass.
class Probe final : public QObject {
  public:
    explicit Probe(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                seen.append(QStringLiteral("mouse %1 %2")
                                .arg(event->type())
                                .arg(static_cast<QMouseEvent*>(event)->button()));
                break;
            case QEvent::KeyPress:
                seen.append(QStringLiteral("key %1").arg(static_cast<QKeyEvent*>(event)->key()));
                break;
            case QEvent::ContextMenu:
                seen.append(QStringLiteral("menu %1").arg(
                    static_cast<QContextMenuEvent*>(event)->reason()));
                break;
            default:
                break;
        }
        return false;
    }

    QStringList seen;
};

// A window covered by the recorder movie, with a native widget beside the movie.
struct MovieWindow {
    MovieWindow() {
        window.resize(240, 120);
        flash.Widget()->setGeometry(0, 0, 200, 120);
        sibling->setGeometry(200, 0, 40, 120);
        flash.SetMovie(MoviePath("recorder.qml").toStdString());
        window.show();
        WaitForLoad(flash);
        flash.Widget()->setFocus();
        // Keys reach the movie's items only once its root has the focus inside the widget.
        ProcessEventsUntil([&] {
            QQuickItem* root = flash.Widget()->rootObject();
            return root && root->hasActiveFocus();
        });
    }

    QWidget* Movie() const { return flash.Widget(); }
    QString Recorded(const char* property) const {
        return flash.Widget()->rootObject()->property(property).toString();
    }

    QWidget window;
    CShockwaveFlash flash{&window};
    QWidget* sibling = new QWidget(&window);
    Probe* movieProbe = new Probe(flash.Widget());
    Probe* siblingProbe = new Probe(sibling);
    Probe* windowProbe = new Probe(&window);
};

void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button) {
    const QPointF at(30, 30);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void Click(QWidget* target, Qt::MouseButton button) {
    SendMouse(target, QEvent::MouseButtonPress, button);
    SendMouse(target, QEvent::MouseButtonRelease, button);
}

void SendContextMenu(QWidget* target, QContextMenuEvent::Reason reason) {
    QContextMenuEvent event(reason, QPoint(30, 30), target->mapToGlobal(QPoint(30, 30)));
    QApplication::sendEvent(target, &event);
}

class InputFilterTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

TEST_F(InputFilterTest, TheRightButtonNeverReachesTheMovie) {
    MovieWindow host;
    ASSERT_TRUE(host.flash.IsLoaded()) << host.flash.Errors().toStdString();
    // Unfiltered, the movie does see the right button.
    Click(host.Movie(), Qt::RightButton);
    ASSERT_EQ(host.Recorded("presses"), "R");

    InstallInputFilter(&host.window, host.Movie(), false);
    host.movieProbe->seen.clear();
    for (QEvent::Type type :
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick})
        SendMouse(host.Movie(), type, Qt::RightButton);
    SendContextMenu(host.Movie(), QContextMenuEvent::Mouse);
    EXPECT_EQ(host.movieProbe->seen, QStringList());
    EXPECT_EQ(host.Recorded("presses"), "R");
    // Nor does the window get it in the movie's place.
    EXPECT_EQ(host.windowProbe->seen, QStringList());

    // Other buttons, and the right button beside the movie, pass.
    Click(host.Movie(), Qt::LeftButton);
    Click(host.Movie(), Qt::MiddleButton);
    EXPECT_EQ(host.Recorded("presses"), "RLM");
    Click(host.sibling, Qt::RightButton);
    EXPECT_EQ(host.siblingProbe->seen.size(), 2);
}

TEST_F(InputFilterTest, KeysOnTheMovieByMenuKeyMode) {
    const QString menuKey = QString::number(Qt::Key_Menu);
    for (bool swallowMenuKey : {false, true}) {
        SCOPED_TRACE(swallowMenuKey ? "menu key swallowed" : "menu key passes");
        MovieWindow host;
        ASSERT_TRUE(host.flash.IsLoaded()) << host.flash.Errors().toStdString();
        InstallInputFilter(&host.window, host.Movie(), swallowMenuKey);

        for (Qt::Key key :
             {Qt::Key_A, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Menu, Qt::Key_F1})
            QTest::keyClick(host.Movie(), key);
        // Esc and Enter are the movie's own: its controls close panels and press buttons.
        QString keys;
        for (Qt::Key key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            keys += QString::number(key) + ";";
        const QString help = QString::number(Qt::Key_F1) + ";";
        EXPECT_EQ(host.Recorded("keys"),
                  swallowMenuKey ? keys + help : keys + menuKey + ";" + help);
        // Nor do they go on to the window, where they would close a dialog.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            EXPECT_FALSE(host.windowProbe->seen.contains(QStringLiteral("key %1").arg(key)));

        SendContextMenu(host.Movie(), QContextMenuEvent::Keyboard);
        EXPECT_EQ(host.movieProbe->seen.contains(
                      QStringLiteral("menu %1").arg(QContextMenuEvent::Keyboard)),
                  !swallowMenuKey);

        // Beside the movie the menu key is the widget's own; Esc is swallowed there too.
        QTest::keyClick(host.sibling, Qt::Key_Menu);
        QTest::keyClick(host.sibling, Qt::Key_Escape);
        EXPECT_EQ(host.siblingProbe->seen, QStringList{"key " + menuKey});
    }
}

TEST_F(InputFilterTest, EscAndEnterNeverCloseAFilteredDialog) {
    enum class Target { Dialog, Field };
    for (bool filtered : {false, true})
        for (Target target : {Target::Dialog, Target::Field})
            for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
                SCOPED_TRACE(QStringLiteral("filtered %1, to the %2, key %3")
                                 .arg(filtered)
                                 .arg(target == Target::Dialog ? "dialog" : "field")
                                 .arg(key)
                                 .toStdString());
                QDialog dialog;
                auto* field = new QLineEdit(&dialog);
                auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
                ok->setDefault(true);
                QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
                if (filtered) InstallInputFilter(&dialog, nullptr, false);
                dialog.show();

                QTest::keyClick(target == Target::Dialog ? static_cast<QWidget*>(&dialog) : field,
                                key);
                EXPECT_EQ(dialog.isVisible(), filtered);
            }
}

// A dialog covered by the ring movie, with the widget "side" that the movie names as one of
// its places, and a widget the movie does not name.
struct RingDialog {
    RingDialog() {
        dialog.resize(240, 120);
        flash.Widget()->setGeometry(0, 0, 160, 120);
        side->setObjectName(QStringLiteral("side"));
        side->setGeometry(160, 0, 40, 120);
        other->setObjectName(QStringLiteral("other"));
        other->setGeometry(200, 0, 40, 120);
        flash.SetMovie(MoviePath("keyring.qml").toStdString());
        InstallInputFilter(&dialog, flash.Widget(), false);
        dialog.show();
        WaitForLoad(flash);
        TakeKeyboard(&dialog);
        flash.Widget()->setFocus();
    }
    QQuickWidget* Movie() const { return flash.Widget(); }

    QDialog dialog;
    CShockwaveFlash flash{&dialog};
    QLineEdit* side = new QLineEdit(&dialog);
    QLineEdit* other = new QLineEdit(&dialog);
};

TEST_F(InputFilterTest, TabWalksTheMovieAndTheWidgetsItNamesInOneRing) {
    RingDialog host;
    ASSERT_TRUE(host.flash.IsLoaded()) << host.flash.Errors().toStdString();
    // The hidden item is passed over; the widget takes its turn at its place; round again.
    EXPECT_EQ(TabWalk(host.Movie(), 9),
              QStringList({"a", "b", "side", "c", "a", "b", "side", "c", "a"}));
    EXPECT_EQ(TabWalk(host.Movie(), 5, true), QStringList({"c", "side", "b", "a", "c"}));
    // Backtab is Shift+Tab's key as some keyboards send it.
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedPlace(host.Movie()), "side");
    // A widget the movie does not name keeps Qt's own Tab.
    host.other->setFocus();
    PressKey(Qt::Key_Tab);
    EXPECT_NE(FocusedPlace(host.Movie()), "c");
}

TEST_F(InputFilterTest, EnterAndEscReachTheMovieAndWhatItLeavesStopsAtTheWindow) {
    RingDialog host;
    ASSERT_TRUE(host.flash.IsLoaded()) << host.flash.Errors().toStdString();
    ASSERT_EQ(TabWalk(host.Movie(), 1), QStringList{"a"});
    PressKey(Qt::Key_Return);
    EXPECT_EQ(host.Movie()->rootObject()->property("pressed").toString(), "a;");
    // Nothing in the movie takes these: the dialog would close on them, and does not.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Enter}) PressKey(key);
    ASSERT_EQ(TabWalk(host.Movie(), 1), QStringList{"b"});
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) PressKey(key);
    EXPECT_TRUE(host.dialog.isVisible());
    EXPECT_EQ(host.Movie()->rootObject()->property("pressed").toString(), "a;");
}

TEST_F(InputFilterTest, TheFilterKeepsToItsWindow) {
    QDialog filtered;
    QDialog other;
    InstallInputFilter(&filtered, nullptr, true);
    filtered.show();
    other.show();
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_FALSE(other.isVisible());
    EXPECT_TRUE(filtered.isVisible());
}

}  // namespace
}  // namespace zentavo
