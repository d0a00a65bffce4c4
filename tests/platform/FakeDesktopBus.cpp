// Stand-ins for logind's Manager and the desktop's notification service on a private bus, for
// the inhibitor and notice tests:
//   fake_desktop_bus ADDRESS RECORD [--logind] [--notifications] [--markup] [--invoke ACTION]
//                    [--refuse]
// --logind owns org.freedesktop.login1: Inhibit answers with one end of a pipe and writes
// "released" to RECORD once the caller closed its copy. --notifications owns
// org.freedesktop.Notifications: Notify answers id 7 and, with --invoke, then signals that the
// user chose ACTION; --markup lists "body-markup" among its capabilities. --refuse answers
// every call with an error. Each call is written to RECORD, one line, before it is answered;
// "ready" goes to standard output once the names are owned.
#include <unistd.h>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Setup {
    bool logind = false, notifications = false, markup = false, refuse = false;
    QString invoke;
};

class Record {
  public:
    explicit Record(const QString& path) : file_(path) {
        file_.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    void Line(const QString& line) {
        file_.write((line + "\n").toUtf8());
        file_.flush();
    }

  private:
    QFile file_;
};

class FakeLogind final : public QDBusVirtualObject {
  public:
    FakeLogind(const Setup& setup, Record& record) : setup_(setup), record_(record) {}
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != "Inhibit") return false;
        QStringList words;
        for (const QVariant& argument : message.arguments()) words << argument.toString();
        record_.Line("Inhibit " + words.join("|") + " interactive=" +
                     (message.isInteractiveAuthorizationAllowed() ? "yes" : "no"));
        if (setup_.refuse) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), "not allowed"));
            return true;
        }
        int ends[2];
        if (pipe(ends) != 0) return false;
        // As logind does: the lock lasts while the caller holds the write end.
        auto* watch = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
        QObject::connect(watch, &QSocketNotifier::activated, watch, [this, watch, end = ends[0]] {
            char byte;
            if (read(end, &byte, 1) > 0) return;
            record_.Line("released");
            watch->setEnabled(false);
            close(end);
        });
        connection.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))));
        close(ends[1]);  // the reply holds its own copy
        return true;
    }

  private:
    const Setup& setup_;
    Record& record_;
};

class FakeNotifications final : public QDBusVirtualObject {
  public:
    FakeNotifications(const Setup& setup, Record& record) : setup_(setup), record_(record) {}
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        if (member == "GetCapabilities") {
            QStringList capabilities{"body", "actions"};
            if (setup_.markup) capabilities << "body-markup";
            connection.send(message.createReply(capabilities));
            return true;
        }
        if (member != "Notify") return false;
        const QVariantList a = message.arguments();
        if (a.size() != 8) return false;
        record_.Line("Notify " + a[0].toString() + "|" + a[3].toString() + "|" + a[4].toString() +
                     "|" + a[5].toStringList().join(",") + "|" +
                     qdbus_cast<QVariantMap>(a[6]).value("desktop-entry").toString());
        if (setup_.refuse) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.Failed"), "no notices today"));
            return true;
        }
        connection.send(message.createReply(7u));
        if (!setup_.invoke.isEmpty()) {
            QDBusMessage chosen =
                QDBusMessage::createSignal(message.path(), message.interface(), "ActionInvoked");
            chosen << 7u << setup_.invoke;
            connection.send(chosen);
        }
        return true;
    }

  private:
    const Setup& setup_;
    Record& record_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: fake_desktop_bus ADDRESS RECORD [options]\n", stderr);
        return 2;
    }
    Setup setup;
    for (int i = 3; i < args.size(); ++i) {
        if (args[i] == "--logind") setup.logind = true;
        if (args[i] == "--notifications") setup.notifications = true;
        if (args[i] == "--markup") setup.markup = true;
        if (args[i] == "--refuse") setup.refuse = true;
        if (args[i] == "--invoke" && i + 1 < args.size()) setup.invoke = args[++i];
    }
    Record record(args[2]);
    QDBusConnection bus = QDBusConnection::connectToBus(args[1], QStringLiteral("fake"));
    FakeLogind logind(setup, record);
    FakeNotifications notifications(setup, record);
    bool ok = bus.isConnected();
    if (ok && setup.logind)
        ok = bus.registerVirtualObject("/org/freedesktop/login1", &logind) &&
             bus.registerService("org.freedesktop.login1");
    if (ok && setup.notifications)
        ok = bus.registerVirtualObject("/org/freedesktop/Notifications", &notifications) &&
             bus.registerService("org.freedesktop.Notifications");
    if (!ok) {
        std::fprintf(stderr, "fake_desktop_bus: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
