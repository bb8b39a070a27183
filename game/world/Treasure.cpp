/*
 * Decides how a chest looks and what a tap on it does from the records in the hub's progress, not
 * from a state of its own. SpriteChange turns those records into open, closed or hidden. onTap
 * makes matching tests, and GiveItem updates the item count and then calls SpriteChange again.
 * treasure_flag picks the branch: kStageChest uses the chest marks of the current stage, a smaller
 * value uses a story flag and the item count.
 */
#include "game/world/Treasure.h"

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/data/Tool.h"
#include "game/progress/Hub.h"
#include "game/world/HeadRightItemDisp.h"
#include "game/world/StageRules.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(Treasure);

void Treasure::describe(eng::Describe<Treasure>& d) {
    d.field("SprTreasureClose", &Treasure::SprTreasureClose)
        .field("SprTreasureOpen", &Treasure::SprTreasureOpen)
        .field("item_id", &Treasure::item_id)
        .field("treasure_flag", &Treasure::treasure_flag)
        .field("mainMgr", &Treasure::mainMgr)
        .field("player", &Treasure::player)
        .field("headRightItemDisp", &Treasure::headRightItemDisp)
        .field("position_org", &Treasure::position_org);
}

void Treasure::start() {
    FindHubAndPlayer(mainMgr, player);
    // Must come before SpriteChange, which may hide the chest and overwrite its position.
    position_org = gameObject()->position;
    SpriteChange();
}

void Treasure::ShowTreasure() {
    // Before its first frame the chest has not yet remembered where it stands; that first
    // frame reads the records itself.
    if (!started()) return;
    SpriteChange();
}

void Treasure::Hide() {
    // x and z are overwritten too, so ShowAt needs position_org to put the chest back.
    gameObject()->position = eng::Vec3{0, kHiddenHeight, 0};
}

void Treasure::ShowAt(const std::string& picture) {
    ShowPicture(gameObject(), picture);
    gameObject()->position = position_org;
}

void Treasure::SpriteChange() {
    Hub* m = mainMgr.get();
    if (!m) return;
    if (treasure_flag == kStageChest) {
        const Progress& p = m->progress();
        if (p.chestTaken(p.stage_id) == 1)
            ShowAt(SprTreasureOpen);
        else if (p.chestShown(p.stage_id) == 1)
            ShowAt(SprTreasureClose);
        else
            Hide();
    } else if (treasure_flag > kStageChest || !FlagSet(m, treasure_flag)) {
        Hide();
    } else {
        // A flag chest has no mark of its own: a count of 0 shows it closed, 1 or more open. An id
        // outside the table counts as 0.
        const int n = ItemCount(m, item_id);
        if (n >= 1)
            ShowAt(SprTreasureOpen);
        else if (n == 0)
            ShowAt(SprTreasureClose);
        else
            Hide();
    }
}

void Treasure::onTap() {
    Hub* m = mainMgr.get();
    // Also false for a null hub, so m can be dereferenced below.
    if (!PlayIsLive(m, player.get())) return;
    if (treasure_flag == kStageChest) {
        Progress& p = m->progress();
        if (p.chestTaken(p.stage_id) == 1) {
            AlreadyTaken(*m);
            return;
        }
        if (p.chestShown(p.stage_id) != 1) return;
        // Marked before GiveItem, whose SpriteChange reads this mark to show the open picture.
        p.setChestTaken(p.stage_id, 1);
        GiveItem(*m);
        return;
    }
    if (treasure_flag > kStageChest || !FlagSet(m, treasure_flag)) return;
    const int n = ItemCount(m, item_id);
    if (n >= 1)
        AlreadyTaken(*m);
    else if (n == 0)
        GiveItem(*m);
}

void Treasure::GiveItem(Hub& m) {
    if (ValidItemId(&m, item_id)) {
        const int count = m.progress().item(item_id) + 1;
        m.progress().setItem(item_id, count);
        headRightItemDisp = HeadRightItemDisp::ShowTaken(m, item_id, Tool::GetItemMessage(item_id, count, true));
        m.SavePlayerPrefs();
    }
    if (Player* p = player.get()) p->RefreshTextParams();
    SpriteChange();
    Sound::PlaySe("se_treasure_get", 13);
    // Also reached when the item id is invalid, so a stage chest's taken mark is still saved.
    m.SavePlayerPrefs();
}

void Treasure::AlreadyTaken(Hub& m) {
    Sound::PlaySe("se_cat", 12);
    // A chest that holds no real item has no name or picture to show.
    if (!ValidItemId(&m, item_id)) return;
    const char* text = DisplayJapanese() ? "既に取得済みです。" : "Already been acquired.";
    headRightItemDisp = HeadRightItemDisp::ShowTaken(m, item_id, text);
}

}  // namespace game
