/*
 * Checks that running the desktop shell without a display returns 1 and logs why, before the open
 * callback or any scene step.
 */
#include "platform/desktop/DesktopShell.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Time.h"

#include "tests/support/SceneFixture.h"

namespace {

class DesktopShellTest : public SceneFixture {};

TEST_F(DesktopShellTest, WithoutADisplayTheWindowFailsWithAClearMessage) {
    // Both variables are cleared, since either could lead to a display.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    DesktopSettings settings;
    settings.frames = 3;
    bool opened = false;
    settings.onOpen = [&] { opened = true; };
    EXPECT_EQ(DesktopShell::Run(*scene, settings), 1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(log->Contains("Cannot open a window: no display available"));
    EXPECT_EQ(Time::frameCount, 0);  // the scene never stepped
}

}  // namespace
