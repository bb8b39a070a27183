#pragma once
// What a game tells the engine about itself. The engine names no game of its own: the window
// title, the data folder, the house advertisement's words and the keys all come from here.
#include <string>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/input/Keys.h"

namespace eng {

struct GameInfo {
    std::string name;  // the house card's title
    // The executable's name, which also names the folder of its installed content
    // (<prefix>/share/games/<installName>), and the version --version prints.
    std::string installName;
    std::string version;
    std::string windowTitle;
    // Where the store lives by default: the user's data folder for this organisation and
    // application (SDL's preference path). The organisation's name also names the folder of
    // the sound cache in the user's cache folder.
    std::string dataOrg;
    std::string dataApp;
    std::string firstScene;  // the scene a window opens on
    // A key every save of the game writes: a store or a backup without it holds no saved game,
    // and a backup that has it is brought back in place of a store that does not.
    std::string savedGameKey;
    // The house card's words below its title, in each display language.
    std::string houseInterstitialEnglish, houseRewardedEnglish;
    std::string houseInterstitialJapanese, houseRewardedJapanese;
    // The banner's and the card's own words; closeIn's {n} is the seconds left.
    std::string adLabelEnglish = "ADVERTISEMENT", adLabelJapanese = "ADVERTISEMENT";
    std::string adCloseInEnglish = "Close in {n}", adCloseInJapanese = "Close in {n}";
    std::vector<Key> keys;  // the keys the game reads; empty: every key
    // What those keys do, a line each ("Space   reloads the current stage"), for --help and
    // the game's own screens; the window's own F11 is added to it.
    std::string keysHelpEnglish, keysHelpJapanese;
    // The layout `--developer` copies into a scene each time that scene loads; none when empty.
    std::string developerScene, developerLayout;
    // The store keys whose values the game keeps as text even when they hold numbers (64-bit
    // values): the driver's `set store:KEY` writes those as text, any other number as an
    // integer.
    std::vector<std::string> textStoreKeys;
};

}  // namespace eng
