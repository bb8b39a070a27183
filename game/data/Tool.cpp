#include "game/data/Tool.h"

#include <algorithm>

#include "game/Session.h"
#include "game/data/ToolTexts.h"
#include "game/data/Wrap.h"
#include "platform/app/Engine.h"

namespace game {

// The game ships with no maker pages or advertising account of its own. An empty page is none:
// the settings then say what there is rather than open a placeholder that goes nowhere. The
// review pages and the advertising units point at the project's pages and the house units.
std::string Tool::policy_url;
std::string Tool::author_url_android;
std::string Tool::author_url_ios;
std::string Tool::review_url_android = "https://taptower.example.org/review/android";
std::string Tool::review_url_ios = "https://taptower.example.org/review/ios";
std::string Tool::ad_banner = "house-banner";
std::string Tool::ad_interstitial = "house-interstitial";
std::string Tool::ad_reward = "house-reward";

TT_TABLE(Tool);

namespace {
bool validItem(int id) {
    return id >= 0 && id < Tool::ITEM_NUM;
}
bool validRank(int id) {
    return id >= 0 && id < Tool::RANK_NUM;
}
}  // namespace

Tool* Tool::instance() {
    Session* s = Session::current();
    return s ? &s->tool : nullptr;
}

void Tool::describe(eng::Describe<Tool>& d) {
    d.field("item_name", &Tool::item_name)
        .field("item_message", &Tool::item_message)
        .field("rank_name", &Tool::rank_name)
        .constant("max", max)
        .global("policy_url", &policy_url)
        .global("author_url_android", &author_url_android)
        .global("author_url_ios", &author_url_ios)
        .global("review_url_android", &review_url_android)
        .global("review_url_ios", &review_url_ios)
        .global("ad_banner", &ad_banner)
        .global("ad_interstitial", &ad_interstitial)
        .global("ad_reward", &ad_reward);
}

const char* Tool::ItemNameIn(bool japanese, int item_id) {
    if (!validItem(item_id)) return "";
    return japanese ? tool_texts::kItemNameJa[item_id] : tool_texts::kItemNameEn[item_id];
}

const char* Tool::ItemMessageIn(bool japanese, int item_id) {
    if (!validItem(item_id)) return "";
    return japanese ? tool_texts::kItemMessageJa[item_id] : tool_texts::kItemMessageEn[item_id];
}

const char* Tool::RankNameIn(bool japanese, int id) {
    if (!validRank(id)) return "";
    return japanese ? tool_texts::kRankNameJa[id] : tool_texts::kRankNameEn[id];
}

void Tool::SetCommonParams() {
    Tool* t = instance();
    if (!t) return;
    const bool ja = eng::engine().device().isJapanese();
    for (int i = 0; i < ITEM_NUM; ++i) {
        t->item_name[i] = ItemNameIn(ja, i);
        t->item_message[i] = ItemMessageIn(ja, i);
    }
    for (int i = 0; i < RANK_NUM; ++i) t->rank_name[i] = RankNameIn(ja, i);
}

// Ids come from the game's own data; one outside the tables reads as an empty text rather
// than touching memory it should not.
std::string Tool::GetItemName(int item_id) {
    Tool* t = instance();
    return t && validItem(item_id) ? t->item_name[item_id] : std::string();
}

std::string Tool::GetRankName(int id) {
    Tool* t = instance();
    return t && validRank(id) ? t->rank_name[id] : std::string();
}

std::string Tool::GetItemMessage(int item_id, int item_num, bool isMag) {
    Tool* t = instance();
    if (!t || !validItem(item_id)) return std::string();
    std::string m = t->item_message[item_id];
    if (!isMag || item_num <= 0) return m;
    switch (item_id) {
        case item::EnergyCrystal:
            m += "(max: +" + GetLongToDispString(GetParamEnergyCrystal(item_num, 0)) + ")";
            break;
        case item::EnergyBottle:
            m += "(+" + std::to_string(item_num) + "%)";
            break;
        case item::GoldMagnet:
            m += "(x" + GetLongToDispString(GetMagGoldMagnet(item_num)) + ")";
            break;
        case item::ExpMagnet:
            m += "(x" + GetLongToDispString(GetMagExpMagnet(item_num)) + ")";
            break;
        case item::GoldPod:
            m += "(+" + std::to_string(item_num) + ")";
            break;
        case item::Wallet:
            m += "(" + GetLongToDispString(GetMaxWallet(item_num)) + ")";
            break;
        default:
            break;
    }
    return m;
}

std::string Tool::GetLongToDispString(int64_t v) {
    // Grouped decimal ("#,0"); the magnitude is taken unsigned so the smallest value works too.
    const bool negative = v < 0;
    uint64_t mag = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(mag);
    std::string s;
    if (negative) s += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) s += ',';
        s += digits[i];
    }
    const size_t L = s.size();
    if (L < 6) return s;

    std::replace(s.begin(), s.end(), ',', '.');
    s.resize(5);
    if (L > 20) return s + "P";
    if (L > 16) return s + "T";
    if (L > 12) return s + "G";
    if (L < 9) return s + "K";
    return s + "M";
}

int64_t Tool::pow_long(int64_t _x, int64_t _n) {
    if (_n < 1) return 1;
    int64_t result = 1;
    int64_t base = _x;
    while (_n > 0) {
        if (_n % 2 == 1) {
            result = wrapMul(result, base);
            _n -= 1;
        } else {
            base = wrapMul(base, base);
            _n /= 2;
        }
    }
    return result;
}

int64_t Tool::GetParamEnergyCrystal(int num, int64_t hp_max) {
    int64_t base;
    if (num <= 0) {
        base = 0;
    } else if (num == 1) {
        base = 1;
    } else {
        // 2 doubled num - 2 times in 64 bits: 2^(num-1), wrapping to the sign bit at 64
        // crystals and to 0 beyond. Kept as the wrap gives it; the caller's minimum of 1
        // still heals.
        const int shift = num - 1;
        base = shift >= 64 ? 0 : static_cast<int64_t>(uint64_t{1} << shift);
    }
    if (hp_max >= 1) {
        const int64_t cap = truncToInt64(static_cast<double>(hp_max) / 100.0);
        return std::min(base, cap);
    }
    return base;
}

namespace {
// 2 << ((num - 1) mod 32) in 32 bits, widened with its sign: 31 magnets give a negative
// multiplier, 32 give 0, and 33 start over at 2.
int64_t magnet(int num) {
    if (num <= 0) return 0;
    const unsigned shift = static_cast<unsigned>(num - 1) & 31u;
    const uint32_t bits = uint32_t{2} << shift;
    return static_cast<int64_t>(static_cast<int32_t>(bits));
}
}  // namespace

int64_t Tool::GetMagGoldMagnet(int num) {
    return magnet(num);
}

int64_t Tool::GetMagExpMagnet(int num) {
    return magnet(num);
}

int64_t Tool::GetMaxWallet(int num) {
    if (num <= 0) return 0;
    // 10^18 already passes the cap, and higher powers wrap in 64 bits; stop before either.
    if (num >= 18) return max;
    return std::min(pow_long(10, num), max);
}

void Tool::ChangeVolume(int v) {
    v = std::clamp(v, 0, 10);
    if (eng::hasEngine()) eng::engine().audio().setMasterVolume(static_cast<float>(v) / 10.0f);
}

}  // namespace game
