// What logind's answers mean to the after-rip power-off. Only the mapping is tested: no test
// talks to logind, let alone asks it to power off.
#include <gtest/gtest.h>

#include "platform/qt/LogindPower.h"

namespace zentavo {
namespace {

TEST(LogindPower, OnlyAYesToCanPowerOffAllowsItWithoutAsking) {
    struct Case {
        const char* answer;
        bool allowed;
    };
    const Case cases[] = {
        {"yes", true}, {"challenge", false},  // would need a password at night
        {"no", false}, {"na", false},        {"", false}, {"Yes", false}, {"yes ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PowerOffAllowed(c.answer), c.allowed) << c.answer;
}

TEST(LogindPower, PowerOffErrorNamesSortIntoRefusedAndFailed) {
    struct Case {
        const char* errorName;
        PowerOffResult result;
    };
    const Case cases[] = {
        {"", PowerOffResult::Requested},  // no error: logind took the request
        {"org.freedesktop.DBus.Error.AccessDenied", PowerOffResult::Refused},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", PowerOffResult::Refused},
        {"org.freedesktop.DBus.Error.ServiceUnknown", PowerOffResult::Failed},
        {"org.freedesktop.DBus.Error.NoReply", PowerOffResult::Failed},
        {"org.freedesktop.login1.OperationInProgress", PowerOffResult::Failed},
        {"org.freedesktop.DBus.Error.accessdenied", PowerOffResult::Failed},
        {"AccessDenied", PowerOffResult::Failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PowerOffResultOf(c.errorName), c.result) << '"' << c.errorName << '"';
}

}  // namespace
}  // namespace zentavo
