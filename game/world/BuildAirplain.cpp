#include "game/world/BuildAirplain.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BuildAirplain, Build);

void BuildAirplain::start() {
    Build::start();
    SecondMessageWithoutKey(kTicket, "Airline ticket is required.", "航空券が必要です。");
}

void BuildAirplain::onTap() {
    TapWithKey(kTicket);
}

}  // namespace game
