// Desktop notices on Linux: the freedesktop.org notification service (org.freedesktop.
// Notifications) on the session bus, whose "Show in folder" action opens the notice's folder.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/DesktopNotifier.h"

namespace zentavo {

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
