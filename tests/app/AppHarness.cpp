// The window fixture's steps that wait for the event loop, and clicks on movie items.
#include "tests/app/AppHarness.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTimer>

#include "catalogue/Catalogue.h"
#include "settings/SettingsChoices.h"

namespace zentavo::test {

namespace {

QQuickItem* FindDrawn(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = FindDrawn(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

QObject* FindItem(CShockwaveFlash& movie, const char* objectName) {
    QQuickItem* root = movie.Widget()->rootObject();
    if (!root) return nullptr;
    const QString name = QString::fromLatin1(objectName);
    if (root->objectName() == name) return root;
    if (QObject* found = root->findChild<QObject*>(name)) return found;
    // An open drop-down's entries lie in the window's overlay, beside the movie's own items.
    return FindDrawn(movie.Widget()->quickWindow()->contentItem(), name);
}

void Pick(CShockwaveFlash& movie, const char* indexVariable, int index) {
    QObject* choice = FindItem(movie, indexVariable);
    if (!choice) {
        ADD_FAILURE() << "no drop-down " << indexVariable;
        return;
    }
    choice->setProperty("currentIndex", index);
}

bool ClickItem(CShockwaveFlash& movie, const char* objectName, Qt::MouseButton button) {
    auto* item = qobject_cast<QQuickItem*>(FindItem(movie, objectName));
    if (!item || !item->isVisible()) return false;
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, movie.Widget()->mapToGlobal(at), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(movie.Widget(), &click);
    }
    return true;
}

bool WindowTest::WaitForDisc() {
    return ProcessEventsUntil([this] { return window->Catalogue().SelectedAngle() != nullptr; });
}

void WindowTest::InSettingsWindow(const std::function<void(CSettingsDlg&)>& act) {
    CSettingsDlg& dialog = window->SettingsWindow();
    // Set before the window runs, so it fires inside the window's own modal loop. A timer, not
    // a queued call: the event loop this runs in must still deliver the calls queued before it
    // (the movie's load among them).
    QTimer::singleShot(1, &dialog, [&dialog, &act] {
        const bool ready = ProcessEventsUntil(
            [&] {
                return dialog.isVisible() && dialog.Choices().Pushed() && dialog.Movie().IsLoaded();
            },
            std::chrono::seconds(30));
        EXPECT_TRUE(ready) << "visible " << dialog.isVisible() << ", pushed "
                           << dialog.Choices().Pushed() << ", loaded " << dialog.Movie().IsLoaded()
                           << " status " << dialog.Movie().Widget()->status() << " root "
                           << (dialog.Movie().Widget()->rootObject() != nullptr) << ": "
                           << dialog.Movie().Errors().toStdString();
        if (ready) act(dialog);
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the settings window is still open";
            dialog.reject();
        }
    });
    window->OnFSCommand("ID_FS_setting", "");
}

}  // namespace zentavo::test
