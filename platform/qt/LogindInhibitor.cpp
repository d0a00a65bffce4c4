// logind's Inhibit over Qt D-Bus. Mode "block": the system does not sleep while the lock is
// held (a "delay" lock would only postpone it by seconds), and "idle" keeps the desktop's idle
// suspend from counting a rip's quiet hours as idleness.
#include "platform/qt/LogindInhibitor.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QLoggingCategory>
#include <QString>

namespace zentavo {

Q_LOGGING_CATEGORY(lcInhibit, "zentavo.inhibit", QtWarningMsg)

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
constexpr int kTimeoutMs = 5000;

}  // namespace

struct LogindInhibitor::Held {
    QDBusUnixFileDescriptor lock;  // the descriptor is closed with its last copy
};

LogindInhibitor::LogindInhibitor(std::string who, std::string busAddress)
    : who_(std::move(who)), busAddress_(std::move(busAddress)) {}

LogindInhibitor::~LogindInhibitor() = default;

bool LogindInhibitor::Hold(const std::string& reason) {
    if (held_) return true;
    QString name;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!busAddress_.empty()) {
        static QAtomicInt counter;
        name = QStringLiteral("zentavo-inhibit-%1").arg(counter.fetchAndAddRelaxed(1));
        bus = QDBusConnection::connectToBus(QString::fromStdString(busAddress_), name);
    }
    bool held = false;
    if (bus.isConnected()) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("Inhibit"));
        call.setArguments({QStringLiteral("sleep:idle"), QString::fromStdString(who_),
                           QString::fromStdString(reason), QStringLiteral("block")});
        call.setInteractiveAuthorizationAllowed(false);
        const QDBusMessage reply = bus.call(call, QDBus::Block, kTimeoutMs);
        const QVariantList arguments = reply.arguments();
        if (reply.type() == QDBusMessage::ReplyMessage && !arguments.isEmpty()) {
            const auto lock = arguments.first().value<QDBusUnixFileDescriptor>();
            if (lock.isValid()) {
                held_ = std::make_unique<Held>(Held{lock});
                held = true;
            }
        } else {
            qCInfo(lcInhibit).noquote()
                << "no inhibitor lock:" << reply.errorName() << reply.errorMessage();
        }
    }
    // The descriptor outlives the connection: logind watches the descriptor alone.
    if (!name.isEmpty()) QDBusConnection::disconnectFromBus(name);
    return held;
}

void LogindInhibitor::Release() {
    held_.reset();
}

}  // namespace zentavo
