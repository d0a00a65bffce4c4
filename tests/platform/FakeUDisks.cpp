// A stand-in for the desktop's disk service on a private bus, for the eject tests:
//   fake_udisks ADDRESS RECORD [--device PATH] [--link PATH] [--mounted] [--not-optical]
//               [--refuse-unmount] [--refuse-eject]
// It owns org.freedesktop.UDisks2 on the bus at ADDRESS and offers the system disk (a mounted
// ext4 partition of a fixed disk) and, with --device, an optical drive holding a UDF disc at
// PATH (listed with the link PATH of --link). Every Unmount and Eject is written to RECORD, one
// line each, before it is answered; "ready" goes to standard output once the name is owned.
#include <QByteArrayList>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

namespace {

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString kRoot = QStringLiteral("/org/freedesktop/UDisks2");

// Holds the state chosen on the command line. The defaults describe an unmounted optical drive
// that grants each request, and an empty device means that only the system disk is offered.
struct Setup {
    QString device, link;
    bool mounted = false, optical = true, refuseUnmount = false, refuseEject = false;
};

// Appends an explicit NUL as part of the data, so "/dev/sr0" becomes nine bytes rather than eight.
// A reader has to strip that last byte before comparing paths.
QByteArray Bytes(const QString& path) {
    return path.toLocal8Bit() + '\0';  // as the service gives them
}

// Builds the whole answer to GetManagedObjects as object path, then interface, then property. Each
// block device points to its drive through the Drive property, so a client can go from a device
// path to the drive it would eject.
ManagedObjects Objects(const Setup& setup) {
    ManagedObjects objects;
    const QDBusObjectPath disk(kRoot + "/drives/Fixed_Disk"), vda1(kRoot + "/block_devices/vda1");
    objects[disk][kDrive] = {{"Optical", false}, {"MediaCompatibility", QStringList()}};
    objects[vda1][kBlock] = {{"Device", Bytes("/dev/vda1")},
                             {"Symlinks", QVariant::fromValue(QByteArrayList{})},
                             {"Drive", QVariant::fromValue(disk)}};
    objects[vda1][kFilesystem] = {{"MountPoints", QVariant::fromValue(QByteArrayList{"/"})}};
    // Without a device there is no second drive, and the link, mounted and optical settings have
    // no effect.
    if (setup.device.isEmpty()) return objects;

    const QDBusObjectPath dvd(kRoot + "/drives/DVD_Drive"), sr(kRoot + "/block_devices/sr0");
    // Clearing optical changes only the Optical flag and the media list. The object path and
    // Ejectable stay the same, so a client can tell the two cases apart only by those two
    // properties.
    objects[dvd][kDrive] = {
        {"Optical", setup.optical},
        {"MediaCompatibility",
         setup.optical ? QStringList{"optical_cd", "optical_dvd"} : QStringList{"thumb"}},
        {"Ejectable", true}};
    QByteArrayList links{Bytes("/dev/disk/by-label/FILM")};
    if (!setup.link.isEmpty()) links.append(Bytes(setup.link));
    // The object path ends in sr0 whatever device path was given, so clients must match on Device
    // or Symlinks and not on the object's name.
    objects[sr][kBlock] = {{"Device", Bytes(setup.device)},
                           {"Symlinks", QVariant::fromValue(links)},
                           {"Drive", QVariant::fromValue(dvd)}};
    // An unmounted disc keeps its Filesystem interface and has an empty MountPoints list.
    objects[sr][kFilesystem] = {
        {"MountPoints", QVariant::fromValue(setup.mounted ? QByteArrayList{"/media/user/FILM"}
                                                          : QByteArrayList{})}};
    return objects;
}

class FakeService final : public QDBusVirtualObject {
  public:
    // Opens the record for appending, so lines already in the file are kept and new ones follow
    // them.
    FakeService(Setup setup, const QString& record) : setup_(std::move(setup)), record_(record) {
        record_.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    QString introspect(const QString&) const override { return {}; }

    // Dispatches on the member name alone, and neither the interface nor the object path is
    // checked. False tells Qt that the call was not handled here.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        if (member == "GetManagedObjects") {
            // The tree is built anew from setup_ for each call, and nothing changes setup_ after
            // construction. A disc started as mounted is therefore still listed as mounted after
            // an Unmount that was granted.
            connection.send(message.createReply(QVariant::fromValue(Objects(setup_))));
            return true;
        }
        if (member != "Unmount" && member != "Eject") return false;
        // What was asked, of which object, with which options.
        QStringList options;
        // A call without arguments yields an invalid variant here, which turns into an empty map
        // and so an empty options field.
        const auto given = qdbus_cast<QVariantMap>(message.arguments().value(0));
        for (auto o = given.cbegin(); o != given.cend(); ++o)
            options << o.key() + "=" + o.value().toString();
        // An Unmount of the disc with force set gives "org.freedesktop.UDisks2.Filesystem.Unmount
        // /org/freedesktop/UDisks2/block_devices/sr0 force=true interactive=no". Options come in
        // key order, joined by commas; with none, two spaces stand before "interactive".
        record_.write(
            (message.interface() + "." + member + " " + message.path() + " " + options.join(",") +
             " interactive=" + (message.isInteractiveAuthorizationAllowed() ? "yes" : "no") + "\n")
                .toUtf8());
        // QFile buffers its writes, so without this flush a test could get the reply and still
        // find the record without its line.
        record_.flush();
        const bool refuse = member == "Unmount" ? setup_.refuseUnmount : setup_.refuseEject;
        if (refuse) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy"),
                                         QStringLiteral("target is busy")));
        } else {
            connection.send(message.createReply());
        }
        return true;
    }

  private:
    Setup setup_;
    QFile record_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: fake_udisks ADDRESS RECORD [options]\n", stderr);
        return 2;
    }
    Setup setup;
    // Options start after the program name, ADDRESS and RECORD. The bounds check keeps a trailing
    // --device or --link from reading past the end; it is then ignored.
    for (int i = 3; i < args.size(); ++i) {
        if (args[i] == "--device" && i + 1 < args.size()) setup.device = args[++i];
        if (args[i] == "--link" && i + 1 < args.size()) setup.link = args[++i];
        if (args[i] == "--mounted") setup.mounted = true;
        if (args[i] == "--not-optical") setup.optical = false;
        if (args[i] == "--refuse-unmount") setup.refuseUnmount = true;
        if (args[i] == "--refuse-eject") setup.refuseEject = true;
    }
    // QtDBus can marshal the nested maps only once their types are registered, so this has to come
    // before the first GetManagedObjects reply.
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<ManagedObjects>();
    qDBusRegisterMetaType<QByteArrayList>();

    QDBusConnection bus = QDBusConnection::connectToBus(args[1], QStringLiteral("fake"));
    FakeService service(setup, args[2]);
    // The order matters: the object is in place before the name is claimed, so a client that sees
    // the name can already call it. SubPath lets the one object answer for each drive and block
    // device path below kRoot.
    if (!bus.isConnected() ||
        !bus.registerVirtualObject(kRoot, &service, QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.UDisks2"))) {
        std::fprintf(stderr, "fake_udisks: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::puts("ready");
    // Standard output to a pipe is block buffered, so without the flush a waiting parent would not
    // see "ready" while the event loop runs.
    std::fflush(stdout);
    return app.exec();
}
