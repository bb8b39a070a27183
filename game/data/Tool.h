#pragma once
// Class-wide tables and formulas of the game: the item catalogue and rank titles in the
// display language, the short display of large numbers, the item-effect formulas, the
// master volume, and the static settings (outside pages, advertising units). Everything is
// reached through static functions; the catalogue itself is one instance per run of the game,
// kept by its session.
#include <array>
#include <cstdint>
#include <string>

#include "game/data/Flags.h"
#include "game/data/Items.h"
#include "platform/content/Registry.h"

namespace game {

class Tool {
public:
    static constexpr int ITEM_NUM = item::Count;
    static constexpr int RANK_NUM = flag::RankCount;

    // The cap of every statistic, price and gold amount: 10^18 - 1.
    static constexpr int64_t max = 999999999999999999LL;

    // Outside pages opened by the settings menu and the second true ending.
    static std::string policy_url;
    static std::string author_url_android;
    static std::string author_url_ios;
    static std::string review_url_android;
    static std::string review_url_ios;

    // Unit identifiers of the advertising service.
    static std::string ad_banner;
    static std::string ad_interstitial;
    static std::string ad_reward;

    // Fills item_name, item_message and rank_name in the display language.
    static void SetCommonParams();
    static std::string GetItemName(int item_id);
    static std::string GetItemMessage(int item_id, int item_num, bool isMag);
    static std::string GetRankName(int id);

    static std::string GetLongToDispString(int64_t v);
    static int64_t pow_long(int64_t _x, int64_t _n);
    static int64_t GetParamEnergyCrystal(int num, int64_t hp_max);
    static int64_t GetMagGoldMagnet(int num);
    static int64_t GetMagExpMagnet(int num);
    static int64_t GetMaxWallet(int num);
    static void ChangeVolume(int v);

    // The catalogue in one language, independent of what SetCommonParams chose.
    static const char* ItemNameIn(bool japanese, int item_id);
    static const char* ItemMessageIn(bool japanese, int item_id);
    static const char* RankNameIn(bool japanese, int id);

    // The tables of the running game (one per run, empty until SetCommonParams); null when
    // no game runs.
    static Tool* instance();
    static void describe(eng::Describe<Tool>& d);

private:
    std::array<std::string, ITEM_NUM> item_name;
    std::array<std::string, ITEM_NUM> item_message;
    std::array<std::string, RANK_NUM> rank_name;
};

}  // namespace game
