/*
 * Keeps at most one right-hand view shown: Switch hides them all through the callback before
 * showing one, working on fields borrowed by reference.
 */
#include "game/hub/HeadRightPanel.h"

namespace game {

HeadRightPanel::HeadRightPanel(std::string& kind, int& timer, int& enemyId, Show show)
    : kind_(kind), timer_(timer), enemyId_(enemyId), show_(std::move(show)) {}

void HeadRightPanel::Hide() {
    for (const char* view : {"base", "item", "parts", "build", "enemy", "shop"}) show_(view, false);
    enemyId_ = 0;
    timer_ = 0;
    kind_ = "";
}

void HeadRightPanel::Switch(const std::string& view) {
    // A repeat request keeps the running timer and enemy; Hide would zero both.
    if (kind_ == view) return;
    Hide();
    show_(view, true);
    kind_ = view;
}

bool HeadRightPanel::Tick() {
    if (timer_ <= 0) return false;
    return --timer_ == 0;
}

bool HeadRightPanel::ChangeEnemy(int id) {
    if (id == enemyId_) return false;
    enemyId_ = id;
    return true;
}

}  // namespace game
