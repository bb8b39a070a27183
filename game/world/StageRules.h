#pragma once
// The small rules every stage object applies the same way: whether play is live for it, and
// reads and writes of item counts and story flags that never leave their tables, whatever id
// a template carries.
#include <array>
#include <string>
#include <vector>

#include "game/combat/Player.h"
#include "game/combat/Position.h"
#include "game/progress/Hub.h"
#include "game/world/Condition.h"
#include "platform/app/Engine.h"

namespace game {

// The height at which objects that wait stand out of sight and out of reach of taps.
constexpr float kHiddenHeight = 999.0f;

inline bool ValidItemId(const Hub* m, int id) {
    return m && m->progress().validItem(id);
}

// The count held of an item; 0 for an id outside the table.
inline int ItemCount(const Hub* m, int id) {
    return m ? m->progress().item(id) : 0;
}

inline int FlagValue(const Hub* m, int f) {
    return m ? m->progress().flagValue(f) : 0;
}

inline bool FlagSet(const Hub* m, int f) {
    return FlagValue(m, f) >= 1;
}

// A flag outside the table is a template error and sets nothing.
inline void SetFlag(Hub* m, int f, int value) {
    if (m) m->progress().setFlag(f, value);
}

// Taps and appearances wait while the player is dead or play is not live (a move, a flash,
// an open menu).
inline bool PlayIsLive(const Hub* m, const Player* p) {
    return m && m->isActive && !(p && p->isDead);
}

// Every stage object keeps the hub and the player, looked up once.
inline void FindHubAndPlayer(eng::Ref<Hub>& mainMgr, eng::Ref<Player>& player) {
    auto& world = eng::engine().world();
    mainMgr = world.findOfType<Hub>();
    player = world.findOfType<Player>();
}

// An object that waits for its moment remembers where it was designed to stand and goes up
// to the hidden height, keeping its horizontal position and depth.
inline void WaitOutOfSight(eng::Object* o, Position3& position_org) {
    position_org = o->position;
    o->position.y = kHiddenHeight;
}

// An object shown only under story conditions: true when one of its "flag_show" entries names
// a flag that is not set, and the object is to be removed.
inline bool ShownByConditions(const std::vector<Condition>& conditions, const Hub* m) {
    for (const Condition& c : conditions)
        if (c.kind == "flag_show" && FlagValue(m, c.flag) <= 0) return false;
    return true;
}

inline bool DisplayJapanese() {
    return eng::engine().device().isJapanese();
}

// Shows a picture resource on the object's sprite, giving it one if it has none.
inline void ShowPicture(eng::Object* o, const std::string& image) {
    if (!o) return;
    if (!o->sprite) o->sprite = std::make_unique<eng::Sprite>();
    o->sprite->image = image;
}

// The two pictures of an object that is either whole or solved (empty or filled, off or on,
// whole or broken), written in templates as picture resource paths.
using TwoPictures = std::array<std::string, 2>;

// Shows Spr[id]; an id other than 0 or 1 leaves the picture as it is.
inline void ShowTwoPictures(eng::Object* o, const TwoPictures& spr, int id) {
    if (id == 0 || id == 1) ShowPicture(o, spr[static_cast<size_t>(id)]);
}

}  // namespace game
