#include "game/world/BuildAirplain.h"

#include "game/world/StageRules.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BuildAirplain, Build);

void BuildAirplain::start() {
    Build::start();
    if (ItemCount(mainMgr.get(), kTicket) == 0) {
        buildMessage2 = "Airline ticket is required.";
        buildMessage2J = "航空券が必要です。";
    }
}

void BuildAirplain::onTap() { TapWithKey(kTicket); }

}  // namespace game
