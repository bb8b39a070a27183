#include "game/world/BuildRainbow.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BuildRainbow, Build);

void BuildRainbow::start() {
    Build::start();
    SecondMessageWithoutKey(kRainbow, "", "");
}

void BuildRainbow::onTap() {
    TapWithKey(kRainbow);
}

}  // namespace game
