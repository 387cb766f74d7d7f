// The kernel's permission rule for opening a device node, reduced to read and write.

#include "platform/PortDetails.h"

#include <algorithm>

namespace platform {
namespace {

constexpr unsigned kOwnerReadWrite = 0600;
constexpr unsigned kGroupReadWrite = 0060;
constexpr unsigned kOthersReadWrite = 0006;

// All the given bits must be set: mode 0640 leaves 0040 of the group's 0060, so reading alone is
// not enough.
bool Allows(unsigned mode, unsigned readWriteBits) {
    return (mode & readWriteBits) == readWriteBits;
}

// Writes a leading 0 and one octal digit for each class, owner first: 0660 gives "0660". Higher
// mode bits do not appear.
std::string ModeText(unsigned mode) {
    std::string text = "0";
    for (int shift = 6; shift >= 0; shift -= 3) {
        text += static_cast<char>('0' + ((mode >> shift) & 07));
    }
    return text;
}

}  // namespace

PortAccess DecideAccess(const DeviceOwnership& ownership, const UserIdentity& user) {
    PortAccess access;
    access.known = true;
    const bool inGroup = std::find(user.groupIds.begin(), user.groupIds.end(), ownership.groupId) !=
                         user.groupIds.end();
    // The kernel applies the first class that matches (owner, then group, then others).
    if (user.userId == 0) {
        access.mayOpen = true;
    } else if (user.userId == ownership.ownerId) {
        // The owner's bits settle it alone: with mode 0060 an owner is refused even when also in
        // the group, since no later branch is tried.
        access.mayOpen = Allows(ownership.mode, kOwnerReadWrite);
    } else if (inGroup) {
        access.mayOpen = Allows(ownership.mode, kGroupReadWrite);
    } else {
        access.mayOpen = Allows(ownership.mode, kOthersReadWrite);
    }
    if (access.mayOpen) return access;
    const std::string mode = ModeText(ownership.mode & 0777);
    // Joining the group is suggested only where it would help: the group bits allow both
    // directions and the user is neither a member nor the owner, whom the owner's bits would still
    // decide. A stranger to a 0660 device gets this advice; with 0600 the other branch answers.
    if (!inGroup && user.userId != ownership.ownerId && Allows(ownership.mode, kGroupReadWrite)) {
        access.reason = "the device belongs to group " + ownership.groupName + " (mode " + mode +
                        ") and the user is not in it";
        access.fix =
            "sudo usermod -aG " + ownership.groupName + " $USER, then log out and in again";
    } else {
        access.reason = "the device allows reading and writing to nobody but " +
                        (Allows(ownership.mode, kOwnerReadWrite) ? ownership.ownerName
                                                                 : std::string("the superuser")) +
                        " (mode " + mode + ", owner " + ownership.ownerName + ", group " +
                        ownership.groupName + ")";
        access.fix = "ask the administrator for a udev rule giving the device to group dialout";
    }
    return access;
}

}  // namespace platform
