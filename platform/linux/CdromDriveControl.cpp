// The CD-ROM ioctls behind the drive controls. Every request first asks the device for its
// CD-ROM capabilities: on a disk or a USB stick the SCSI layer would also take CDROMEJECT (as
// a START STOP UNIT), so nothing is sent to a device that does not answer as a CD-ROM drive.
#include "platform/linux/CdromDriveControl.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace zentavo {

namespace {

class CdromDevice {
  public:
    explicit CdromDevice(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        // O_NONBLOCK: an empty drive or an open tray must not make the open fail.
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISBLK(st.st_mode)) {
            error_ = ENOTBLK;
            return;
        }
        const int capabilities = ::ioctl(fd_, CDROM_GET_CAPABILITY, 0);
        if (capabilities < 0) {
            error_ = errno;
            return;
        }
        capabilities_ = capabilities;
    }
    ~CdromDevice() {
        if (fd_ >= 0) ::close(fd_);
    }
    CdromDevice(const CdromDevice&) = delete;
    CdromDevice& operator=(const CdromDevice&) = delete;

    // 0 when the device answered as a CD-ROM drive that can do what capability names.
    int CheckCan(int capability) const {
        if (error_ != 0) return error_;
        return (capabilities_ & capability) != 0 ? 0 : ENOSYS;
    }
    int Send(unsigned long request, unsigned long argument) const {
        return ::ioctl(fd_, request, argument) == 0 ? 0 : (errno != 0 ? errno : EIO);
    }

  private:
    int fd_;
    int error_ = 0;
    int capabilities_ = 0;
};

}  // namespace

std::optional<std::string> CdromDeviceOf(const DriveNamespace& drives, char letter,
                                         const std::string& defaultDevice) {
    if (letter == '\0') {
        if (defaultDevice.empty()) return std::nullopt;
        return defaultDevice;
    }
    const DriveNamespace::Drive* drive = drives.DriveOf(letter);
    if (!drive || drive->device.empty() || drive->device[0] != '/') return std::nullopt;
    return drive->device;
}

std::string DefaultCdromDevice() {
    return ::access("/dev/cdrom", F_OK) == 0 ? "/dev/cdrom" : "/dev/sr0";
}

CdromDriveControl::CdromDriveControl(DriveNamespaceSource drives,
                                     std::unique_ptr<IDiscEjector> ejector)
    : drives_(std::move(drives)), ejector_(std::move(ejector)) {}

bool CdromDriveControl::LockMedia(char letter, bool prevent) {
    // The lock has no default drive: a folder without a letter locks nothing.
    if (letter == '\0') return false;
    const auto device = CdromDeviceOf(*drives_(), letter, "");
    if (!device) return false;
    const CdromDevice cdrom(*device);
    // The kernel keeps the lock after close; an unlock while the disc is mounted answers EBUSY
    // but still drops that keep, so the tray frees itself when the last user lets go.
    return cdrom.CheckCan(CDC_LOCK) == 0 && cdrom.Send(CDROM_LOCKDOOR, prevent ? 1 : 0) == 0;
}

int CdromDriveControl::MoveTray(char letter, bool open) {
    const auto device = CdromDeviceOf(*drives_(), letter, DefaultCdromDevice());
    if (!device) return ENODEV;
    // The kernel refuses to open the tray of a mounted disc (EBUSY), and a disc the desktop
    // mounted for the user may only be unmounted by the desktop's disk service: that is asked
    // first, the ioctl is what is left where there is no such service.
    if (open && ejector_ && ejector_->Eject(*device)) return 0;
    const CdromDevice cdrom(*device);
    if (const int error = cdrom.CheckCan(open ? CDC_OPEN_TRAY : CDC_CLOSE_TRAY)) return error;
    return cdrom.Send(open ? CDROMEJECT : CDROMCLOSETRAY, 0);
}

}  // namespace zentavo
