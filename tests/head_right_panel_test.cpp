// The right panel's state machine on its own: which views are shown and hidden, the timer
// that brings the base view back, and the enemy it shows.
#include <gtest/gtest.h>

#include "game/hub/HeadRightPanel.h"

namespace {

struct PanelRig {
    std::string kind;
    int timer = 0;
    int enemy = 0;
    std::vector<std::string> calls;  // "+view" shown, "-view" hidden
    game::HeadRightPanel panel{kind, timer, enemy,
                               [this](const std::string& v, bool on) { calls.push_back((on ? "+" : "-") + v); }};
};

TEST(HeadRightPanel, ASwitchHidesEveryViewThenShowsOneAndOnlyWhenItChanges) {
    PanelRig r;
    r.timer = 9;
    r.enemy = 4;
    r.panel.Switch("item");
    const std::vector<std::string> hideAll = {"-base", "-item", "-parts", "-build", "-enemy", "-shop"};
    std::vector<std::string> want = hideAll;
    want.push_back("+item");
    EXPECT_EQ(r.calls, want);
    EXPECT_EQ(r.kind, "item");
    EXPECT_EQ(r.timer, 0);  // a switch forgets the old view's timer and enemy
    EXPECT_EQ(r.enemy, 0);

    r.calls.clear();
    r.timer = 5;
    r.panel.Switch("item");
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(r.timer, 5);

    r.panel.Hide();
    EXPECT_EQ(r.calls, hideAll);
    EXPECT_EQ(r.kind, "");
    EXPECT_EQ(r.timer, 0);
}

TEST(HeadRightPanel, TheTimerFiresOnceOnTheTickItRunsOut) {
    PanelRig r;
    EXPECT_FALSE(r.panel.Tick());  // no timer, nothing due
    r.panel.SetTimer(3);
    std::vector<bool> fired;
    for (int i = 0; i < 5; ++i) fired.push_back(r.panel.Tick());
    EXPECT_EQ(fired, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(r.timer, 0);
    r.timer = -2;  // a value the driver set
    EXPECT_FALSE(r.panel.Tick());
}

TEST(HeadRightPanel, TheEnemyViewRebuildsOnlyForAnotherEnemy) {
    PanelRig r;
    EXPECT_TRUE(r.panel.ChangeEnemy(2));
    EXPECT_FALSE(r.panel.ChangeEnemy(2));
    EXPECT_TRUE(r.panel.ChangeEnemy(3));
    EXPECT_EQ(r.enemy, 3);
    r.panel.Switch("base");
    EXPECT_TRUE(r.panel.ChangeEnemy(3));  // the view was left: the copy is gone
}

}  // namespace
