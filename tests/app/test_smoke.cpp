#include "app/velmora_app.h"
#include "core/random_source.h"
#include "res/resource.h"
#include "tests/support/harness.h"

#include <gtest/gtest.h>

namespace {

class SmokeTest : public testing_support::ProgramHarness {};

TEST_F(SmokeTest, StartsAsAnIconTitledWithANewListAndClosesCleanly) {
    ResetRandomSource();
    start<CVelmoraApp>();
    ASSERT_TRUE(initResult());
    HWND main = mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(testing_support::windowText(main), "Velmora - wplist");
    EXPECT_TRUE(IsIconic(main));
    EXPECT_EQ(finish(), 0);
}

}  // namespace
