/*
 * Says a greeting, or sets the rainbow flag and says so when the held items qualify.
 */
#include "game/world/PartsMimi2.h"

#include "game/data/Items.h"
#include "game/progress/Hub.h"
#include "game/world/StageRules.h"

namespace game {

TT_BEHAVIOUR_DERIVED(PartsMimi2, Parts);

namespace {
constexpr int kRainbowMade = 51;
}  // namespace

void PartsMimi2::onTap() {
    if (!TapAllowed()) return;
    Hub* m = mainMgr.get();
    message = "I am Mimi.";
    messageJ = "どうもこんにちは。裏アッキーーーーニャ death ニャ";
    // Holding a rainbow already rules out another.
    bool allLights = ItemCount(m, item::Rainbow) == 0;
    // Each light must count exactly 1, so 0 or 2 of one fails the test.
    for (int id = item::FirstLight; id <= item::LastLight; ++id) allLights = allLights && ItemCount(m, id) == 1;
    if (allLights) {
        SetFlag(m, kRainbowMade, 1);
        message = "I will make a rainbow from seven lights.";
        messageJ = "７つの光から虹を作ってあげる death ニャ";
    }
    Speak();
}

}  // namespace game
