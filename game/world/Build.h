#pragma once
// A building on a map: the first tap selects it (the selector goes to it and the right panel
// names it), the second enters its stage. The base of the airport, the rock and the rainbow
// building, which add a key to the entering tap.
#include <string>
#include <vector>

#include "game/world/Condition.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;
class Player;

class Build : public eng::Behaviour {
public:
    int id = 0;

protected:
    bool _isSelected = false;

public:
    std::string nextStage;
    std::string buildName;
    std::string buildNameJ;
    std::string buildMessage;
    std::string buildMessageJ;
    std::string buildMessage2;
    std::string buildMessage2J;
    std::vector<Condition> conditions;

protected:
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;

public:
    static void describe(eng::Describe<Build>& d);

    void start() override;
    void onTap() override;

    void UnSelected() { _isSelected = false; }
    bool isSelected() const { return _isSelected; }

protected:
    bool TapAllowed() const;
    // Marks the building as awaiting its entering tap and shows it in the display language.
    void Select();
    void Enter();
    // The keyed buildings enter only when selected and holding exactly one of their key item.
    void TapWithKey(int keyItem);
    // Without its key held a keyed building tells the player so (or keeps its secret) in
    // place of its second message.
    void SecondMessageWithoutKey(int keyItem, const char* en, const char* ja);
    // The building was removed by its conditions and takes no further part.
    bool Gone() const;
};

}  // namespace game
