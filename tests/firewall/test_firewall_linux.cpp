// On Linux there is no firewall of the kind the program adds itself to: the platform gives
// neither of its objects, and the routines return without a word, answering that nothing
// was done.
#include <gtest/gtest.h>

#include <string>

#include "FirewallObjects.h"
#include "modFIREWALL.h"

namespace {

const std::u16string kName = u"Kavrel for Windows";
const std::u16string kPath = u"C:\\Program Files\\Kavrel\\kavrelapp.exe";

TEST(PlatformFirewallObjects, LinuxHasNeitherObject) {
    const auto objects = kavrel::firewall::MakePlatformFirewallObjects();
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->CreateManager(), nullptr);
    EXPECT_EQ(objects->CreateAuthorizedApplication(), nullptr);
}

TEST(PlatformFirewallObjects, TheRoutinesReturnWithoutAWord) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(modFIREWALL::AddFirewallException(kName, kPath));
    EXPECT_FALSE(modFIREWALL::RemoveFirewallException(kPath));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
