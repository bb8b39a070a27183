/*
 * Gives talking objects their shared life cycle: awake picks the language, records how the object
 * looks and applies its conditions, and onTap chooses a line, pays out the clear amount and code
 * piece, and sets flags. Derived classes that replace onTap start from TapAllowed and finish
 * through Speak or ShowPanel. ExecDead only arms a countdown, which fixedUpdate then plays out.
 */
#include "game/world/Parts.h"

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/progress/Hub.h"
#include "game/world/StageRules.h"
#include "platform/app/Engine.h"

namespace game {

TT_BEHAVIOUR(Parts);

void Parts::describe(eng::Describe<Parts>& d) {
    d.field("conditions", &Parts::conditions)
        .field("code", &Parts::code)
        .field("name", &Parts::name)
        .field("nameJ", &Parts::nameJ)
        .field("message", &Parts::message)
        .field("messageJ", &Parts::messageJ)
        .field("num_flag", &Parts::num_flag)
        .field("num_flag2", &Parts::num_flag2)
        .field("num_talk_change", &Parts::num_talk_change)
        .field("message2", &Parts::message2)
        .field("message2J", &Parts::message2J)
        .field("z", &Parts::z)
        .field("flipX", &Parts::flipX)
        .field("flipY", &Parts::flipY)
        .field("isAnimator", &Parts::isAnimator)
        .field("clear_cnt", &Parts::clear_cnt)
        .field("treasure_str", &Parts::treasure_str)
        .field("clear_cnt2", &Parts::clear_cnt2)
        .field("treasure_str2", &Parts::treasure_str2)
        .field("isClick", &Parts::isClick)
        .field("isDead", &Parts::isDead)
        .field("position_org", &Parts::position_org)
        .field("timer", &Parts::timer)
        .field("mainMgr", &Parts::mainMgr)
        .field("player", &Parts::player);
}

void Parts::awake() {
    FindHubAndPlayer(mainMgr, player);
    eng::Object* o = gameObject();
    position_org = o->position;
    // Overwrites the plain fields once, so later code can read name, message and message2 without
    // asking for the language.
    if (DisplayJapanese()) {
        name = nameJ;
        message = messageJ;
        message2 = message2J;
    }
    // Rotation, flips and animator state are kept for onTap, which passes them on so that the
    // panel copy matches the object.
    z = o->rotation;
    if (o->sprite) {
        flipX = o->sprite->flipX;
        flipY = o->sprite->flipY;
    }
    if (!o->anim) isAnimator = false;
    if (!ShownByConditions(conditions, mainMgr.get())) eng::engine().world().destroy(o);
}

// Destroying the object in awake does not end a derived awake, so that code asks here before going
// on.
bool Parts::Gone() const {
    return gameObject()->removed();
}

bool Parts::TapAllowed() const {
    return isClick && PlayIsLive(mainMgr.get(), player.get());
}

void Parts::ShowPanel() {
    if (Hub* m = mainMgr.get()) m->ShowHeadRightParts(code, name, message, CopyLook{});
}

void Parts::Speak() {
    // Derived taps fill both message fields anew, so the language has to be chosen again here.
    if (DisplayJapanese()) message = messageJ;
    ShowPanel();
    Sound::PlaySe("se_cat", 12);
}

void Parts::CountSolved(int cnt, const std::string& piece) {
    Hub* m = mainMgr.get();
    if (!m) return;
    if (cnt > 0) m->DelClearCnt(cnt);
    if (!piece.empty()) m->AddTreasureStr(piece);
}

void Parts::onTap() {
    if (!TapAllowed()) return;
    Hub* m = mainMgr.get();
    // The first flag_message or flag_on condition that holds ends the search; flag 0 counts as
    // holding. Other kinds are passed over.
    for (const Condition& c : conditions) {
        const bool holds = c.flag == 0 || FlagSet(m, c.flag);
        if (!holds) continue;
        if (c.kind == "flag_message")
            message = DisplayJapanese() ? c.messageJ : c.message;
        else if (c.kind != "flag_on")
            continue;
        if (c.flag_on >= 1) {
            SetFlag(m, c.flag_on, 1);
            m->SavePlayerPrefs();
        }
        break;
    }
    Sound::PlaySe("se_cat", 12);
    std::string text;
    int setFlag;
    // With num_talk_change at 2, taps one and two use the first set of message, reward and flag,
    // and the third tap onward uses the second set.
    if (num_talk_change >= 1) {
        --num_talk_change;
        CountSolved(clear_cnt, treasure_str);
        text = message;
        setFlag = num_flag;
    } else {
        CountSolved(clear_cnt2, treasure_str2);
        text = message2;
        setFlag = num_flag2;
    }
    m->ShowHeadRightParts(code, name, text, {z, flipX, flipY, isAnimator});
    // kNoFlag is the default and means there is no flag to set.
    if (setFlag < kNoFlag) {
        SetFlag(m, setFlag, 1);
        m->SavePlayerPrefs();
    }
}

void Parts::fixedUpdate() {
    eng::Object* o = gameObject();
    if (isDead) {
        if (timer == 0) o->position = position_org;
        // Visibility flips at 0, 3, 6 and so on; the step at 27 removes the object, 28 steps after
        // ExecDead.
        if (timer % 3 == 0 && o->sprite) o->sprite->enabled = !o->sprite->enabled;
        if (timer >= 27) eng::engine().world().destroy(o);
    }
    ++timer;
}

void Parts::ExecDead() {
    // The timer also runs while the object is alive, so the countdown must restart from zero.
    timer = 0;
    isDead = true;
}

void Parts::SetImitation() {
    isClick = false;
    clear_cnt = 0;
    treasure_str = "";
}

void Parts::SetFlipX(bool flag) {
    if (gameObject()->sprite) gameObject()->sprite->flipX = flag;
}

void Parts::SetFlipY(bool flag) {
    if (gameObject()->sprite) gameObject()->sprite->flipY = flag;
}

void Parts::DestroyAnimator() {
    if (gameObject()->anim) gameObject()->anim.reset();
}

}  // namespace game
