// Desktop notices on Linux: the freedesktop.org notification service (org.freedesktop.
// Notifications) on the session bus, whose "Show in folder" action opens the notice's folder.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "platform/DesktopNotifier.h"

namespace zentavo {

// The action key of "Show in folder": the one a service runs when the notice itself is clicked.
inline const QString kNoticeShowAction = QStringLiteral("default");

// Receives the service's signals for the notices this program sent (D-Bus signals reach a
// slot only).
class NoticeSignals final : public QObject {
    Q_OBJECT
  public:
    explicit NoticeSignals(std::function<void(const std::string&)>& openFolder);
    QHash<uint, QString> folders;  // notice id -> the letter path its action opens

  public slots:
    void ActionInvoked(uint id, const QString& action);
    void NotificationClosed(uint id, uint reason);

  private:
    std::function<void(const std::string&)>& openFolder_;
};

class DBusNotifier final : public IDesktopNotifier {
  public:
    // appName and desktopEntry name the program to the service (its icon comes from the menu
    // entry). openFolder is handed the letter path of a notice whose action was chosen.
    // busAddress: the D-Bus of the service; empty for the session bus. (Tests give a private
    // bus with a stand-in of their own.) The bus is reached at the first notice, not before.
    DBusNotifier(std::string appName, std::string desktopEntry,
                 std::function<void(const std::string& folder)> openFolder,
                 std::string busAddress = "");
    ~DBusNotifier() override;
    DBusNotifier(const DBusNotifier&) = delete;
    DBusNotifier& operator=(const DBusNotifier&) = delete;

    bool Notify(const DesktopNotice& notice) override;

  private:
    struct Bus;
    std::string appName_;
    std::string desktopEntry_;
    std::function<void(const std::string&)> openFolder_;
    std::string busAddress_;
    std::unique_ptr<Bus> bus_;
};

}  // namespace zentavo
