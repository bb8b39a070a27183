/*
 * Applies the keyed building rules with the airline ticket as key, setting the ticketless message
 * after the base start.
 */
#include "game/world/BuildAirplain.h"

#include "game/data/Items.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BuildAirplain, Build);

void BuildAirplain::start() {
    Build::start();
    SecondMessageWithoutKey(item::Ticket, "Airline ticket is required.", "航空券が必要です。");
}

void BuildAirplain::onTap() {
    TapWithKey(item::Ticket);
}

}  // namespace game
