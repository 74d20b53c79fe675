// Keys as the screens see them: Escape is held in a frame when it was down at any moment of that
// frame, so a tap between two frames still counts once; a named button is held while it is down.
#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QTest>

#include "app/key_input.h"

namespace nonogram::app::testing {
namespace {

class KeyInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QQuickWindow window;
    KeyInput input{&window};
};

TEST_F(KeyInputTest, HeldKeyCountsInEveryFrameUntilReleased) {
    EXPECT_FALSE(input.escape_held());
    QTest::keyPress(&window, Qt::Key_Escape);
    EXPECT_TRUE(input.escape_held());
    input.end_frame();
    EXPECT_TRUE(input.escape_held());
    QTest::keyRelease(&window, Qt::Key_Escape);
    EXPECT_TRUE(input.escape_held()) << "it was down during this frame";
    input.end_frame();
    EXPECT_FALSE(input.escape_held());
}

TEST_F(KeyInputTest, TapBetweenTwoFramesCountsForOneFrame) {
    QTest::keyClick(&window, Qt::Key_Back);
    EXPECT_TRUE(input.escape_held()) << "Back is the phone's Escape";
    input.end_frame();
    EXPECT_FALSE(input.escape_held());
}

TEST_F(KeyInputTest, SpaceIsTheInputButtonNamedSpaceWhileItIsDown) {
    QTest::keyPress(&window, Qt::Key_Space);
    EXPECT_TRUE(input.button_held("space"));
    EXPECT_FALSE(input.button_held("Space"));
    EXPECT_FALSE(input.button_held("jump"));
    EXPECT_FALSE(input.escape_held());
    QTest::keyRelease(&window, Qt::Key_Space);
    EXPECT_FALSE(input.button_held("space")) << "released within the frame: no longer held";
}

TEST_F(KeyInputTest, OtherKeysHoldNothing) {
    QTest::keyPress(&window, Qt::Key_A);
    EXPECT_FALSE(input.escape_held());
    EXPECT_FALSE(input.button_held("space"));
    QTest::keyRelease(&window, Qt::Key_A);
}

}  // namespace
}  // namespace nonogram::app::testing
