// UDisks2 over Qt D-Bus: the block object is found among the service's managed objects by its
// device path (or one of its links), its filesystem is unmounted when mounted, and the drive it
// belongs to is ejected.
#include "platform/qt/UDisksEject.h"

#include <QAtomicInt>
#include <QByteArrayList>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace zentavo {

Q_LOGGING_CATEGORY(lcUDisks, "zentavo.udisks", QtWarningMsg)

namespace {

const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");

// Finding the objects is quick; unmounting waits for the disc's writers, ejecting for the tray.
constexpr int kLookupTimeoutMs = 5000;
constexpr int kActionTimeoutMs = 30000;

using Interfaces = QMap<QString, QVariantMap>;  // interface name -> its properties
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

// A value of a compound type arrives still marshalled.
bool IsArgument(const QVariant& value) {
    return value.userType() == qMetaTypeId<QDBusArgument>();
}

// UDisks gives paths as byte strings ending in a NUL.
QString PathOf(const QByteArray& bytes) {
    QByteArray path = bytes;
    while (path.endsWith('\0')) path.chop(1);
    return QString::fromLocal8Bit(path);
}

QByteArrayList ByteStrings(const QVariant& value) {
    if (IsArgument(value)) return qdbus_cast<QByteArrayList>(value);
    return value.value<QByteArrayList>();
}

QStringList Strings(const QVariant& value) {
    if (IsArgument(value)) return qdbus_cast<QStringList>(value);
    return value.toStringList();
}

QDBusObjectPath ObjectPath(const QVariant& value) {
    if (IsArgument(value)) return qdbus_cast<QDBusObjectPath>(value);
    return value.value<QDBusObjectPath>();
}

// The same device: the same path, one of its links, or both resolving to the same node.
bool SameDevice(const QVariantMap& block, const QString& device) {
    const QString canonical = QFileInfo(device).canonicalFilePath();
    auto same = [&](const QString& candidate) {
        if (candidate.isEmpty()) return false;
        if (candidate == device) return true;
        return !canonical.isEmpty() && QFileInfo(candidate).canonicalFilePath() == canonical;
    };
    if (same(PathOf(block.value(QStringLiteral("Device")).toByteArray()))) return true;
    for (const QByteArray& link : ByteStrings(block.value(QStringLiteral("Symlinks"))))
        if (same(PathOf(link))) return true;
    return false;
}

// Only an optical drive is ejected here: on a stick or a disk the service's eject would stop
// the device itself, which a finished rip must never do.
bool IsOpticalDrive(const QVariantMap& drive) {
    if (drive.value(QStringLiteral("Optical")).toBool()) return true;
    for (const QString& media : Strings(drive.value(QStringLiteral("MediaCompatibility"))))
        if (media.startsWith(QLatin1String("optical"))) return true;
    return false;
}

class Bus {
  public:
    explicit Bus(const std::string& address) {
        if (address.empty()) {
            connection_ = QDBusConnection::systemBus();
            return;
        }
        static QAtomicInt counter;
        name_ = QStringLiteral("zentavo-udisks-%1").arg(counter.fetchAndAddRelaxed(1));
        connection_ = QDBusConnection::connectToBus(QString::fromStdString(address), name_);
    }
    ~Bus() {
        if (!name_.isEmpty()) QDBusConnection::disconnectFromBus(name_);
    }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    bool Connected() const { return connection_.isConnected(); }

    // The reply, or nothing after an error (which is logged).
    std::optional<QDBusMessage> Call(const QString& path, const QString& interface,
                                     const QString& method, const QVariantList& arguments,
                                     int timeoutMs) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, path, interface, method);
        call.setArguments(arguments);
        call.setInteractiveAuthorizationAllowed(false);
        const QDBusMessage reply = connection_.call(call, QDBus::Block, timeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage) return reply;
        qCInfo(lcUDisks).noquote()
            << method << path << "refused:" << reply.errorName() << reply.errorMessage();
        return std::nullopt;
    }

  private:
    QString name_;
    QDBusConnection connection_{QString()};
};

QVariantList NoInteraction() {
    QVariantMap options;
    options.insert(QStringLiteral("auth.no_user_interaction"), true);
    return {options};
}

}  // namespace

UDisksEject::UDisksEject(std::string busAddress) : busAddress_(std::move(busAddress)) {}

bool UDisksEject::Eject(const std::string& device) const {
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<ManagedObjects>();
    Bus bus(busAddress_);
    if (!bus.Connected()) return false;

    const auto reply =
        bus.Call(kRoot, kObjectManager, QStringLiteral("GetManagedObjects"), {}, kLookupTimeoutMs);
    if (!reply || reply->arguments().isEmpty()) return false;
    const ManagedObjects objects = qdbus_cast<ManagedObjects>(reply->arguments().first());

    const QString wanted = QString::fromStdString(device);
    for (auto object = objects.cbegin(); object != objects.cend(); ++object) {
        const Interfaces& interfaces = object.value();
        if (!interfaces.contains(kBlock) || !SameDevice(interfaces.value(kBlock), wanted)) continue;
        const QDBusObjectPath drive =
            ObjectPath(interfaces.value(kBlock).value(QStringLiteral("Drive")));
        const auto driveObject = objects.constFind(drive);
        if (driveObject == objects.cend() || !driveObject.value().contains(kDrive) ||
            !IsOpticalDrive(driveObject.value().value(kDrive))) {
            qCInfo(lcUDisks).noquote() << wanted << "is on no optical drive";
            return false;
        }
        if (interfaces.contains(kFilesystem) &&
            !ByteStrings(interfaces.value(kFilesystem).value(QStringLiteral("MountPoints")))
                 .isEmpty() &&
            !bus.Call(object.key().path(), kFilesystem, QStringLiteral("Unmount"), NoInteraction(),
                      kActionTimeoutMs))
            return false;
        return bus
            .Call(drive.path(), kDrive, QStringLiteral("Eject"), NoInteraction(), kActionTimeoutMs)
            .has_value();
    }
    qCInfo(lcUDisks).noquote() << "no block device" << wanted;
    return false;
}

}  // namespace zentavo
