/*
 * Moves the fields of the hub and the player to and from the settings store, under key names built
 * once in the constructor. Read fills the fields, sizing the records to the hub's maximums and
 * using a default where the store has no value. Write goes through the fields in a fixed order and
 * remembers what it wrote together with the store's revision, so that the next Write sets just the
 * values that differ. Neither of them flushes the store.
 */
#include "game/hub/SaveCodec.h"

#include <algorithm>

#include "game/combat/Player.h"
#include "game/data/Records.h"
#include "game/hub/MainMgr.h"
#include "platform/content/WholeNumber.h"
#include "platform/store/Store.h"

namespace game {

namespace {

// Only this game writes these keys; a damaged value costs that value, not the save.
int64_t loadInt64(const eng::Store& store, const std::string& key, int64_t def, const SaveCodec::Report& report) {
    // The default goes in as text, so an absent key parses back to it without a report; only text
    // that is present but not a number reaches the branch below.
    const std::string text = store.getString(key, std::to_string(def));
    int64_t v = def;
    if (!eng::parseWholeNumber(text, v)) {
        if (report) report("\"" + key + "\" holds \"" + text + "\", not a number; using " + std::to_string(def));
        return def;
    }
    return v;
}

}  // namespace

SaveCodec::IndexedKeys::IndexedKeys(const char* p, int count) : prefix(p) {
    names.reserve(count);
    for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
}

SaveCodec::SaveCodec()
    : isClear_("is_clear_", kStageRecords),
      isTreasure_("is_treasure_", kStageRecords),
      isTreasureGet_("is_treasure_get_", kStageRecords),
      numItem_("num_item_", kItemRecords),
      flag_("flag_", kFlagRecords) {
    // Kept in the order of Player::Stats(), because Read and Write pair playerKeys_[k] with
    // stats[k] by position.
    for (const Player::Stat& s : Player::Stats()) playerKeys_.push_back(std::string("player_") + s.name);
}

std::vector<std::string> SaveCodec::TextKeys() {
    std::vector<std::string> keys{"stage_code", "target_ticks"};
    for (const Player::Stat& s : Player::Stats()) keys.push_back(std::string("player_") + s.name);
    return keys;
}

// The key of index i: from the table when it covers i, else formatted. Records only grow past
// the table when the driver or a progress text resizes them.
std::string SaveCodec::keyOf(const IndexedKeys& table, int i) {
    if (i < static_cast<int>(table.names.size())) return table.names[i];
    return table.prefix + std::to_string(i);
}

void SaveCodec::Read(const eng::Store& store, MainMgr& m, Player* p, int64_t now, const Report& report) const {
    m.settingSound = store.getInt("settingSound", 10);
    m.isMoveFade = store.getInt("is_move_fade", 0) == 1;
    m.isFlash = store.getInt("is_flash", 0) == 1;
    m.is_deadProcess = store.getInt("is_deadProcess", 0);
    m.stage_id = store.getInt("stage_id", 0);
    m.stage_code = store.getString("stage_code", m.stage_code_init);

    const auto& stats = Player::Stats();
    for (size_t k = 0; k < stats.size(); ++k) {
        // Parsed even when there is no player, so a damaged statistic is still reported; the value
        // is then dropped.
        const int64_t v = loadInt64(store, playerKeys_[k], stats[k].initial, report);
        if (p) p->*stats[k].field = v;
    }

    // A negative maximum counts as 0, since resize would take it as a huge unsigned size. Entries
    // past the maximum are dropped and the loop overwrites the rest, so nothing of the old records
    // remains.
    const int stages = m.stage_id_max > 0 ? m.stage_id_max : 0;
    m.is_clear.resize(stages);
    m.is_treasure.resize(stages);
    m.is_treasure_get.resize(stages);
    for (int i = 0; i < stages; ++i) {
        m.is_clear[i] = store.getInt(keyOf(isClear_, i), 0);
        m.is_treasure[i] = store.getInt(keyOf(isTreasure_, i), 0);
        m.is_treasure_get[i] = store.getInt(keyOf(isTreasureGet_, i), 0);
    }
    m.num_item.resize(m.num_item_max > 0 ? m.num_item_max : 0);
    for (int i = 0; i < m.num_item_max; ++i) m.num_item[i] = store.getInt(keyOf(numItem_, i), 0);
    m.flag.resize(m.flag_max > 0 ? m.flag_max : 0);
    for (int i = 0; i < m.flag_max; ++i) m.flag[i] = store.getInt(keyOf(flag_, i), 0);

    m.targetTicks = loadInt64(store, "target_ticks", now, report);
}

void SaveCodec::Write(eng::Store& store, const MainMgr& m, const Player* p) const {
    // A record the driver shortened writes the entries it has.
    auto upTo = [](int max, const std::vector<int>& v) {
        // With a maximum of 5 and 3 entries the result is 3; with a maximum of -1 it is 0, so the
        // cast never sees a negative number.
        return static_cast<size_t>(std::max(0, std::min(max, static_cast<int>(v.size()))));
    };
    const size_t clears = upTo(m.stage_id_max, m.is_clear);
    // The shape fixes which field sits at which position of the value list. When a player is
    // present this time but was not last time, its statistics push the records back, so positions
    // no longer match and every value is set again.
    const std::vector<size_t> shape = {p ? size_t(1) : size_t(0),
                                       clears,
                                       std::min(clears, m.is_treasure.size()),
                                       std::min(clears, m.is_treasure_get.size()),
                                       upTo(m.num_item_max, m.num_item),
                                       upTo(m.flag_max, m.flag)};
    // A save sets 2,010 keys, and a few dozen of them have changed since the one before: the
    // rest need not be looked up again while nothing else has written to the store.
    const bool known = last_.revision != 0 && last_.revision == store.revision() && last_.shape == shape;
    std::vector<int64_t> values;
    values.reserve(known ? last_.values.size() : 2048);
    // Must run exactly once for each value, changed or not, because the length of the list so far
    // is the position looked up in the last write.
    auto changed = [&](int64_t v) {
        const size_t i = values.size();
        values.push_back(v);
        return !known || last_.values[i] != v;
    };
    auto putInt = [&](const std::string& key, int v) {
        if (changed(v)) store.setInt(key, v);
    };
    auto putText = [&](const std::string& key, int64_t v) {
        if (changed(v)) store.setString(key, std::to_string(v));
    };

    putInt("settingSound", m.settingSound);
    putInt("is_move_fade", m.isMoveFade ? 1 : 0);
    putInt("is_flash", m.isFlash ? 1 : 0);
    putInt("is_deadProcess", m.is_deadProcess);
    putInt("stage_id", m.stage_id);
    // The value list holds only integers, so the stage code is compared on its own.
    if (!known || last_.stageCode != m.stage_code) store.setString("stage_code", m.stage_code);

    if (p) {
        const auto& stats = Player::Stats();
        for (size_t k = 0; k < stats.size(); ++k) putText(playerKeys_[k], p->*stats[k].field);
    }
    // Key names are made only for the values that are set.
    auto putRecord = [&](const IndexedKeys& table, size_t i, int v) {
        if (changed(v)) store.setInt(keyOf(table, static_cast<int>(i)), v);
    };
    // The three stage records are interleaved row by row; a shorter treasure record drops out once
    // its entries are used up.
    for (size_t i = 0; i < clears; ++i) {
        putRecord(isClear_, i, m.is_clear[i]);
        if (i < shape[2]) putRecord(isTreasure_, i, m.is_treasure[i]);
        if (i < shape[3]) putRecord(isTreasureGet_, i, m.is_treasure_get[i]);
    }
    for (size_t i = 0; i < shape[4]; ++i) putRecord(numItem_, i, m.num_item[i]);
    for (size_t i = 0; i < shape[5]; ++i) putRecord(flag_, i, m.flag[i]);
    putText("target_ticks", m.targetTicks);

    // Read after the sets above, so that this write's own changes are not taken for foreign ones
    // next time.
    last_.revision = store.revision();
    last_.shape = shape;
    last_.values = std::move(values);
    last_.stageCode = m.stage_code;
}

}  // namespace game
