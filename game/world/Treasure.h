#pragma once
// A treasure chest: a stage chest appears when the stage's treasure code is complete and is
// emptied once; a flag chest appears with its story flag and counts as emptied while its item
// is held.
#include <string>

#include "game/combat/Position.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;
class Player;
class HeadRightItemDisp;

class Treasure : public eng::Behaviour {
public:
    static constexpr int kStageChest = 99999;

    // Picture resource paths of the closed and the open chest.
    std::string SprTreasureClose;
    std::string SprTreasureOpen;
    int item_id = 999;
    int treasure_flag = kStageChest;

private:
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;
    eng::Ref<HeadRightItemDisp> headRightItemDisp;
    Position3 position_org;

public:
    static void describe(eng::Describe<Treasure>& d);

    void start() override;
    void onTap() override;

    // Looks again at the records after the treasure code completed.
    void ShowTreasure();

private:
    void SpriteChange();
    void GiveItem(Hub& m);
    void AlreadyTaken(Hub& m);
    void Hide();
    void ShowAt(const std::string& picture);
};

}  // namespace game
