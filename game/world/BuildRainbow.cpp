#include "game/world/BuildRainbow.h"

#include "game/world/StageRules.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BuildRainbow, Build);

void BuildRainbow::start() {
    Build::start();
    if (ItemCount(mainMgr.get(), kRainbow) == 0) {
        buildMessage2 = "";
        buildMessage2J = "";
    }
}

void BuildRainbow::onTap() { TapWithKey(kRainbow); }

}  // namespace game
