/*
 * Picks one line per tap: the tower news while flag 6 is unset, otherwise the first standing offer
 * from a table, otherwise a greeting. Both languages are written to the message fields and Speak
 * shows the right one.
 */
#include "game/world/PartsMimi.h"

#include "game/progress/Hub.h"
#include "game/world/StageRules.h"

namespace game {

TT_BEHAVIOUR_DERIVED(PartsMimi, Parts);

namespace {

// An offer stands while the place that needs the gear has been met (`seen`) and the gear is
// not held; making it sets the flag that brings the gear within reach.
struct Offer {
    int seen;
    int item;
    int gives;
    const char* en;
    const char* ja;
};

// Order matters, because the first standing offer wins. With flag 8 set and no item 41 held, flag
// 35 is set and the water suit line is said; that repeats on later taps, ahead of the rows below,
// until item 41 is held.
constexpr Offer kOffers[] = {
    {8, 41, 35, "Water suit? I have. It will be presented to you because it does not already used.",
     "ウォータースーツ？持っているよ。もう使わないからあげるのニャ"},
    {11, 42, 36, "Iron shoes? I have. It will be presented to you because it does not already used.",
     "鉄のくつ？持っているよ。もう使わないからあげるのニャ"},
    {18, 43, 37, "Heat pad? I have. It will be presented to you because it does not already used.",
     "カイロ？持っているよ。もう使わないからあげるのニャ"},
    {20, 45, 38, "Oxygen cylinder? I have. It will be presented to you because it does not already used.",
     "ボンベ？持っているよ。もう使わないからあげるのニャ"},
    {40, 46, 39, "Space suit? I have. It will be presented to you because it does not already used.",
     "宇宙服？持っているよ。もう使わないからあげるのニャ"},
    {26, 47, 27, "Rubber boots does not have. I'm sure there is in the water.",
     "ゴム製長靴？そんなダサいものもっていないわよ。みずのなかにあるカステラのとうにでもいけば落ちてるんじゃない？"},
};

constexpr int kToldOfTower = 6;

}  // namespace

void PartsMimi::onTap() {
    if (!TapAllowed()) return;
    Hub* m = mainMgr.get();
    // The greeting is a default that remains when no branch below replaces it.
    message = "I am Mimi.";
    messageJ = "どうもこんにちは。アッキーーーーニャですニャ。";
    // News of the tower takes a whole tap, so offers can start with the next one.
    if (FlagValue(m, kToldOfTower) == 0) {
        SetFlag(m, kToldOfTower, 1);
        message = "Tower appeared to the west of this house.";
        messageJ = "この家の西に急に塔が出来たの。そこにあなたが探している猫がいるかもしれないのニャ";
    } else {
        for (const Offer& o : kOffers) {
            if (!FlagSet(m, o.seen) || ItemCount(m, o.item) != 0) continue;
            SetFlag(m, o.gives, 1);
            message = o.en;
            messageJ = o.ja;
            break;
        }
    }
    Speak();
}

}  // namespace game
