// logind over Qt D-Bus. interactive=false everywhere: a rip that ends at night must not wait
// for a password dialog, so a power-off that needs one counts as not allowed.
#include "platform/qt/LogindPower.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QString>

namespace zentavo {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");

// Blocks until logind answers or the call fails; a failure comes back as a message whose type the
// callers check.
QDBusMessage CallManager(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kManager, method);
    call.setArguments(arguments);
    call.setInteractiveAuthorizationAllowed(false);
    return QDBusConnection::systemBus().call(call);
}

}  // namespace

bool PowerOffAllowed(const std::string& canPowerOffAnswer) {
    return canPowerOffAnswer == "yes";
}

// Every name other than the two authorization errors counts as Failed, for example
// org.freedesktop.DBus.Error.ServiceUnknown when logind is absent.
PowerOffResult PowerOffResultOf(const std::string& errorName) {
    if (errorName.empty()) return PowerOffResult::Requested;
    if (errorName == "org.freedesktop.DBus.Error.AccessDenied" ||
        errorName == "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired")
        return PowerOffResult::Refused;
    return PowerOffResult::Failed;
}

bool LogindPower::OpenPowerService() {
    QDBusConnection bus = QDBusConnection::systemBus();
    // interface() is null without a connection, so both are checked before it is used. If the
    // query itself fails, value() below gives false.
    if (!bus.isConnected() || !bus.interface()) return false;
    return bus.interface()->isServiceRegistered(kService).value();
}

// Changes nothing in the system: it only asks logind, and an error or an empty reply counts as not
// allowed.
bool LogindPower::EnablePowerOffPrivilege() {
    const QDBusMessage reply = CallManager(QStringLiteral("CanPowerOff"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return PowerOffAllowed(reply.arguments().first().toString().toStdString());
}

PowerOffResult LogindPower::PowerOff() {
    // The argument is the method's own interactive flag, apart from the message flag that
    // CallManager clears.
    const QDBusMessage reply = CallManager(QStringLiteral("PowerOff"), {false});
    if (reply.type() == QDBusMessage::ReplyMessage) return PowerOffResult::Requested;
    // A message that is neither reply nor error has no error name, and PowerOffResultOf would take
    // the empty name for success.
    if (reply.type() != QDBusMessage::ErrorMessage) return PowerOffResult::Failed;
    return PowerOffResultOf(reply.errorName().toStdString());
}

}  // namespace zentavo
