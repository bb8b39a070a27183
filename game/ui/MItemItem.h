#pragma once
// One cell of the item menu: shown when the player holds its item, with the count at its
// corner (child "Count") when more than one is held; a tap selects it. The cell is decided
// once, when the menu screen is made.
#include <string>

#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;

class MItemItem : public eng::Behaviour {
public:
    static void describe(eng::Describe<MItemItem>& d);

    int item_id = 1;

    void start() override;
    void onTap() override;

    // What the corner of a cell holding `count` says: nothing for one or none; large stacks
    // are capped so the number stays readable in its small plate.
    static std::string CountText(int count);

private:
    eng::Ref<Hub> mainMgr;
    // The count held; 0 for an id outside the table.
    int held() const;
};

}  // namespace game
