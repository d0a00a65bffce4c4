// The mount table watched through its open descriptor: procfs raises POLLPRI (with POLLERR) on
// every open copy of /proc/self/mounts when a mount comes or goes, which Qt's socket notifier
// of type Exception waits for inside the event loop.
#include "platform/qt/MountWatcher.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <optional>

namespace zentavo {

namespace {

// Far above any real table (a few thousand mounts in a busy container is under 1 MiB); it
// bounds what a wrong path can make us hold.
constexpr std::size_t kMaxTableBytes = 16u << 20;

}  // namespace

struct MountWatcher::Impl {
    Handlers handlers;
    std::string path;
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::vector<MountEntry> table;

    ~Impl() {
        notifier.reset();  // before its descriptor closes
        if (fd >= 0) ::close(fd);
    }

    // O_NONBLOCK, so that a FIFO at the path opens at once instead of waiting for a writer; it
    // is then refused with every other kind of file but a regular one (procfs files are).
    void Open() {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            fd = -1;
            return;
        }
        // Only procfs signals changes this way; a plain file never raises POLLPRI, so it is
        // reread on request alone and needs no notifier.
        struct statfs fs {};
        if (::fstatfs(fd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) {
            notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Exception);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                             [this] { Reread(); });
        }
    }

    // The whole table from its start; nothing when it cannot be read. A table that appears
    // after the watcher was made (a file not there yet) is opened on the first read that finds
    // it.
    std::optional<std::string> ReadAll() {
        if (fd < 0) Open();
        if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return std::nullopt;
        std::string text;
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return std::nullopt;
            if (n == 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            if (text.size() >= kMaxTableBytes) {
                const std::size_t lastLine = text.rfind('\n');  // a cut line is no mount
                text.resize(lastLine == std::string::npos ? 0 : lastLine + 1);
                break;
            }
        }
        return text;
    }

    void Reread() {
        std::optional<std::string> text = ReadAll();
        if (!text) return;
        std::vector<MountEntry> now = ParseMountTable(*text);
        const MountChange change =
            handlers.changes ? handlers.changes(table, now) : DiffMounts(table, now);
        table = std::move(now);
        for (const MountEntry& entry : change.removed) {
            if (handlers.removal) handlers.removal(entry);
        }
        for (const MountEntry& entry : change.arrived) {
            if (handlers.arrival) handlers.arrival(entry);
        }
    }
};

MountWatcher::MountWatcher(Handlers handlers, std::string path) : impl_(std::make_unique<Impl>()) {
    impl_->handlers = std::move(handlers);
    impl_->path = std::move(path);
    // What is mounted already was there before us: it is the first reading, not an arrival.
    if (std::optional<std::string> text = impl_->ReadAll()) impl_->table = ParseMountTable(*text);
}

MountWatcher::~MountWatcher() = default;

void MountWatcher::Reread() {
    impl_->Reread();
}

const std::vector<MountEntry>& MountWatcher::Mounts() const {
    return impl_->table;
}

}  // namespace zentavo
