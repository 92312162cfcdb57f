/*
 * Sends synthetic mouse events to a real, exposed QPushButton and checks the state and the action
 * signal of the PressAndHold attached to it. The fixture shows the button before each test, and
 * the test then attaches its own recognizer with a duration it can wait out. A short press, a
 * right-button press or a press cut off by hiding the view sends no action. A held left press
 * sends one action at began and one at ended.
 */
#include "chrome/press_and_hold.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrik::chrome {
namespace {

using State = PressAndHold::State;

class PressAndHoldTest : public testing::Test {
protected:
    void SetUp() override {
        view.resize(40, 40);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QPushButton view;
};

TEST_F(PressAndHoldTest, ArmsTheTimerWithItsDuration) {
    PressAndHold hold(&view, 200);
    EXPECT_EQ(hold.minimumPressDuration(), 200);
    EXPECT_EQ(hold.view(), &view);
    EXPECT_EQ(hold.state(), State::possible);
}

TEST_F(PressAndHoldTest, AShortPressFailsAndSendsNothing) {
    PressAndHold hold(&view, 200);
    QSignalSpy actions(&hold, &PressAndHold::action);
    QTest::mousePress(&view, Qt::LeftButton);
    QTest::mouseRelease(&view, Qt::LeftButton);
    EXPECT_EQ(hold.state(), State::failed);
    EXPECT_FALSE(hold.held());
    // The timer was stopped: waiting past the duration sends nothing.
    QTest::qWait(300);
    EXPECT_EQ(actions.count(), 0);
}

TEST_F(PressAndHoldTest, AHeldPressBeginsThenEndsOnRelease) {
    PressAndHold hold(&view, 50);
    std::vector<State> seen;
    // The state is read inside the handler, so seen holds the state as it was at each emission.
    QObject::connect(&hold, &PressAndHold::action, [&](PressAndHold* g) { seen.push_back(g->state()); });
    QTest::mousePress(&view, Qt::LeftButton);
    EXPECT_EQ(hold.state(), State::possible);
    // Polls while the event loop runs, which lets the timer fire; 5000 ms is the limit, not the
    // wait.
    QTRY_COMPARE_WITH_TIMEOUT(hold.state(), State::began, 5000);
    EXPECT_TRUE(hold.held());
    QTest::mouseRelease(&view, Qt::LeftButton);
    EXPECT_EQ(hold.state(), State::ended);
    EXPECT_TRUE(hold.held());
    EXPECT_EQ(seen, (std::vector<State>{State::began, State::ended}));

    // The next press starts afresh.
    QTest::mousePress(&view, Qt::LeftButton);
    EXPECT_FALSE(hold.held());
    QTest::mouseRelease(&view, Qt::LeftButton);
    // The count stays at two because this press is released well before its 50 ms are up.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PressAndHoldTest, OtherButtonsAndAHiddenViewDoNotBegin) {
    PressAndHold hold(&view, 30);
    QSignalSpy actions(&hold, &PressAndHold::action);
    QTest::mousePress(&view, Qt::RightButton);
    QTest::qWait(80);
    QTest::mouseRelease(&view, Qt::RightButton);
    EXPECT_EQ(actions.count(), 0);

    QTest::mousePress(&view, Qt::LeftButton);
    view.hide();
    // 80 ms is past the 30 ms duration, so a timer still running would have fired by now.
    QTest::qWait(80);
    EXPECT_EQ(actions.count(), 0);
    EXPECT_EQ(hold.state(), State::failed);
}

}  // namespace
}  // namespace tavrik::chrome
