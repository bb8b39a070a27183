#pragma once
// One cell of the item menu: shown when the player holds its item, and a tap selects it.
// The cell is decided once, when the menu screen is made.
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class MainMgr;

class MItemItem : public eng::Behaviour {
public:
    static void describe(eng::Describe<MItemItem>& d);

    int item_id = 1;

    void start() override;
    void onTap() override;

private:
    eng::Ref<MainMgr> mainMgr;
    // The count held; 0 for an id outside the table.
    int held() const;
};

}  // namespace game
