// What a serial device is, from sysfs: a USB adapter's names and serial number, a UART, a
// pseudo-terminal; its stable /dev/serial/by-id name; and whether the user may open it.

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <system_error>

#include "platform/PortDetails.h"
#include "platform/posix/SysfsPorts.h"
#include "platform/posix/UsbLatencyTimer.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// First line of a sysfs attribute; empty when it is missing.
std::string ReadAttribute(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The USB device above a tty's device directory: the first ancestor with an idVendor file.
std::optional<fs::path> UsbDeviceOf(const fs::path& ttyClassEntry) {
    std::error_code error;
    fs::path directory = fs::canonical(ttyClassEntry / "device", error);
    if (error) return std::nullopt;
    for (; directory.has_relative_path(); directory = directory.parent_path()) {
        if (fs::exists(directory / "idVendor", error)) return directory;
    }
    return std::nullopt;
}

void DescribeUsb(const fs::path& usbDevice, PortDetails& details) {
    details.kind = "USB serial adapter";
    details.vendorId = ReadAttribute(usbDevice / "idVendor");
    details.productId = ReadAttribute(usbDevice / "idProduct");
    details.manufacturer = ReadAttribute(usbDevice / "manufacturer");
    details.product = ReadAttribute(usbDevice / "product");
    details.serialNumber = ReadAttribute(usbDevice / "serial");
}

void DescribeKind(const fs::path& root, const std::string& device, PortDetails& details) {
    const std::string name = fs::path(device).filename().string();
    const fs::path classEntry = root / "sys/class/tty" / name;
    if (const std::optional<fs::path> usb = UsbDeviceOf(classEntry)) {
        DescribeUsb(*usb, details);
    } else if (device.starts_with("/dev/pts/")) {
        details.kind = "pseudo-terminal";
    } else if (const std::string type = ReadAttribute(classEntry / "type");
               !type.empty() && type != "0") {
        details.kind = "serial port (UART)";
    }
}

// The by-id link whose target is the device's node (links there are relative: ../../ttyUSB0).
std::string ByIdName(const fs::path& root, const std::string& device) {
    const fs::path byId = root / "dev/serial/by-id";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(byId, error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (error) continue;
        const fs::path resolved = (byId / target).lexically_normal();
        if (resolved == (root / fs::path(device).relative_path()).lexically_normal()) {
            return (fs::path("/dev/serial/by-id") / entry.path().filename()).string();
        }
    }
    return {};
}

std::string UserName(uid_t id) {
    const passwd* entry = getpwuid(id);
    return entry != nullptr ? entry->pw_name : std::to_string(id);
}

std::string GroupName(gid_t id) {
    const group* entry = getgrgid(id);
    return entry != nullptr ? entry->gr_name : std::to_string(id);
}

UserIdentity CurrentUser() {
    UserIdentity user;
    user.userId = geteuid();
    user.groupIds.push_back(getegid());
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
    if (count > 0 && getgroups(count, groups.data()) == count) {
        user.groupIds.insert(user.groupIds.end(), groups.begin(), groups.end());
    }
    return user;
}

// The node a map entry names, with links followed (a by-id name leads to /dev/ttyUSB0), as
// an absolute path inside the tree; the entry itself when it does not resolve.
std::string ResolvedDevice(const fs::path& root, const std::string& device) {
    std::error_code error;
    const fs::path resolved = fs::canonical(root / fs::path(device).relative_path(), error);
    const fs::path realRoot = fs::canonical(root, error);
    if (error) return device;
    return (fs::path("/") / resolved.lexically_relative(realRoot)).string();
}

}  // namespace

PortDetails DescribePortUnder(const fs::path& root, const std::string& device,
                              const UserIdentity& user) {
    PortDetails details;
    struct stat node {};
    const fs::path nodePath = root / fs::path(device).relative_path();
    details.exists = stat(nodePath.c_str(), &node) == 0;
    const std::string resolved = details.exists ? ResolvedDevice(root, device) : device;
    DescribeKind(root, resolved, details);
    details.byIdName = ByIdName(root, resolved);
    details.latencyTimerMs = posix::UsbLatencyTimerMs(resolved, root / "sys");
    if (details.exists) {
        const DeviceOwnership ownership{node.st_mode & 07777u, node.st_uid, node.st_gid,
                                        UserName(node.st_uid), GroupName(node.st_gid)};
        details.access = DecideAccess(ownership, user);
    }
    return details;
}

PortDetails DescribePort(const std::string& device) {
    return DescribePortUnder("/", device, CurrentUser());
}

std::string LatencyTimerAdvice() {
    return "the tool asks for 1 ms when it opens the port, a udev rule makes it permanent, see "
           "the README";
}

}  // namespace platform
