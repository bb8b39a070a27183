#pragma once
// The item icon of the right panel's item view: shows the picture of the item just taken or
// selected.
#include <array>
#include <string>

#include "game/data/Items.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;

class HeadRightItemDisp : public eng::Behaviour {
public:
    // Picture resource paths ("Sprites/Item/Item000"), one per item id; "" draws nothing.
    std::array<std::string, item::Count> SprItem;

    static void describe(eng::Describe<HeadRightItemDisp>& d);

    // An id outside the table leaves the picture as it is.
    void SetSprite(int item_id);

    // The item view of the right panel for an item taken from a stage: its name without a
    // count, the given message and its picture on the scene's icon. Returns the icon, or null
    // when the scene has none.
    static HeadRightItemDisp* ShowTaken(Hub& m, int item_id, const std::string& message);
};

}  // namespace game
