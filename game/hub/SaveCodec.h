#pragma once
// The save layout: under which settings-store key each saved value of the hub and the player
// lives, and what a missing or damaged value reads as. The hub decides when to save; this
// class only turns its fields into keys and back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Store;
}

namespace game {

class MainMgr;
class Player;

class SaveCodec {
public:
    // Told of each saved value that is not a number, with the default used instead.
    using Report = std::function<void(const std::string& message)>;

    SaveCodec();

    // The keys saved as text (numbers too long for the store's integers, and the stage code).
    static std::vector<std::string> TextKeys();

    // Every saved field of the hub and, when there is one, of the player. A value the store
    // lacks takes its default (the clock's target: `now`).
    void Read(const eng::Store& store, MainMgr& hub, Player* player, int64_t now, const Report& report) const;
    // The same fields written back; without a player its keys keep what the store holds.
    // Only values that changed since this codec's last write to the same store are set again,
    // unless the store changed in between (then every one is).
    void Write(eng::Store& store, const MainMgr& hub, const Player* player) const;

private:
    // Key names made once: a save writes 2,010 keys and should not format them.
    struct IndexedKeys {
        std::string prefix;
        std::vector<std::string> names;
        IndexedKeys(const char* prefix, int count);
    };
    IndexedKeys isClear_, isTreasure_, isTreasureGet_, numItem_, flag_;
    std::vector<std::string> playerKeys_;

    // What the last write left in the store: its revision right after, the shape of what was
    // written (with or without a player, how many of each record) and the values in order.
    struct Written {
        uint64_t revision = 0;
        std::vector<size_t> shape;
        std::vector<int64_t> values;
        std::string stageCode;
    };
    mutable Written last_;
    static std::string keyOf(const IndexedKeys& table, int i);
};

}  // namespace game
