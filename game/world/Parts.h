#pragma once
// A talking object: a person, animal or thing that answers a tap with its name and a message
// in the right panel, and moves the story on (story flags, the clear count, the treasure
// code). The base of the pedestal, switch, vase, jail and the scripted characters.
#include <string>
#include <vector>

#include "game/combat/Position.h"
#include "game/world/Condition.h"
#include "platform/content/Registry.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Hub;
class Player;

class Parts : public eng::Behaviour {
public:
    static constexpr int kNoFlag = 9999999;

    std::vector<Condition> conditions;
    std::string code = "CharaCat01";
    std::string name = "chara";
    std::string nameJ = "キャラ";
    std::string message = "message";
    std::string messageJ = "メッセージ";
    int num_flag = kNoFlag;
    int num_flag2 = kNoFlag;
    int num_talk_change = kNoFlag;
    std::string message2;
    std::string message2J;

protected:
    float z = 0;
    bool flipX = false;
    bool flipY = false;
    bool isAnimator = true;

public:
    int clear_cnt = 0;
    std::string treasure_str;
    int clear_cnt2 = 0;
    std::string treasure_str2;
    bool isClick = true;
    bool isDead = false;

protected:
    Position3 position_org;
    int timer = 0;
    eng::Ref<Hub> mainMgr;
    eng::Ref<Player> player;

public:
    static void describe(eng::Describe<Parts>& d);

    void awake() override;
    void fixedUpdate() override;
    void onTap() override;

    void ExecDead();
    void SetImitation();
    void SetFlipX(bool flag);
    void SetFlipY(bool flag);
    void DestroyAnimator();

protected:
    // Taps count only on an object that answers, from a living player, while play is live.
    bool TapAllowed() const;
    // The right panel's view of this object as designed: upright, unflipped, animated.
    void ShowPanel();
    // Shows the line now in `message`/`messageJ` in the display language with the panel copy,
    // and the talking sound: the end of every tap of the scripted characters.
    void Speak();
    // Subtracts a solved object's clear amount and adds its code piece.
    void CountSolved(int cnt, const std::string& piece);
    // The object was removed at creation and takes no further part.
    bool Gone() const;
};

}  // namespace game
