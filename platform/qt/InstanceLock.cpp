// The single-instance lock on QLockFile. Qt writes the owner's pid, executable name and host
// into the file, so a lock whose owner is gone (or whose pid now runs another program) is
// recognised and taken over; with a stale time of 0 age alone never makes a lock stale, so a
// copy that runs for days keeps it.
#include "platform/qt/InstanceLock.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QtDebug>

namespace zentavo {

namespace {

QString LockFolder(const std::string& folder) {
    if (!folder.empty()) return QString::fromStdString(folder);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString BeaconPath(const std::string& name, const std::string& folder) {
    return QDir(LockFolder(folder))
        .filePath(QString::fromStdString(name) + QStringLiteral(".front"));
}

constexpr char kFrontRequest[] = "front\n";

}  // namespace

struct InstanceLock::Impl {
    explicit Impl(const QString& path) : file(path) {}
    QLockFile file;
};

InstanceLock::InstanceLock(const std::string& name, const std::string& folder)
    : impl_(std::make_unique<Impl>(
          QDir(LockFolder(folder))
              .filePath(QString::fromStdString(name) + QStringLiteral(".lock")))) {
    impl_->file.setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;  // QLockFile removes a lock it holds

bool InstanceLock::TryLock() {
    QLockFile& file = impl_->file;
    if (file.isLocked() || file.tryLock(0)) return true;
    if (file.error() == QLockFile::LockFailedError) return false;
    // No lock can be made there (a folder we may not write, a full disk): that tells nothing of
    // another copy, and refusing would keep the program from starting at all.
    qWarning("Running without the single-instance lock: cannot create %s",
             qUtf8Printable(file.fileName()));
    return true;
}

struct InstanceBeacon::Impl {
    QString path;
    std::unique_ptr<QLocalServer> server;
    std::function<void()> called;
};

InstanceBeacon::InstanceBeacon(const std::string& name, const std::string& folder)
    : impl_(std::make_unique<Impl>()) {
    impl_->path = BeaconPath(name, folder);
}

InstanceBeacon::~InstanceBeacon() = default;  // the server removes its socket

bool InstanceBeacon::Listen(std::function<void()> called) {
    Impl& p = *impl_;
    p.called = std::move(called);
    p.server = std::make_unique<QLocalServer>();
    p.server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the lock's holder listens, so a socket already there is a dead copy's.
    QLocalServer::removeServer(p.path);
    if (!p.server->listen(p.path)) {
        p.server.reset();
        return false;
    }
    QObject::connect(p.server.get(), &QLocalServer::newConnection, p.server.get(), [this] {
        while (QLocalSocket* socket = impl_->server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->readAll().contains('\n')) return;
                if (impl_->called) impl_->called();
            });
        }
    });
    return true;
}

bool InstanceBeacon::Call(int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(impl_->path);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kFrontRequest);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return sent;
}

}  // namespace zentavo
