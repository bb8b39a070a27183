#pragma once
// The right panel's state machine: one view shown at a time ("base", "item", "parts",
// "build" or "enemy", or none), a timer that brings the base view back, and which enemy the
// enemy view shows. The state lives in the hub's fields; the views' objects are shown and
// hidden through the hub.
#include <functional>
#include <string>

namespace game {

class HeadRightPanel {
public:
    // Shows or hides the objects of one view; "shop" is the shop's panel, hidden with the rest.
    using Show = std::function<void(const std::string& view, bool on)>;

    HeadRightPanel(std::string& kind, int& timer, int& enemyId, Show show);

    // Every view hidden, no timer, no enemy.
    void Hide();
    // Hides everything and shows `view`, unless it is the one already shown.
    void Switch(const std::string& view);
    void SetTimer(int ticks) { timer_ = ticks; }
    // One fixed tick; true on the tick the timer runs out, when the base view is due again.
    bool Tick();
    // True when enemy `id` is not the one the enemy view shows, which it then becomes.
    bool ChangeEnemy(int id);

private:
    std::string& kind_;
    int& timer_;
    int& enemyId_;
    Show show_;
};

}  // namespace game
