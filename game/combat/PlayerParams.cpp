// The progress texts: a developer's window on the whole state of play. The export is rebuilt
// every check; an import is taken only when every piece fits, so a pasted text that does not
// match the layout leaves the game exactly as it was.
#include <charconv>
#include <limits>
#include <string_view>
#include <vector>

#include "game/combat/Player.h"
#include "game/hub/MainMgr.h"
#include "platform/app/Engine.h"
#include "platform/content/WholeNumber.h"

namespace game {

namespace {

bool isSeparator(char ch) {
    return ch == ' ' || ch == ',' || ch == '.' || ch == ':' || ch == '\t';
}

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

bool parseWhole(std::string_view s, int64_t& out) {
    return eng::parseWholeNumber(s, out);
}

bool parseInt32(std::string_view s, int& out) {
    int64_t v;
    if (!parseWhole(s, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

// The nineteen 64-bit values in the layout's order.
std::array<int64_t*, Player::STAT_NUM> statFields(Player& p) {
    std::array<int64_t*, Player::STAT_NUM> out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = &(p.*Player::Stats()[i].field);
    return out;
}

}  // namespace

// The developers' strong-statistics text: exactly the fourteen fields from `level` to
// `luck_price`, in the export's order, none negative. Anything else is left to the
// whole-progress layout, which refuses it.
bool Player::importStatistics() {
    const auto pieces = splitPieces(params_import);
    if (pieces.size() != STAT_STATISTICS) return false;
    std::array<int64_t, STAT_STATISTICS> values{};
    for (size_t i = 0; i < values.size(); ++i)
        if (!parseWhole(pieces[i], values[i]) || values[i] < 0) return false;
    for (size_t i = 0; i < values.size(); ++i) this->*Stats()[i].field = values[i];
    // Health is never above its maximum, whatever the text says.
    if (hp > hp_max) hp = hp_max;
    return true;
}

void Player::paramsCheck() {
    MainMgr* m = hub();
    if (!m) return;
    const size_t stages = m->stage_id_max > 0 ? static_cast<size_t>(m->stage_id_max) : 0;
    const size_t items = m->num_item_max > 0 ? static_cast<size_t>(m->num_item_max) : 0;
    const size_t flags = m->flag_max > 0 ? static_cast<size_t>(m->flag_max) : 0;
    const bool recordsFit = m->is_clear.size() >= stages && m->is_treasure.size() >= stages &&
                            m->is_treasure_get.size() >= stages && m->num_item.size() >= items &&
                            m->flag.size() >= flags;

    if (!params_import.empty() && importStatistics()) {
        params_import.clear();
        RefreshTextParams();
    } else if (!params_import.empty()) {
        const auto pieces = splitPieces(params_import);
        const size_t needed = 2 + Player::STAT_NUM + 3 * stages + items + flags;
        std::string refusal;
        int new_stage_id = 0;
        std::array<int64_t, Player::STAT_NUM> stats{};
        std::vector<int> clear(stages), treasure(stages), treasureGet(stages), itemCounts(items), flagValues(flags);
        if (!recordsFit) {
            refusal = "the hub's records are smaller than the layout";
        } else if (pieces.size() < needed) {
            refusal = "has " + std::to_string(pieces.size()) + " pieces, the layout needs " + std::to_string(needed);
        } else {
            size_t k = 0;
            auto bad = [&](size_t at) { refusal = "piece " + std::to_string(at) + " is not an integer"; };
            if (!parseInt32(pieces[k], new_stage_id)) bad(k);
            k = 2;
            for (size_t i = 0; refusal.empty() && i < stats.size(); ++i, ++k)
                if (!parseWhole(pieces[k], stats[i])) bad(k);
            for (size_t s = 0; refusal.empty() && s < stages; ++s) {
                if (!parseInt32(pieces[k], clear[s]))
                    bad(k);
                else if (!parseInt32(pieces[k + 1], treasure[s]))
                    bad(k + 1);
                else if (!parseInt32(pieces[k + 2], treasureGet[s]))
                    bad(k + 2);
                k += 3;
            }
            for (size_t i = 0; refusal.empty() && i < items; ++i, ++k)
                if (!parseInt32(pieces[k], itemCounts[i])) bad(k);
            for (size_t i = 0; refusal.empty() && i < flags; ++i, ++k)
                if (!parseInt32(pieces[k], flagValues[i])) bad(k);
        }

        if (refusal.empty()) {
            m->stage_id = new_stage_id;
            m->stage_code = std::string(pieces[1]);
            auto fields = statFields(*this);
            for (size_t i = 0; i < fields.size(); ++i) *fields[i] = stats[i];
            for (size_t s = 0; s < stages; ++s) {
                m->is_clear[s] = clear[s];
                m->is_treasure[s] = treasure[s];
                m->is_treasure_get[s] = treasureGet[s];
            }
            for (size_t i = 0; i < items; ++i) m->num_item[i] = itemCounts[i];
            for (size_t i = 0; i < flags; ++i) m->flag[i] = flagValues[i];
            params_import.clear();
            m->StageMove(m->stage_code);
        } else {
            // The text stays for the developer to correct; the refusal is logged once per reason.
            eng::engine().resources().reportOnce("params_import", "refused: " + refusal);
        }
    }

    std::string out;
    out.reserve(16 * (2 + Player::STAT_NUM + 3 * stages + items + flags));
    auto put = [&out](const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
            out += v;
        else
            out += std::to_string(v);
        out += ':';
    };
    put(m->stage_id);
    put(m->stage_code);
    for (int64_t* f : statFields(*this)) put(*f);
    if (recordsFit) {
        for (size_t s = 0; s < stages; ++s) {
            put(m->is_clear[s]);
            put(m->is_treasure[s]);
            put(m->is_treasure_get[s]);
        }
        for (size_t i = 0; i < items; ++i) put(m->num_item[i]);
        for (size_t i = 0; i < flags; ++i) put(m->flag[i]);
    }
    params_export = std::move(out);
}

}  // namespace game
