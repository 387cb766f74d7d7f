/*
 * Gives DecideAccess a device's ownership and a user's identity, and checks the verdict, the
 * reason and the suggested fix. The cases rest on the Unix rule that a single permission class,
 * owner, group or others, decides for a user, with the superuser exempt.
 */
#include <gtest/gtest.h>

#include "platform/PortDetails.h"

namespace platform {
namespace {

struct AccessCase {
    const char* name;
    unsigned mode;
    // The user id, then the ids of the user's groups: {1000, {1000, 20}} is user 1000 in groups
    // 1000 and 20.
    UserIdentity user;
    bool mayOpen;
    const char* fixContains;  // empty: no fix expected
};

// The device: owner root (0), group dialout (20).
const AccessCase kAccessCases[] = {
    {"group member on a dialout device", 0660, {1000, {1000, 20}}, true, ""},
    {"outsider on a dialout device", 0660, {1000, {1000, 24}}, false, "usermod -aG dialout"},
    {"superuser whatever the mode", 0000, {0, {0}}, true, ""},
    {"owner class decides for the owner, even when the group would allow", 0060, {0, {}}, true, ""},
    {"others may read and write", 0666, {1000, {1000}}, true, ""},
    {"read only for the group is not enough", 0640, {1000, {20}}, false, "udev rule"},
    {"owner only: joining the group does not help", 0600, {1000, {1000}}, false, "udev rule"},
};

TEST(PortAccess, FollowsTheKernelsPermissionClasses) {
    // The mode comes first and is replaced in each case; owner id, group id and their names stay
    // the same.
    const DeviceOwnership device{0, 0, 20, "root", "dialout"};
    for (const AccessCase& c : kAccessCases) {
        SCOPED_TRACE(c.name);
        DeviceOwnership owned = device;
        owned.mode = c.mode;
        const PortAccess access = DecideAccess(owned, c.user);
        EXPECT_TRUE(access.known);
        EXPECT_EQ(access.mayOpen, c.mayOpen);
        // A reason is expected exactly when access is refused.
        EXPECT_EQ(access.reason.empty(), c.mayOpen);
        // An empty text is found in any string, so a case without a fix has to be checked for
        // emptiness instead.
        if (*c.fixContains != '\0') {
            EXPECT_NE(access.fix.find(c.fixContains), std::string::npos) << access.fix;
        } else {
            EXPECT_TRUE(access.fix.empty());
        }
    }
}

TEST(PortAccess, OwnerWithoutRightsIsRefusedThoughOthersMayOpen) {
    // The kernel looks at the owner's bits only for the owner.
    const PortAccess access = DecideAccess({0066, 1000, 20, "ops", "dialout"}, {1000, {20}});
    // User 1000 owns the device, so the first digit of 0066 decides. It is 0, and the 6 for group
    // 20 and the 6 for others do not count.
    EXPECT_FALSE(access.mayOpen);
    EXPECT_NE(access.reason.find("0066"), std::string::npos) << access.reason;
}

}  // namespace
}  // namespace platform
