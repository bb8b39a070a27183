// The save data: every field that outlives a session, written to the settings store at fixed
// moments, and the progress records that decide when a stage is cleared and its chest shown.
#include <charconv>
#include <string>
#include <vector>

#include "game/audio/Sound.h"
#include "game/combat/Player.h"
#include "game/hub/MainMgr.h"
#include "game/ui/White.h"
#include "game/world/Stage.h"
#include "game/world/StairUp.h"
#include "game/world/Treasure.h"
#include "platform/app/Engine.h"
#include "platform/content/WholeNumber.h"

namespace game {

namespace {

// Key names with an index, made once: a save writes 2,010 keys and should not format them.
struct IndexedKeys {
    std::vector<std::string> names;
    IndexedKeys(const char* prefix, int count) {
        names.reserve(count);
        for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
    }
    const std::string& operator[](int i) const { return names[i]; }
};

const IndexedKeys& keysIsClear(int n) {
    static const IndexedKeys k("is_clear_", n);
    return k;
}
const IndexedKeys& keysIsTreasure(int n) {
    static const IndexedKeys k("is_treasure_", n);
    return k;
}
const IndexedKeys& keysIsTreasureGet(int n) {
    static const IndexedKeys k("is_treasure_get_", n);
    return k;
}
const IndexedKeys& keysNumItem(int n) {
    static const IndexedKeys k("num_item_", n);
    return k;
}
const IndexedKeys& keysFlag(int n) {
    static const IndexedKeys k("flag_", n);
    return k;
}

// The key of index i: from the table when it covers i, else formatted.
std::string keyOf(const IndexedKeys& table, const char* prefix, int i) {
    if (i < static_cast<int>(table.names.size())) return table[i];
    return prefix + std::to_string(i);
}

bool parseInt64Text(const std::string& s, int64_t& out) { return eng::parseWholeNumber(s, out); }

struct Int64Key {
    const char* key;
    int64_t def;
    int64_t Player::*field;
};

// The nineteen player values in the order they are read and written.
const Int64Key kPlayerKeys[] = {
    {"player_level", 1, &Player::level},
    {"player_gold", 0, &Player::gold},
    {"player_exp", 10, &Player::exp},
    {"player_hp", 10, &Player::hp},
    {"player_hp_max", 10, &Player::hp_max},
    {"player_str", 5, &Player::str},
    {"player_def", 5, &Player::def},
    {"player_speed", 5, &Player::speed},
    {"player_luck", 5, &Player::luck},
    {"player_hp_price", 100, &Player::hp_price},
    {"player_str_price", 100, &Player::str_price},
    {"player_def_price", 100, &Player::def_price},
    {"player_speed_price", 100, &Player::speed_price},
    {"player_luck_price", 100, &Player::luck_price},
    {"player_hp_up", 10, &Player::hp_up},
    {"player_str_up", 1, &Player::str_up},
    {"player_def_up", 1, &Player::def_up},
    {"player_speed_up", 1, &Player::speed_up},
    {"player_luck_up", 1, &Player::luck_up},
};

}  // namespace

int64_t MainMgr::loadInt64(const std::string& key, int64_t def) {
    auto& eng = eng::engine();
    const std::string text = eng.store().getString(key, std::to_string(def));
    int64_t v = def;
    if (!parseInt64Text(text, v)) {
        // Only this game writes these keys; a damaged value costs that value, not the save.
        eng.resources().reportOnce("save data", "\"" + key + "\" holds \"" + text +
                                                    "\", not a number; using " + std::to_string(def));
        return def;
    }
    return v;
}

void MainMgr::LoadPlayerPrefs() {
    auto& store = eng::engine().store();
    settingSound = store.getInt("settingSound", 10);
    isMoveFade = store.getInt("is_move_fade", 0) == 1;
    isFlash = store.getInt("is_flash", 0) == 1;
    is_deadProcess = store.getInt("is_deadProcess", 0);
    stage_id = store.getInt("stage_id", 0);
    stage_code = store.getString("stage_code", stage_code_init);

    Player* p = playerNow();
    for (const Int64Key& k : kPlayerKeys) {
        const int64_t v = loadInt64(k.key, k.def);
        if (p) p->*k.field = v;
    }

    is_clear.resize(stage_id_max > 0 ? stage_id_max : 0);
    is_treasure.resize(is_clear.size());
    is_treasure_get.resize(is_clear.size());
    const auto& kc = keysIsClear(stage_id_max);
    const auto& kt = keysIsTreasure(stage_id_max);
    const auto& kg = keysIsTreasureGet(stage_id_max);
    for (int i = 0; i < stage_id_max; ++i) {
        is_clear[i] = store.getInt(keyOf(kc, "is_clear_", i), 0);
        is_treasure[i] = store.getInt(keyOf(kt, "is_treasure_", i), 0);
        is_treasure_get[i] = store.getInt(keyOf(kg, "is_treasure_get_", i), 0);
    }
    num_item.resize(num_item_max > 0 ? num_item_max : 0);
    const auto& ki = keysNumItem(num_item_max);
    for (int i = 0; i < num_item_max; ++i) num_item[i] = store.getInt(keyOf(ki, "num_item_", i), 0);
    flag.resize(flag_max > 0 ? flag_max : 0);
    const auto& kf = keysFlag(flag_max);
    for (int i = 0; i < flag_max; ++i) flag[i] = store.getInt(keyOf(kf, "flag_", i), 0);

    targetTicks = loadInt64("target_ticks", eng::engine().clock().wallTicks());
}

void MainMgr::SavePlayerPrefs() {
    // Sky stages are played on borrowed time: leaving the game there resumes before them.
    if (stage_code.find("Sky") != std::string::npos) return;
    auto& store = eng::engine().store();
    store.setInt("settingSound", settingSound);
    store.setInt("is_move_fade", isMoveFade ? 1 : 0);
    store.setInt("is_flash", isFlash ? 1 : 0);
    store.setInt("is_deadProcess", is_deadProcess);
    store.setInt("stage_id", stage_id);
    store.setString("stage_code", stage_code);

    // Without a player in the scene its keys keep what the store holds.
    if (Player* p = playerNow())
        for (const Int64Key& k : kPlayerKeys) store.setString(k.key, std::to_string(p->*k.field));

    const auto& kc = keysIsClear(stage_id_max);
    const auto& kt = keysIsTreasure(stage_id_max);
    const auto& kg = keysIsTreasureGet(stage_id_max);
    for (int i = 0; i < stage_id_max && i < static_cast<int>(is_clear.size()); ++i) {
        store.setInt(keyOf(kc, "is_clear_", i), is_clear[i]);
        store.setInt(keyOf(kt, "is_treasure_", i), is_treasure[i]);
        store.setInt(keyOf(kg, "is_treasure_get_", i), is_treasure_get[i]);
    }
    const auto& ki = keysNumItem(num_item_max);
    for (int i = 0; i < num_item_max && i < static_cast<int>(num_item.size()); ++i)
        store.setInt(keyOf(ki, "num_item_", i), num_item[i]);
    const auto& kf = keysFlag(flag_max);
    for (int i = 0; i < flag_max && i < static_cast<int>(flag.size()); ++i)
        store.setInt(keyOf(kf, "flag_", i), flag[i]);
    store.setString("target_ticks", std::to_string(targetTicks));
    store.flush();
}

void MainMgr::InitParamsPlayerDead() {
    for (int i = 0; i < stage_id_max && i < static_cast<int>(is_clear.size()); ++i) is_clear[i] = 0;
    is_deadProcess = 0;
    if (Player* p = playerNow()) p->hp = p->hp_max;
    stage_id = 0;
    stage_code = stage_code_init;
}

void MainMgr::DelClearCnt(int cnt) {
    clear_cnt -= cnt;
    if (clear_cnt > 0) return;
    if (stage_id < 0 || stage_id >= static_cast<int>(is_clear.size())) return;
    if (is_clear[stage_id] != 0) return;
    is_clear[stage_id] = 1;
    // Without the flash in the scene play stays live rather than wait for an end that never comes.
    if (White* w = isFlash ? carried<White>(white) : nullptr) {
        isActive = false;
        w->SetFlash(5);
    }
    if (StairUp* s = stairUp.get()) s->ShowStairUp();
    Sound::PlaySe("se_clear", 4);
    SavePlayerPrefs();
}

void MainMgr::AddTreasureStr(const std::string& s) {
    if (stage_id < 0 || stage_id >= static_cast<int>(is_treasure.size())) return;
    const int id = stage ? stage->have_item_id : 0;
    const bool held = id >= 1 && id < static_cast<int>(num_item.size()) && num_item[id] >= 1;
    const bool accepted = (is_treasure[stage_id] == 0 && id == 0) || held;
    if (!accepted) return;
    treasure_str += s;
    const std::string code = stage ? stage->treasure_str : "AAAAA";
    if (treasure_str.find(code) != std::string::npos && is_treasure[stage_id] == 0) {
        Sound::PlaySe("se_treasure", 12);
        is_treasure[stage_id] = 1;
        if (eng::Object* t = treasure.get())
            if (Treasure* chest = t->get<Treasure>()) chest->ShowTreasure();
        SavePlayerPrefs();
    }
}

}  // namespace game
