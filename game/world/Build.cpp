/*
 * Drives a building through its two taps: Select marks it and sends its texts to the hub, Enter
 * moves to its stage. Before that, start checks the conditions and removes a building that fails
 * one, and TapAllowed stops taps on a removed building or while play is not live. TapWithKey is
 * the variant of onTap that also asks for a key item.
 */
#include "game/world/Build.h"

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/progress/Hub.h"
#include "game/world/StageRules.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(Build);

void Build::describe(eng::Describe<Build>& d) {
    d.field("id", &Build::id)
        .field("_isSelected", &Build::_isSelected)
        .field("nextStage", &Build::nextStage)
        .field("buildName", &Build::buildName)
        .field("buildNameJ", &Build::buildNameJ)
        .field("buildMessage", &Build::buildMessage)
        .field("buildMessageJ", &Build::buildMessageJ)
        .field("buildMessage2", &Build::buildMessage2)
        .field("buildMessage2J", &Build::buildMessage2J)
        .field("conditions", &Build::conditions)
        .field("mainMgr", &Build::mainMgr)
        .field("player", &Build::player);
}

void Build::start() {
    FindHubAndPlayer(mainMgr, player);
    _isSelected = false;
    const Hub* m = mainMgr.get();
    bool keep = true;
    // The conditions must hold together: one flag_show with its flag unset, or one flag_hide with
    // its flag set, removes the building. An empty list or another kind leaves it in place.
    for (const Condition& c : conditions) {
        if (c.kind == "flag_show" && !FlagSet(m, c.flag)) keep = false;
        if (c.kind == "flag_hide" && FlagSet(m, c.flag)) keep = false;
    }
    if (!keep) eng::engine().world().destroy(gameObject());
}

bool Build::Gone() const {
    return gameObject()->removed();
}

bool Build::TapAllowed() const {
    return !Gone() && PlayIsLive(mainMgr.get(), player.get());
}

void Build::Select() {
    _isSelected = true;
    Sound::PlaySe("se_decision", 8);
    Hub* m = mainMgr.get();
    if (!m) return;
    if (DisplayJapanese())
        m->SelectBuild(id, buildNameJ, buildMessageJ, buildMessage2J);
    else
        m->SelectBuild(id, buildName, buildMessage, buildMessage2);
}

// Needs a live hub; onTap and TapWithKey call it after TapAllowed has passed.
void Build::Enter() {
    Sound::PlaySe("se_stair", 11);
    mainMgr->StageMove(nextStage);
}

void Build::onTap() {
    if (!TapAllowed()) return;
    if (_isSelected)
        Enter();
    else
        Select();
}

void Build::TapWithKey(int keyItem) {
    if (!TapAllowed()) return;
    // Holding 0 or 2 of the key item selects again instead of entering, even on a selected
    // building.
    if (_isSelected && ItemCount(mainMgr.get(), keyItem) == 1)
        Enter();
    else
        Select();
}

void Build::SecondMessageWithoutKey(int keyItem, const char* en, const char* ja) {
    // A count other than 0 keeps the building's own second message; at 0 both languages are
    // overwritten.
    if (ItemCount(mainMgr.get(), keyItem) != 0) return;
    buildMessage2 = en;
    buildMessage2J = ja;
}

}  // namespace game
