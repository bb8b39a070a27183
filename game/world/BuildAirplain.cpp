/*
 * Hands BuildWithKey the ticket as key item and the texts for lacking it.
 */
#include "game/world/BuildAirplain.h"

#include "game/data/Items.h"

namespace game {

TT_BEHAVIOUR_DERIVED(BuildAirplain, Build);

BuildAirplain::BuildAirplain() : BuildWithKey({item::Ticket, "Airline ticket is required.", "航空券が必要です。"}) {}

}  // namespace game
