// Notify and the ActionInvoked signal over Qt D-Bus. The connection stays while notices may be
// clicked: the service answers a click with a signal to the connection that sent the notice.
#include "platform/qt/DBusNotifier.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zentavo {

// The threshold is warning, so the info line Notify writes for a failed call stays silent unless
// logging rules enable it.
Q_LOGGING_CATEGORY(lcNotify, "zentavo.notify", QtWarningMsg)

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// Bounds each blocking call. The first notice makes two, GetCapabilities and Notify, so its caller
// may wait about 10 seconds on a service that does not answer.
constexpr int kTimeoutMs = 5000;

}  // namespace

// Only a reference is kept, so the function must outlive this object. DBusNotifier declares
// openFolder_ before bus_, and members are destroyed in reverse order, so the receiver goes first.
NoticeSignals::NoticeSignals(std::function<void(const std::string&)>& openFolder)
    : openFolder_(openFolder) {}

// Ids that Notify did not record, such as those of other programs' notices, are ignored, and so
// are other action keys.
void NoticeSignals::ActionInvoked(uint id, const QString& action) {
    const auto folder = folders.constFind(id);
    if (folder == folders.constEnd() || action != kNoticeShowAction) return;
    if (openFolder_) openFolder_(folder->toStdString());
}

// Forgetting closed notices keeps the table from growing, and keeps an id from opening an old
// folder.
void NoticeSignals::NotificationClosed(uint id, uint) {
    folders.remove(id);
}

struct DBusNotifier::Bus {
    Bus(const std::string& address, std::function<void(const std::string&)>& openFolder)
        : receiver(openFolder) {
        if (address.empty()) {
            connection = QDBusConnection::sessionBus();
        } else {
            // connectToBus returns the existing connection when a name is taken, so the counter
            // gives each notifier a name, and thus a connection, of its own.
            static QAtomicInt counter;
            name = QStringLiteral("zentavo-notify-%1").arg(counter.fetchAndAddRelaxed(1));
            connection = QDBusConnection::connectToBus(QString::fromStdString(address), name);
        }
        if (!connection.isConnected()) return;
        connection.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), &receiver,
                           SLOT(ActionInvoked(uint, QString)));
        connection.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"),
                           &receiver, SLOT(NotificationClosed(uint, uint)));
        const QDBusMessage reply =
            connection.call(QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                           QStringLiteral("GetCapabilities")),
                            QDBus::Block, kTimeoutMs);
        // On an error or a timeout the capabilities stay empty, and Notify then sends a plain body
        // without an action.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            capabilities = reply.arguments().first().toStringList();
    }
    ~Bus() {
        // name is set only for a connection opened here; the session bus connection is shared
        // within the process and is left open.
        if (!name.isEmpty()) QDBusConnection::disconnectFromBus(name);
    }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    QString name;
    QDBusConnection connection{QString()};
    NoticeSignals receiver;
    QStringList capabilities;
};

DBusNotifier::DBusNotifier(std::string appName, std::string desktopEntry,
                           std::function<void(const std::string&)> openFolder,
                           std::string busAddress)
    : appName_(std::move(appName)),
      desktopEntry_(std::move(desktopEntry)),
      openFolder_(std::move(openFolder)),
      busAddress_(std::move(busAddress)) {}

DBusNotifier::~DBusNotifier() = default;

bool DBusNotifier::Notify(const DesktopNotice& notice) {
    if (!bus_) bus_ = std::make_unique<Bus>(busAddress_, openFolder_);
    if (!bus_->connection.isConnected()) return false;
    // A file name may hold '&' or '<', which a service that reads markup would take for it.
    QString body = QString::fromStdString(notice.body);
    // "A & B" is sent as "A &amp; B" only to a service that reads markup; another would show the
    // entity as text.
    if (bus_->capabilities.contains(QStringLiteral("body-markup"))) body = body.toHtmlEscaped();
    QStringList actions;
    const bool withFolder =
        !notice.folder.empty() && bus_->capabilities.contains(QStringLiteral("actions"));
    // The list holds pairs of action key and label.
    if (withFolder) actions << kNoticeShowAction << QStringLiteral("Show in folder");
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromStdString(desktopEntry_));

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // 0 asks for a new notice instead of replacing one, and must be unsigned to match the call's
    // signature; the empty string is the icon, and -1 leaves the display time to the service.
    call.setArguments({QString::fromStdString(appName_), 0u, QString(),
                       QString::fromStdString(notice.summary), body, actions, hints, -1});
    const QDBusMessage reply = bus_->connection.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCInfo(lcNotify).noquote() << "no notice:" << reply.errorName() << reply.errorMessage();
        return false;
    }
    // The service assigns the id, so the folder can be recorded only after the reply;
    // ActionInvoked looks it up by that id.
    if (withFolder)
        bus_->receiver.folders.insert(reply.arguments().first().toUInt(),
                                      QString::fromStdString(notice.folder));
    return true;
}

}  // namespace zentavo
