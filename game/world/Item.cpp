/*
 * Parks the object out of sight in awake, then checks the hub every frame and puts it back at its
 * saved position once play is live, the item is not held and the flag is set. A tap stores the
 * count, fills the panel, saves and removes the object.
 */
#include "game/world/Item.h"

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/data/Tool.h"
#include "game/progress/Hub.h"
#include "game/world/HeadRightItemDisp.h"
#include "game/world/StageRules.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(Item);

void Item::describe(eng::Describe<Item>& d) {
    d.field("item_id", &Item::item_id)
        .field("flag", &Item::flag)
        .field("mainMgr", &Item::mainMgr)
        .field("player", &Item::player)
        .field("headRightItemDisp", &Item::headRightItemDisp)
        .field("position_org", &Item::position_org);
}

void Item::awake() {
    FindHubAndPlayer(mainMgr, player);
    WaitOutOfSight(gameObject(), position_org);
}

void Item::start() {
    // Relies on the hub found in awake; a held item removes the object before it can be offered
    // again.
    if (ItemCount(mainMgr.get(), item_id) >= 1) eng::engine().world().destroy(gameObject());
}

void Item::update() {
    Hub* m = mainMgr.get();
    // An id outside the catalogue never appears: there is nothing to take.
    if (!ValidItemId(m, item_id)) return;
    if (PlayIsLive(m, player.get()) && m->progress().item(item_id) == 0 && FlagSet(m, flag)) ShowItem();
}

void Item::ShowItem() {
    // Called again on later frames too, which just writes the same position.
    gameObject()->position = position_org;
}

void Item::onTap() {
    Hub* m = mainMgr.get();
    if (!PlayIsLive(m, player.get()) || !ValidItemId(m, item_id)) return;
    // Taking sets the count rather than raising it: an item lies in a stage only once.
    m->progress().setItem(item_id, 1);
    headRightItemDisp = HeadRightItemDisp::ShowTaken(*m, item_id, Tool::GetItemMessage(item_id, 1, true));
    if (Player* p = player.get()) p->RefreshTextParams();
    Sound::PlaySe("se_treasure_get", 13);
    m->SavePlayerPrefs();
    eng::engine().world().destroy(gameObject());
}

}  // namespace game
