#pragma once
// What a serial device is and whether the current user may open it, for --list-ports.

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Who owns a device node and who may do what with it (POSIX mode bits, e.g. 0660).
struct DeviceOwnership {
    unsigned mode = 0;
    unsigned ownerId = 0;
    unsigned groupId = 0;
    std::string ownerName;
    std::string groupName;
};

// The user the process runs as: its effective user id and every group it holds now.
struct UserIdentity {
    unsigned userId = 0;
    std::vector<unsigned> groupIds;
};

struct PortAccess {
    bool known = false;    // false where the system gives no answer (Windows, a missing device)
    bool mayOpen = false;  // read and write both allowed
    std::string reason;    // why not, in plain words; empty when allowed
    std::string fix;       // what the user can do about it; empty when nothing simple helps
};

// Read and write permission of `user` on a device owned as `ownership`, as the kernel decides
// it (the superuser may always open).
PortAccess DecideAccess(const DeviceOwnership& ownership, const UserIdentity& user);

struct PortDetails {
    bool exists = false;
    std::string kind;  // "USB serial adapter", "pseudo-terminal", "serial port (UART)"; or empty
    std::string vendorId, productId;    // four hexadecimal digits each, USB only
    std::string manufacturer, product;  // as the adapter names itself, USB only
    std::string serialNumber;           // USB only, when the adapter has one
    std::string byIdName;               // its stable /dev/serial/by-id name, when there is one
    std::optional<int> latencyTimerMs;  // how long a USB adapter holds short answers, when known
    PortAccess access;
};

// Describes the machine's device `device` (e.g. "/dev/ttyUSB0", "\\.\COM3") for the current
// user.
PortDetails DescribePort(const std::string& device);

// What a user of this system does about an adapter's latency timer above 1 ms.
std::string LatencyTimerAdvice();

}  // namespace platform
