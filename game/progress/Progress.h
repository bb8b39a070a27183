#pragma once
// The state of play that outlives a stage and a scene: the settings kept with the game, the
// current stage, the player's statistics and the shop's growth, the per-stage records, item
// counts and story flags, and the idle clock's target. The session owns the one instance; the
// hub and the player show it under their own names, and every other class reads and writes
// it here. It is also the only code that knows the store's game keys: one list of keys, read
// and written in one order, serves the save and the developer's progress text alike.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Flags.h"
#include "game/data/Items.h"
#include "game/data/Records.h"

namespace eng {
class Store;
}

namespace game {

// What the player carries from stage to stage: the statistics, and the shop's prices and
// per-level increments. Member values are a new game's.
struct PlayerStats {
    int64_t level = 1;
    int64_t gold = 0;
    int64_t exp = 10;  // experience still needed for the next level; counts down
    int64_t hp = 10;
    int64_t hp_max = 10;
    int64_t str = 5;
    int64_t def = 5;
    int64_t speed = 5;
    int64_t luck = 5;
    int64_t hp_price = 100;
    int64_t str_price = 100;
    int64_t def_price = 100;
    int64_t speed_price = 100;
    int64_t luck_price = 100;
    int64_t hp_up = 10;
    int64_t str_up = 1;
    int64_t def_up = 1;
    int64_t speed_up = 1;
    int64_t luck_up = 1;

    struct Stat {
        const char* name;  // the field's name; it is saved under "player_" + name
        int64_t PlayerStats::*field;
        int64_t initial;  // a new game's value, and the save's default
    };
    static constexpr int kCount = 19;
    static constexpr size_t kStatistics = 14;  // level to luck_price
    // The nineteen values in the order they are saved and laid out in the progress text.
    static const std::array<Stat, kCount>& Table();
};

class Progress {
public:
    // Told of each saved value that is not a number, with the default used instead.
    using Report = std::function<void(const std::string& message)>;

    Progress();

    // The running game's progress (its session's). Without an engine, one kept for the program.
    static Progress& Current();

    // ---- kept with the game -----------------------------------------------------------------
    int settingSound = 1;  // master volume step 0 to 10
    bool isMoveFade = true;
    bool isFlash = true;
    int is_deadProcess = 0;  // 1 while a death is neither continued nor sent home
    int stage_id = 0;
    std::string stage_code = kHomeStage;
    PlayerStats stats;
    // Per stage id: cleared, chest revealed, chest emptied.
    std::vector<int> is_clear, is_treasure, is_treasure_get;
    std::vector<int> num_item;  // count held of each item id
    std::vector<int> flag;      // story flags; set when at least 1
    int64_t targetTicks = 0;    // wall-clock tick of the next idle step
    // How many entries a load fills and a save writes; the driver may change them.
    int stage_id_max = kStageRecords;
    int num_item_max = kItemRecords;
    int flag_max = kFlagRecords;

    // ---- items, flags and stage records by name ---------------------------------------------
    // An id outside its record reads as 0 and is not written.
    bool validItem(int id) const { return id < num_item_max && id < static_cast<int>(num_item.size()) && id >= 0; }
    int item(int id) const { return validItem(id) ? num_item[id] : 0; }
    void setItem(int id, int count) {
        if (validItem(id)) num_item[id] = count;
    }
    bool validFlag(int f) const { return f >= 0 && f < static_cast<int>(flag.size()); }
    int flagValue(int f) const { return at(flag, f); }
    bool flagSet(int f) const { return flagValue(f) >= 1; }
    void setFlag(int f, int value) { put(flag, f, value); }
    // The stage records as stored (1 once cleared, revealed, emptied); 0 outside the record.
    int stageCleared(int stage) const { return at(is_clear, stage); }
    int chestShown(int stage) const { return at(is_treasure, stage); }
    int chestTaken(int stage) const { return at(is_treasure_get, stage); }
    void setChestTaken(int stage, int v) { put(is_treasure_get, stage, v); }
    // Every cat amulet held exactly once: what opens the second true ending.
    bool amuletsComplete() const;
    // A sky stage: played on borrowed time, never saved.
    bool inSky() const { return stage_code.find("Sky") != std::string::npos; }

    // ---- the main scene's life --------------------------------------------------------------
    // Everything but the statistics back to what a hub has before it loads the save.
    void ResetHub();
    // The statistics back to a new game's, as a player has before the save is loaded.
    void ResetStats() { stats = PlayerStats{}; }
    // A death not continued: every stage uncleared, full health, home. Nothing else changes.
    void SendHome();

    // ---- the store --------------------------------------------------------------------------
    // Every saved value from the store; a value the store lacks takes its default (the clock's
    // target: `now`), a damaged one its default with a word to `report`.
    void Load(const eng::Store& store, int64_t now, const Report& report);
    // Every saved value into the store, unflushed. A record the driver shortened writes the
    // entries it has. Only values that changed since this progress last wrote to the same store
    // are set again, unless the store changed in between (then every one is).
    void Write(eng::Store& store) const;
    // One save of the running game: written and flushed, unless in the sky or held.
    void Save();
    // Between these, saves wait: the one asked for is made at the release, once.
    void HoldSaves();
    void ReleaseSaves();

    // ---- the developer's progress text ------------------------------------------------------
    // The stage, the statistics and the records as "v:v:...:" in the save's order.
    std::string ExportText() const;
    // Takes a text in that layout whole, or nothing: false with the reason when a piece is
    // missing or not a number.
    bool ImportText(std::string_view text, std::string& refusal);
    // The developers' strong-statistics text: exactly the first kStatistics values of the
    // statistics (`level` to `luck_price`) in the export's order, none negative. True when it
    // was taken; anything else is left to the whole layout, which refuses it.
    bool ImportStatistics(std::string_view text);

    // The keys saved as text (numbers too long for the store's integers, and the stage code).
    static std::vector<std::string> TextKeys();

    // ---- the store seen from the scenes without a hub ---------------------------------------
    static int StoredVolume(const eng::Store& store);
    static int StoredFlag(const eng::Store& store, int f, int def);
    // Written and flushed at once: the ending that grants it leaves before any save.
    static void StoreFlag(eng::Store& store, int f, int value);
    // Every key gone, and the empty store written: a new game.
    static void Wipe(eng::Store& store);

private:
    int saveHolds_ = 0;
    bool savePending_ = false;

    // What the last write left in a store: its revision right after, how many of each record
    // were written and the values in order. A save sets 2,010 keys and only a few dozen have
    // changed since the one before. A copy of the progress has written nothing.
    struct LastWrite {
        uint64_t revision = 0;
        std::vector<size_t> shape;
        std::vector<int64_t> values;
        std::string stageCode;
        LastWrite() = default;
        LastWrite(const LastWrite&) {}
        LastWrite& operator=(const LastWrite&) {
            revision = 0;
            shape.clear();
            values.clear();
            stageCode.clear();
            return *this;
        }
    };
    mutable LastWrite last_;

    static int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : 0; }
    static void put(std::vector<int>& v, int i, int value) {
        if (i >= 0 && i < static_cast<int>(v.size())) v[i] = value;
    }
    bool recordsFit() const;
};

}  // namespace game
