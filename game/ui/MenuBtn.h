#pragma once
// A button of the menu bar: two pictures, lit while its menu is the current one. The lit
// button ignores taps; any other opens its menu through the hub.
#include <string>

#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;

class MenuBtn : public eng::Behaviour {
public:
    static void describe(eng::Describe<MenuBtn>& d);

    std::string SprUnselected;  // picture resource paths; "" shows nothing
    std::string SprSelected;
    bool isSelected = false;

    void awake() override;
    void onTap() override;

    void SpriteChange();
    void Selected(bool flag);

protected:
    eng::Ref<Hub> mainMgr;
    // What a tap on the unlit button does.
    virtual void Open(Hub&) {}
};

}  // namespace game
