/*
 * Holds the saved state of a game and moves it between memory, the settings store and a progress
 * text. A single walk, walkSaved, hands over the saved values in a fixed order, and small visitor
 * structs decide what becomes of them: read from the store, written to it, measured, turned into
 * text or parsed from it. Save adds the rules of timing: it waits while saves are held and writes
 * nothing in sky stages. Write remembers what it last wrote, so that a later one sets just the
 * differences.
 */
#include "game/progress/Progress.h"

#include <algorithm>
#include <limits>

#include "platform/app/Engine.h"
#include "platform/content/WholeNumber.h"
#include "platform/store/Store.h"

namespace game {

namespace {

// Key names of an indexed record, made once: a save writes 2,010 keys and should not format
// them. Records only grow past the table when the driver or a progress text resizes them.
struct IndexedKeys {
    std::string prefix;
    std::vector<std::string> names;
    IndexedKeys(const char* p, int count) : prefix(p) {
        names.reserve(count);
        for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
    }
    // The key of index i, made in `scratch` only when the table does not cover i.
    const std::string& of(int i, std::string& scratch) const {
        // The returned reference may point into `scratch`, so in that case it holds only until the
        // next call with the same scratch.
        if (i >= 0 && i < static_cast<int>(names.size())) return names[i];
        return scratch = prefix + std::to_string(i);
    }
};

struct Keys {
    IndexedKeys isClear{"is_clear_", kStageRecords};
    IndexedKeys isTreasure{"is_treasure_", kStageRecords};
    IndexedKeys isTreasureGet{"is_treasure_get_", kStageRecords};
    IndexedKeys numItem{"num_item_", kItemRecords};
    IndexedKeys flag{"flag_", kFlagRecords};
    std::vector<std::string> stats;
    Keys() {
        for (const PlayerStats::Stat& s : PlayerStats::Table()) stats.push_back(std::string("player_") + s.name);
    }
};

const Keys& keys() {
    // Built on first use and then shared by every walk, so the table's names are formatted once
    // per run.
    static const Keys k;
    return k;
}

// One column of an indexed record: its keys and its values.
template <class Vec>
struct Column {
    const IndexedKeys& keys;
    Vec& values;
};

}  // namespace

// Every saved value in the save's order, handed to a visitor. `inText` marks the values the
// progress text carries (the stage, the statistics and the records, not the settings or the
// clock). The one place the layout is written down.
template <class V, class P>
void walkSaved(V& v, P& p) {
    // The order of these calls is itself a format: the progress text carries no names, and the
    // values of the last write are matched by position. Moving a value that goes into the text
    // makes existing texts land in the wrong fields, while the store, which goes by key, would
    // still read correctly.
    const Keys& k = keys();
    v.number("settingSound", p.settingSound, 10, false);
    v.onOff("is_move_fade", p.isMoveFade);
    v.onOff("is_flash", p.isFlash);
    v.number("is_deadProcess", p.is_deadProcess, 0, false);
    v.number("stage_id", p.stage_id, 0, true);
    v.text("stage_code", p.stage_code, kHomeStage);
    const auto& table = PlayerStats::Table();
    for (size_t i = 0; i < table.size(); ++i) v.wide(k.stats[i], p.stats.*table[i].field, table[i].initial, true);
    using Vec = std::conditional_t<std::is_const_v<P>, const std::vector<int>, std::vector<int>>;
    // Values go row by row: is_clear[0], is_treasure[0], is_treasure_get[0], then is_clear[1].
    // is_clear has to stay first, because the first column's length limits how many rows a save
    // writes.
    Column<Vec> stages[] = {
        {k.isClear, p.is_clear}, {k.isTreasure, p.is_treasure}, {k.isTreasureGet, p.is_treasure_get}};
    v.records(p.stage_id_max, stages);
    Column<Vec> items[] = {{k.numItem, p.num_item}};
    v.records(p.num_item_max, items);
    Column<Vec> flags[] = {{k.flag, p.flag}};
    v.records(p.flag_max, flags);
    v.clock("target_ticks", p.targetTicks);
}

namespace {

int nonNegative(int n) {
    return n > 0 ? n : 0;
}

struct StoreReader {
    const eng::Store& store;
    int64_t now;
    const Progress::Report& report;

    // Only this game writes these keys; a damaged value costs that value, not the save.
    int64_t wholeNumber(const std::string& key, int64_t def) const {
        const std::string text = store.getString(key, std::to_string(def));
        int64_t v = def;
        if (!eng::parseWholeNumber(text, v)) {
            if (report) report("\"" + key + "\" holds \"" + text + "\", not a number; using " + std::to_string(def));
            return def;
        }
        return v;
    }
    void number(const char* key, int& v, int def, bool) { v = store.getInt(key, def); }
    void onOff(const char* key, bool& v) { v = store.getInt(key, 0) == 1; }
    void text(const char* key, std::string& v, const char* def) { v = store.getString(key, def); }
    void wide(const std::string& key, int64_t& v, int64_t def, bool) { v = wholeNumber(key, def); }
    template <size_t N>
    void records(int count, Column<std::vector<int>> (&cols)[N]) {
        // The records take the size of the layout first, so entries beyond it are dropped and the
        // remaining ones are overwritten from the store, with 0 where the key is absent.
        const int n = nonNegative(count);
        for (auto& c : cols) c.values.resize(n);
        std::string scratch;
        for (int i = 0; i < n; ++i)
            for (auto& c : cols) c.values[i] = store.getInt(c.keys.of(i, scratch), 0);
    }
    void clock(const char* key, int64_t& v) { v = wholeNumber(key, now); }
};

// How far each record column goes in a save: the first column of a record decides, the others
// write what they have of it.
size_t writtenRows(int count, size_t size) {
    // A count of 300 with 200 entries gives 200 rows; a count of -1 gives 0.
    return static_cast<size_t>(std::max(0, std::min(count, static_cast<int>(size))));
}

// Collects how many rows each record column will write. Two writes with equal sizes put every
// value at the same position, which lets StoreWriter look up the last write by index without a
// bounds check.
struct ShapeOf {
    std::vector<size_t> sizes;

    void number(const char*, int, int, bool) {}
    void onOff(const char*, bool) {}
    void text(const char*, const std::string&, const char*) {}
    void wide(const std::string&, int64_t, int64_t, bool) {}
    template <size_t N>
    void records(int count, Column<const std::vector<int>> (&cols)[N]) {
        const size_t rows = writtenRows(count, cols[0].values.size());
        for (auto& c : cols) sizes.push_back(std::min(rows, c.values.size()));
    }
    void clock(const char*, int64_t) {}
};

// Sets the values that differ from `known` (the values of the last write, in order), or every
// value without it.
struct StoreWriter {
    eng::Store& store;
    const std::vector<int64_t>* known;
    const std::string* knownCode;
    std::vector<int64_t> values;

    // Has to be called once for each value, even an unchanged one, since the length of `values` is
    // the index into the last write. Skipping a call would compare all later values with their
    // neighbours.
    bool changed(int64_t v) {
        const size_t i = values.size();
        values.push_back(v);
        return !known || (*known)[i] != v;
    }
    void number(const char* key, int v, int, bool) {
        if (changed(v)) store.setInt(key, v);
    }
    void onOff(const char* key, bool v) {
        if (changed(v)) store.setInt(key, v ? 1 : 0);
    }
    void text(const char* key, const std::string& v, const char*) {
        if (!knownCode || *knownCode != v) store.setString(key, v);
    }
    void wide(const std::string& key, int64_t v, int64_t, bool) {
        if (changed(v)) store.setString(key, std::to_string(v));
    }
    template <size_t N>
    void records(int count, Column<const std::vector<int>> (&cols)[N]) {
        // A short column stops before `changed` is called, so it adds no entries past its end, in
        // step with the sizes ShapeOf counted.
        const size_t rows = writtenRows(count, cols[0].values.size());
        std::string scratch;
        for (size_t i = 0; i < rows; ++i)
            for (auto& c : cols)
                // Key names are made only for the values that are set.
                if (i < c.values.size() && changed(c.values[i]))
                    store.setInt(c.keys.of(static_cast<int>(i), scratch), c.values[i]);
    }
    void clock(const char* key, int64_t v) {
        if (changed(v)) store.setString(key, std::to_string(v));
    }
};

// Puts a colon after each value: stage 3 with code X1 gives "3:X1:" and the statistics follow. The
// last colon makes splitPieces yield one empty piece at the end, which ImportText tolerates.
struct TextWriter {
    bool withRecords;
    std::string out;

    template <class T>
    void put(const T& v) {
        if constexpr (std::is_same_v<T, std::string>)
            out += v;
        else
            out += std::to_string(v);
        out += ':';
    }
    void number(const char*, int v, int, bool inText) {
        if (inText) put(v);
    }
    void onOff(const char*, bool) {}
    void text(const char*, const std::string& v, const char*) { put(v); }
    void wide(const std::string&, int64_t v, int64_t, bool inText) {
        if (inText) put(v);
    }
    template <size_t N>
    void records(int count, Column<const std::vector<int>> (&cols)[N]) {
        // The indexing below is unchecked, so ExportText turns the records off when a column is
        // shorter than its count.
        if (!withRecords) return;
        for (int i = 0; i < count; ++i)
            for (auto& c : cols) put(c.values[i]);
    }
    void clock(const char*, int64_t) {}
};

// Gathers the keys of the values a save writes as text.
struct TextKeyList {
    std::vector<std::string> keys;

    void number(const char*, int, int, bool) {}
    void onOff(const char*, bool) {}
    void text(const char* key, const std::string&, const char*) { keys.push_back(key); }
    void wide(const std::string& key, int64_t, int64_t, bool) { keys.push_back(key); }
    template <size_t N>
    void records(int, Column<const std::vector<int>> (&)[N]) {}
    void clock(const char* key, int64_t) { keys.push_back(key); }
};

bool isSeparator(char ch) {
    return ch == ' ' || ch == ',' || ch == '.' || ch == ':' || ch == '\t';
}

// Empty pieces are kept, so positions stay fixed: "3::5" gives "3", "" and "5", and an empty text
// gives one empty piece. The views point into the text passed in, which must outlive them.
std::vector<std::string_view> splitPieces(std::string_view text) {
    std::vector<std::string_view> out;
    size_t begin = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || isSeparator(text[i])) {
            out.push_back(text.substr(begin, i - begin));
            begin = i + 1;
        }
    return out;
}

// Reads the pieces of a progress text onto a copy of the progress; stops at the first bad one.
struct TextReader {
    // ImportText checks the number of pieces first, so `k` stays within range for the whole walk,
    // which keeps counting even after a refusal.
    const std::vector<std::string_view>& pieces;
    size_t k = 0;
    std::string refusal;

    bool ok() const { return refusal.empty(); }
    void bad() { refusal = "piece " + std::to_string(k) + " is not an integer"; }
    void int32(int& v) {
        // Used only after a successful parse. A piece of 3000000000 parses as a 64-bit number but
        // is refused, because it does not fit an int.
        int64_t w;
        if (ok() && (!eng::parseWholeNumber(pieces[k], w) || w < std::numeric_limits<int>::min() ||
                     w > std::numeric_limits<int>::max()))
            bad();
        else if (ok())
            v = static_cast<int>(w);
        ++k;
    }
    void number(const char*, int& v, int, bool inText) {
        if (inText) int32(v);
    }
    void onOff(const char*, bool&) {}
    void text(const char*, std::string& v, const char*) {
        if (ok()) v = std::string(pieces[k]);
        ++k;
    }
    void wide(const std::string&, int64_t& v, int64_t, bool inText) {
        if (!inText) return;
        if (ok() && !eng::parseWholeNumber(pieces[k], v)) bad();
        ++k;
    }
    template <size_t N>
    void records(int count, Column<std::vector<int>> (&cols)[N]) {
        for (int i = 0; i < count; ++i)
            for (auto& c : cols) int32(c.values[i]);
    }
    void clock(const char*, int64_t&) {}
};

}  // namespace

const std::array<PlayerStats::Stat, PlayerStats::kCount>& PlayerStats::Table() {
    // A default-made object supplies the initial values, so they are written down only in the
    // class. The row order below is also the order in the progress text, and the first kStatistics
    // rows are the ones ImportStatistics fills.
    static const PlayerStats fresh;
    static const std::array<Stat, kCount> stats{{
        {"level", &PlayerStats::level, fresh.level},
        {"gold", &PlayerStats::gold, fresh.gold},
        {"exp", &PlayerStats::exp, fresh.exp},
        {"hp", &PlayerStats::hp, fresh.hp},
        {"hp_max", &PlayerStats::hp_max, fresh.hp_max},
        {"str", &PlayerStats::str, fresh.str},
        {"def", &PlayerStats::def, fresh.def},
        {"speed", &PlayerStats::speed, fresh.speed},
        {"luck", &PlayerStats::luck, fresh.luck},
        {"hp_price", &PlayerStats::hp_price, fresh.hp_price},
        {"str_price", &PlayerStats::str_price, fresh.str_price},
        {"def_price", &PlayerStats::def_price, fresh.def_price},
        {"speed_price", &PlayerStats::speed_price, fresh.speed_price},
        {"luck_price", &PlayerStats::luck_price, fresh.luck_price},
        {"hp_up", &PlayerStats::hp_up, fresh.hp_up},
        {"str_up", &PlayerStats::str_up, fresh.str_up},
        {"def_up", &PlayerStats::def_up, fresh.def_up},
        {"speed_up", &PlayerStats::speed_up, fresh.speed_up},
        {"luck_up", &PlayerStats::luck_up, fresh.luck_up},
    }};
    return stats;
}

Progress::Progress() {
    ResetHub();
}

// Resets memory only: the player's statistics, the held saves and the store are left alone. Counts
// and records are set together, so that recordsFit holds afterwards.
void Progress::ResetHub() {
    settingSound = 1;
    isMoveFade = isFlash = true;
    is_deadProcess = 0;
    stage_id = 0;
    stage_code = kHomeStage;
    stage_id_max = kStageRecords;
    num_item_max = kItemRecords;
    flag_max = kFlagRecords;
    is_clear.assign(kStageRecords, 0);
    is_treasure.assign(kStageRecords, 0);
    is_treasure_get.assign(kStageRecords, 0);
    num_item.assign(kItemRecords, 0);
    flag.assign(kFlagRecords, 0);
    targetTicks = 0;
}

// Cleared stages are forgotten, while treasures, items and flags stay. Nothing is saved here, so
// the change reaches the store with the next save.
void Progress::SendHome() {
    for (int i = 0; i < stage_id_max && i < static_cast<int>(is_clear.size()); ++i) is_clear[i] = 0;
    is_deadProcess = 0;
    stats.hp = stats.hp_max;
    stage_id = 0;
    stage_code = kHomeStage;
}

bool Progress::amuletsComplete() const {
    for (int id = item::FirstAmulet; id <= item::LastAmulet; ++id)
        if (item(id) != 1) return false;
    return true;
}

// The record counts are not stored themselves; they must be set before the call, because they
// decide how many keys are read.
void Progress::Load(const eng::Store& store, int64_t now, const Report& report) {
    StoreReader r{store, now, report};
    walkSaved(r, *this);
}

void Progress::Write(eng::Store& store) const {
    ShapeOf shape;
    walkSaved(shape, *this);
    // The values last written are still the store's while nothing else has set a key there.
    const bool same = last_.revision != 0 && last_.revision == store.revision() && last_.shape == shape.sizes;
    // These pointers reach into last_, which is therefore replaced only after the walk. Null
    // pointers make the writer set every value.
    StoreWriter w{store, same ? &last_.values : nullptr, same ? &last_.stageCode : nullptr, {}};
    w.values.reserve(same ? last_.values.size() : 2048);
    walkSaved(w, *this);
    // Taken after the sets, so that this write's own changes do not count as foreign ones next
    // time.
    last_.revision = store.revision();
    last_.shape = std::move(shape.sizes);
    last_.values = std::move(w.values);
    last_.stageCode = stage_code;
}

void Progress::Save() {
    // Tested before the sky check, so a held save is judged by the stage at release, not by the
    // one where it was asked for.
    if (saveHolds_ > 0) {
        savePending_ = true;
        return;
    }
    // Sky stages are played on borrowed time: leaving the game there resumes before them.
    if (inSky() || !eng::hasEngine()) return;
    auto& store = eng::engine().store();
    Write(store);
    store.flush();
}

void Progress::HoldSaves() {
    // Holds nest: after two holds and three calls to Save, the first release only counts down and
    // the second saves once.
    ++saveHolds_;
}

void Progress::ReleaseSaves() {
    // A release without a hold is ignored, so the count never drops below zero. The pending mark
    // is cleared along with the save, so a later hold without a Save call writes nothing on
    // release.
    if (saveHolds_ > 0 && --saveHolds_ == 0 && savePending_) {
        savePending_ = false;
        Save();
    }
}

bool Progress::recordsFit() const {
    const auto fits = [](const std::vector<int>& v, int n) { return v.size() >= static_cast<size_t>(nonNegative(n)); };
    return fits(is_clear, stage_id_max) && fits(is_treasure, stage_id_max) && fits(is_treasure_get, stage_id_max) &&
           fits(num_item, num_item_max) && fits(flag, flag_max);
}

std::string Progress::ExportText() const {
    TextWriter w{recordsFit(), {}};
    w.out.reserve(16 * (2 + PlayerStats::kCount + 3 * nonNegative(stage_id_max) + nonNegative(num_item_max) +
                        nonNegative(flag_max)));
    walkSaved(w, *this);
    return std::move(w.out);
}

bool Progress::ImportText(std::string_view text, std::string& refusal) {
    // TextReader assigns by index without checking, so short records are refused before anything
    // is parsed.
    if (!recordsFit()) {
        refusal = "the hub's records are smaller than the layout";
        return false;
    }
    const auto pieces = splitPieces(text);
    // The 2 covers stage_id and stage_code. Extra pieces are allowed, among them the empty one
    // after the last colon.
    const size_t needed = 2 + PlayerStats::kCount + 3 * static_cast<size_t>(nonNegative(stage_id_max)) +
                          nonNegative(num_item_max) + nonNegative(flag_max);
    if (pieces.size() < needed) {
        refusal = "has " + std::to_string(pieces.size()) + " pieces, the layout needs " + std::to_string(needed);
        return false;
    }
    // Onto a copy, so that a text that fails half-way leaves the game exactly as it was.
    Progress next = *this;
    TextReader r{pieces, 0, {}};
    walkSaved(r, next);
    if (!r.ok()) {
        refusal = r.refusal;
        return false;
    }
    next.saveHolds_ = saveHolds_;
    next.savePending_ = savePending_;
    *this = std::move(next);
    return true;
}

bool Progress::ImportStatistics(std::string_view text) {
    const auto pieces = splitPieces(text);
    // The count must match exactly, so here a trailing separator, which adds an empty piece, leads
    // to refusal.
    if (pieces.size() != PlayerStats::kStatistics) return false;
    // All numbers are parsed and checked before the first one is stored, so a refused text changes
    // nothing.
    std::array<int64_t, PlayerStats::kStatistics> values{};
    for (size_t i = 0; i < values.size(); ++i)
        if (!eng::parseWholeNumber(pieces[i], values[i]) || values[i] < 0) return false;
    const auto& table = PlayerStats::Table();
    for (size_t i = 0; i < values.size(); ++i) stats.*table[i].field = values[i];
    // Health is never above its maximum, whatever the text says.
    if (stats.hp > stats.hp_max) stats.hp = stats.hp_max;
    return true;
}

std::vector<std::string> Progress::TextKeys() {
    static const Progress fresh;
    TextKeyList list;
    walkSaved(list, fresh);
    return std::move(list.keys);
}

int Progress::StoredVolume(const eng::Store& store) {
    // The default of 10 repeats the one in walkSaved; change both together, or this and Load would
    // disagree when the key is absent.
    return store.getInt("settingSound", 10);
}

int Progress::StoredFlag(const eng::Store& store, int f, int def) {
    std::string scratch;
    return store.getInt(keys().flag.of(f, scratch), def);
}

// Changes the store alone; a Progress already in memory keeps its own value of the flag.
void Progress::StoreFlag(eng::Store& store, int f, int value) {
    std::string scratch;
    store.setInt(keys().flag.of(f, scratch), value);
    store.flush();
}

void Progress::Wipe(eng::Store& store) {
    // The deletion covers the store alone; Progress objects in memory keep their values.
    store.deleteAll();
    store.flush();
}

}  // namespace game
