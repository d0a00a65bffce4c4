// The sleep inhibitor and the desktop notices against stand-ins for logind and the notification
// service (fake_desktop_bus) on a private dbus-daemon of the test's own: what is asked, how the
// lock is held and given back, and the notice's action. No test reaches the machine's own buses.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/DBusNotifier.h"
#include "platform/qt/LogindInhibitor.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/TempFolder.h"

namespace zentavo {
namespace {

class DesktopBusTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "desktop_bus_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }

    // A private bus with the stand-in started with options; its address.
    std::string Start(const QStringList& options) {
        const std::string address = bus.Start(folder.Path());
        if (address.empty()) return "";
        if (!bus.StartService(
                ZENTAVO_FAKE_DESKTOP_BUS,
                QStringList{QString::fromStdString(address), QString::fromStdString(Record())} +
                    options))
            return "";
        return address;
    }
    std::string Record() const { return (folder.Path() / "calls").string(); }
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        std::ifstream in(Record());
        for (std::string line; std::getline(in, line);) calls.push_back(line);
        return calls;
    }
    // Runs the event loop until done says so; the deadline only keeps a broken run from hanging.
    static bool Until(const std::function<bool()>& done) {
        const QDeadlineTimer deadline(30000);
        while (!done()) {
            if (deadline.hasExpired()) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }

    test::TempFolder folder{"zentavo-desktop-bus"};
    test::PrivateBus bus;
};

TEST_F(DesktopBusTest, TheInhibitorLockIsHeldUntilReleased) {
    const std::string address = Start({"--logind"});
    ASSERT_FALSE(address.empty()) << "no private bus or stand-in: " << bus.ServiceErrors();
    LogindInhibitor inhibitor("Zentavo", address);
    ASSERT_TRUE(inhibitor.Hold("A DVD is being converted"));
    EXPECT_TRUE(inhibitor.Hold("again"));  // held already: logind is not asked twice
    const std::string asked =
        "Inhibit sleep:idle|Zentavo|A DVD is being converted|block "
        "interactive=no";
    EXPECT_EQ(Calls(), std::vector<std::string>{asked});
    inhibitor.Release();
    EXPECT_TRUE(Until([&] { return Calls().size() == 2; }));
    EXPECT_EQ(Calls(), (std::vector<std::string>{asked, "released"}));

    // Taken again for the next rip, and given back when the program goes.
    {
        LogindInhibitor next("zentavo-rip", address);
        EXPECT_TRUE(next.Hold("next"));
    }
    EXPECT_TRUE(Until([&] { return Calls().size() == 4; }));
    EXPECT_EQ(Calls().back(), "released");
}

TEST_F(DesktopBusTest, WithoutLogindOrWhenItRefusesNothingIsHeld) {
    {
        const std::string address = Start({"--logind", "--refuse"});
        ASSERT_FALSE(address.empty());
        LogindInhibitor refused("Zentavo", address);
        EXPECT_FALSE(refused.Hold("x"));
        refused.Release();  // nothing held: nothing happens
        EXPECT_EQ(Calls().size(), 1u);
        bus.Stop();
    }
    const std::string address = Start({"--notifications"});  // nobody owns logind's name
    ASSERT_FALSE(address.empty());
    EXPECT_FALSE(LogindInhibitor("Zentavo", address).Hold("x"));
    EXPECT_FALSE(
        LogindInhibitor("Zentavo", "unix:path=" + (folder.Path() / "none").string()).Hold("x"));
}

TEST_F(DesktopBusTest, ANoticeWithAFolderOpensItWhenItsActionIsChosen) {
    const std::string address = Start({"--notifications", "--invoke", "default"});
    ASSERT_FALSE(address.empty()) << bus.ServiceErrors();
    std::vector<std::string> opened;
    DBusNotifier notifier(
        "Zentavo", "org.zentavo.Zentavo", [&opened](const std::string& f) { opened.push_back(f); },
        address);
    ASSERT_TRUE(notifier.Notify({"Ripping Completed", "MOVIE.mpg", "C:\\Converted Videos"}));
    EXPECT_TRUE(Until([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<std::string>{"C:\\Converted Videos"});
    EXPECT_EQ(Calls(), std::vector<std::string>{"Notify Zentavo|Ripping Completed|MOVIE.mpg|"
                                                "default,Show in folder|org.zentavo.Zentavo"});
}

TEST_F(DesktopBusTest, ANoticeWithoutAFolderOffersNothingAndMarkupIsEscaped) {
    const std::string address = Start({"--notifications", "--markup", "--invoke", "default"});
    ASSERT_FALSE(address.empty());
    std::vector<std::string> opened;
    DBusNotifier notifier(
        "Zentavo", "org.zentavo.Zentavo", [&opened](const std::string& f) { opened.push_back(f); },
        address);
    ASSERT_TRUE(notifier.Notify({"Ripping Failed", "Ripping Failed: <A & B>", ""}));
    EXPECT_EQ(Calls(), std::vector<std::string>{"Notify Zentavo|Ripping Failed|Ripping Failed: "
                                                "&lt;A &amp; B&gt;||org.zentavo.Zentavo"});
    // The service's signal for the notice arrives; it names no folder, so nothing opens.
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.empty());
}

TEST_F(DesktopBusTest, WithoutANotificationServiceTheNoticeIsNotShown) {
    {
        const std::string address = Start({"--notifications", "--refuse"});
        ASSERT_FALSE(address.empty());
        DBusNotifier refused("Zentavo", "org.zentavo.Zentavo", nullptr, address);
        EXPECT_FALSE(refused.Notify({"Ripping Stopped", "x", ""}));
        bus.Stop();
    }
    const std::string address = Start({"--logind"});
    ASSERT_FALSE(address.empty());
    EXPECT_FALSE(DBusNotifier("Zentavo", "", nullptr, address).Notify({"a", "b", ""}));
    EXPECT_FALSE(
        DBusNotifier("Zentavo", "", nullptr, "unix:path=" + (folder.Path() / "none").string())
            .Notify({"a", "b", ""}));
}

}  // namespace
}  // namespace zentavo
