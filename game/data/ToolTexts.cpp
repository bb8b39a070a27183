// The catalogue texts, English and Japanese, as the game shows them (spelling included).
#include "game/data/ToolTexts.h"

namespace game::tool_texts {

// The position in the array is the item id, and the trailing numbers are only notes that the
// compiler does not check. Too many entries fail to compile, but too few leave null pointers at
// the end, and SetCommonParams would assign those to a std::string, which is undefined behaviour.
// A dropped comma does the same: two neighbouring literals join into one, each later name moves
// down one id and id 80 becomes null. Progress keeps one count per item id, so reordering rows
// would rename what a player already owns.
const char* const kItemNameEn[item::Count] = {
    "ENERGY CRYSTAL",           // 0
    "ENERGY BOTTLE",            // 1
    "GLOBE",                    // 2
    "GOLD MAGNET",              // 3
    "EXP MAGNET",               // 4
    "CLOVER",                   // 5
    "GOLD POD",                 // 6
    "WALLET",                   // 7
    "PICKAXE",                  // 8
    "AIRLINE TICKET",           // 9
    "RED PENDANT",              // 10
    "BLUE PENDANT",             // 11
    "YELLOW PENDANT",           // 12
    "GREEN PENDANT",            // 13
    "PURPLE PENDANT",           // 14
    "WHITE PENDANT",            // 15
    "EMERALD PENDANT",          // 16
    "RAINBOW PENDANT",          // 17
    "ROUND CRYSTAL",            // 18
    "TRIANGLE CRYSTAL",         // 19
    "SQUARE CRYSTAL",           // 20
    "HEART CRYSTAL",            // 21
    "DIAMOND CRYSTAL",          // 22
    "SPADE CRYSTAL",            // 23
    "CLOVER CRYSTAL",           // 24
    "STAR CRYSTAL",             // 25
    "CAN OPENER",               // 26
    "SOY SAUCE",                // 27
    "CROUTON",                  // 28
    "SALAD OIL",                // 29
    "SADNESS",                  // 30
    "CONDENSED MILK",           // 31
    "MIDDLE CHERRY",            // 32
    "SHALLOT",                  // 33
    "WOODEN BOX",               // 34
    "KETTLE",                   // 35
    "BOY",                      // 36
    "PEELER OF LEGEND",         // 37
    "SOLT OF LEGEND",           // 38
    "OIL OF LEGEND",            // 39
    "SMILE OF LEGEND",          // 40
    "WATER SUIT",               // 41
    "IRON SHOES",               // 42
    "HEAT PAD",                 // 43
    "HAMMER",                   // 44
    "OXYGEN CYLINDER",          // 45
    "SPACE SUIT",               // 46
    "RUBBER BOOTS",             // 47
    "MAGICAL ROD",              // 48
    "BEER",                     // 49
    "WINE",                     // 50
    "DOMESTIC CAT SILHOUETTE",  // 51
    "MOTIVATION",               // 52
    "ENERGY",                   // 53
    "MANPOWER",                 // 54
    "RED RAYS",                 // 55
    "ORANGE RAYS",              // 56
    "YELLOW RAYS",              // 57
    "GREEN RAYS",               // 58
    "LIGHT BLUE RAYS",          // 59
    "BLUE RAYS",                // 60
    "PURPLR RAYS",              // 61
    "RAINBOW",                  // 62
    "CAT AMULET",               // 63
    "CAT AMULET ALPHA",         // 64
    "CAT AMULET Z",             // 65
    "CAT AMULET PREMIERE",      // 66
    "CAT AMULET FIRST",         // 67
    "CAT AMULET WILD",          // 68
    "CAT AMULET AGAIN",         // 69
    "CAT AMULET OFTEN",         // 70
    "CAT AMULET EX",            // 71
    "CAT AMULET ZZ",            // 72
    "CAT AMULET FORMULA",       // 73
    "CAT AMULET VICTORY",       // 74
    "CAT AMULET DESTINY",       // 75
    "CAT AMULET WORLD",         // 76
    "CAT AMULET FOREVER",       // 77
    "CAT AMULET BEAUTY",        // 78
    "CAT AMULET ANOTHER DAY",   // 79
    "CAT AMULET MIRACLE",       // 80
};

// ItemNameIn picks this table when its japanese argument is true, after the same 0 to 80 check as
// for the English one. The two tables are paired by position alone, not by meaning: id 36 is "BOY"
// there and "たろう" here, so a row cannot be checked by translating it. SetCommonParams copies the
// chosen language into the running game's strings, so a later change of the device language shows
// in GetItemName only after it runs again. These are narrow strings, where one Japanese character
// takes several bytes, so a byte count is not a character count.
const char* const kItemNameJa[item::Count] = {
    "エナジークリスタル",           // 0
    "エナジーボトル",               // 1
    "グローブ",                     // 2
    "ゴールドマグネット",           // 3
    "けいけんちマグネット",         // 4
    "クローバー",                   // 5
    "ゴールドポッド",               // 6
    "ウォレット",                   // 7
    "つるはし",                     // 8
    "航空券",                       // 9
    "あかいペンダント",             // 10
    "あおいペンダント",             // 11
    "きいろいペンダント",           // 12
    "みどりのペンダント",           // 13
    "むらさきのペンダント",         // 14
    "しろのペンダント",             // 15
    "エメラルドペンダント",         // 16
    "レインボーペンダント",         // 17
    "まるのクリスタル",             // 18
    "さんかくのクリスタル",         // 19
    "しかくのクリスタル",           // 20
    "ハートのクリスタル",           // 21
    "ダイヤのクリスタル",           // 22
    "スペードのクリスタル",         // 23
    "クローバーのクリスタル",       // 24
    "ほしのクリスタル",             // 25
    "かんきり",                     // 26
    "しょうゆ",                     // 27
    "クルトン",                     // 28
    "あぶら",                       // 29
    "かなしみ",                     // 30
    "れんにゅう",                   // 31
    "中段チェリー",                 // 32
    "らっきょう",                   // 33
    "きばこ",                       // 34
    "おゆがはいったやかん",         // 35
    "たろう",                       // 36
    "伝説の武器ピーラー",           // 37
    "伝説の塩",                     // 38
    "伝説の油",                     // 39
    "伝説のスマイル",               // 40
    "ウオータースーツ",             // 41
    "鉄のくつ",                     // 42
    "カイロ",                       // 43
    "ハンマー",                     // 44
    "ボンベ",                       // 45
    "宇宙服",                       // 46
    "ゴム製長靴",                   // 47
    "マジカルロッド",               // 48
    "ビール",                       // 49
    "ワイン",                       // 50
    "飼猫のシルエット",             // 51
    "やるき",                       // 52
    "げんき",                       // 53
    "いわき",                       // 54
    "赤の光",                       // 55
    "オレンジの光",                 // 56
    "黄色の光",                     // 57
    "緑の光",                       // 58
    "水色の光",                     // 59
    "青の光",                       // 60
    "紫の光",                       // 61
    "虹",                           // 62
    "ねこのおまもり",               // 63
    "ねこのおまもり アルファ",      // 64
    "ねこのおまもり Z",             // 65
    "ねこのおまもり プルミエール",  // 66
    "ねこのおまもり ファースト",    // 67
    "ねこのおまもり ワイルド",      // 68
    "ねこのおまもり ふたたび",      // 69
    "ねこのおまもり たびたび",      // 70
    "ねこのおまもり EX",            // 71
    "ねこのおまもり ZZ",            // 72
    "ねこのおまもり Formula",       // 73
    "ねこのおまもり Victory",       // 74
    "ねこのおまもり Destiny",       // 75
    "ねこのおまもり World",         // 76
    "ねこのおまもり Forever",       // 77
    "ねこのおまもり Beauty",        // 78
    "ねこのおまもり ANOTHER DAY",   // 79
    "ねこのおまもり Miracle",       // 80
};

// These are base texts. When isMag is set and the count is above 0, GetItemMessage adds the
// current effect to ids 0, 1, 3, 4, 6 and 7. It adds no space, so the bracket touches the last
// word. Three wallets (id 7) give 10^3 and "INCREASE THE UPPER LIMIT OF THE GOLD(1,000)"; five
// give 100,000, which the short display turns into "100.0K". Two gold magnets (id 3) add "(x4)".
// The suffix is chosen by id, so moving a text to another row parts it from its number. Id 5 gets
// no suffix.
const char* const kItemMessageEn[item::Count] = {
    "HP RECOVERY PER SECOND",                   // 0
    "HP RECOVERY AT LEVEL UP",                  // 1
    "AUTO ATTACK",                              // 2
    "GET A LOT GOLD",                           // 3
    "GET A LOT EXP",                            // 4
    "DAMAGE INCREASE DURING THE CRITICAL HIT",  // 5
    "GOLD INCREASES EVERY SECOND",              // 6
    "INCREASE THE UPPER LIMIT OF THE GOLD",     // 7
    "IT IS POSSIBLE TO BREAK THE ROCK",         // 8
    "RIDE ON AN AIRPLANE",                      // 9
    "SO BEAT THE RED FLAME",                    // 10
    "SO BEAT THE BLUE FLAME",                   // 11
    "SO BEAT THE YELLOW FLAME",                 // 12
    "SO BEAT THE GREEN FLAME",                  // 13
    "SO BEAT THE PURPLE FLAME",                 // 14
    "SO BEAT THE WHITE FLAME",                  // 15
    "SO BEAT THE EMERALD FLAME",                // 16
    "SO BEAT THE RAINBOW FLAME",                // 17
    "FIT IN BEST OF SHAPE",                     // 18
    "FIT IN BEST OF SHAPE",                     // 19
    "FIT IN BEST OF SHAPE",                     // 20
    "FIT IN BEST OF SHAPE",                     // 21
    "FIT IN BEST OF SHAPE",                     // 22
    "FIT IN BEST OF SHAPE",                     // 23
    "FIT IN BEST OF SHAPE",                     // 24
    "FIT IN BEST OF SHAPE",                     // 25
    "NECESSARY TO BEAT THE TOMATO BOSS",        // 26
    "NECESSARY TO BEAT THE TOFU BOSS",          // 27
    "NECESSARY TO BEAT THE CORN BOSS",          // 28
    "NECESSARY TO BEAT THE EGGPLANT BOSS",      // 29
    "NECESSARY TO BEAT THE GREEN PEPPER BOSS",  // 30
    "NECESSARY TO BEAT THE STRAWBERRY BOSS",    // 31
    "NECESSARY TO BEAT THE CHERRY BOSS",        // 32
    "NECESSARY TO BEAT THE CURRY BOSS",         // 33
    "NECESSARY TO BEAT THE CASTELLA BOSS",      // 34
    "NECESSARY TO BEAT THE CUPNOODLE BOSS",     // 35
    "NECESSARY TO BEAT THE PEACH BOSS",         // 36
    "NECESSARY TO BEAT THE POTATO BOSS",        // 37
    "NECESSARY TO BEAT THE POTATO BOSS",        // 38
    "NECESSARY TO BEAT THE POTATO BOSS",        // 39
    "NECESSARY TO BEAT THE POTATO BOSS",        // 40
    "Hot place okay.",                          // 41
    "Okay on top of the spine.",                // 42
    "Cold place okay.",                         // 43
    "We need to break something.",              // 44
    "Okay where there is no oxygen.",           // 45
    "All right in the universe.",               // 46
    "Do not conduct electricity.",              // 47
    "You can enter the magic square.",          // 48
    "Delicious!",                               // 49
    "Delicious!",                               // 50
    "Memories of the domestic cat.",            // 51
    "NECESSARY TO BEAT THE CROW",               // 52
    "NECESSARY TO BEAT THE CROW",               // 53
    "NECESSARY TO BEAT THE CROW",               // 54
    "Something is generated.",                  // 55
    "Something is generated.",                  // 56
    "Something is generated.",                  // 57
    "Something is generated.",                  // 58
    "Something is generated.",                  // 59
    "Something is generated.",                  // 60
    "Something is generated.",                  // 61
    "It might be to touch the rainbow.",        // 62
    "Collection items.",                        // 63
    "Collection items.",                        // 64
    "Collection items.",                        // 65
    "Collection items.",                        // 66
    "Collection items.",                        // 67
    "Collection items.",                        // 68
    "Collection items.",                        // 69
    "Collection items.",                        // 70
    "Collection items.",                        // 71
    "Collection items.",                        // 72
    "Collection items.",                        // 73
    "Collection items.",                        // 74
    "Collection items.",                        // 75
    "Collection items.",                        // 76
    "Collection items.",                        // 77
    "Collection items.",                        // 78
    "Collection items.",                        // 79
    "Collection items.",                        // 80
};

// The suffixes of GetItemMessage are the same in both languages, so five crystals (id 0) read
// "1秒ごとに体力回復(max: +16)": 2^4, with hp_max passed as 0 so that the limit of one hundredth of
// maximum health is not applied. Several ids share one text, such as 18 to 25, 37 to 40, 55 to 61
// and 63 to 80. A message therefore cannot be traced back to its id, and the repeated rows must
// all stay, since removing one would shift each later message and leave a null at the end.
const char* const kItemMessageJa[item::Count] = {
    "1秒ごとに体力回復",                                   // 0
    "レベルアップの時に体力回復",                          // 1
    "タップしっぱなしで自動攻撃",                          // 2
    "取得できるGOLDが増える",                              // 3
    "取得できるEXPが増える",                               // 4
    "クリティカルヒット時のダメージ増加",                  // 5
    "1秒ごとにGOLDが増える",                               // 6
    "GOLDの上限が増える",                                  // 7
    "何かを砕くことが出来る",                              // 8
    "飛行機に乗れるようになる",                            // 9
    "あかいほのおを倒すために必要",                        // 10
    "あおいほのおを倒すために必要",                        // 11
    "きいろいほのおを倒すために必要",                      // 12
    "みどりのほのおを倒すために必要",                      // 13
    "むらさきのほのおを倒すために必要",                    // 14
    "しろいほのおを倒すために必要",                        // 15
    "エメラルドほのおを倒すために必要",                    // 16
    "レインボーほのおを倒すために必要",                    // 17
    "カタチのあうところにはめてみたい",                    // 18
    "カタチのあうところにはめてみたい",                    // 19
    "カタチのあうところにはめてみたい",                    // 20
    "カタチのあうところにはめてみたい",                    // 21
    "カタチのあうところにはめてみたい",                    // 22
    "カタチのあうところにはめてみたい",                    // 23
    "カタチのあうところにはめてみたい",                    // 24
    "カタチのあうところにはめてみたい",                    // 25
    "トマト缶（トマトボス）を倒すために必要",              // 26
    "たまごどうふ（とうふボス）を倒すために必要",          // 27
    "コーンスープ（とうもろこしボス）を倒すために必要",    // 28
    "グレートナスB（ナスボス）を倒すために必要",           // 29
    "ハッピーマン（ピーマンボス）を倒すために必要",        // 30
    "ショートケーキ（いちごボス）を倒すために必要",        // 31
    "さくらんぼバー（さくらんぼボス）を倒すために必要",    // 32
    "カレーポット（カレーライスボス）を倒すために必要",    // 33
    "カステラおとくよう（カステラボス）を倒すために必要",  // 34
    "カップやきそば（カップめんボス）を倒すために必要",    // 35
    "ももさむらい（ももボス）を倒すために必要",            // 36
    "フライドポテト（いもボス）を倒すために必要",          // 37
    "フライドポテト（いもボス）を倒すために必要",          // 38
    "フライドポテト（いもボス）を倒すために必要",          // 39
    "フライドポテト（いもボス）を倒すために必要",          // 40
    "熱いところでも平気",                                  // 41
    "とげとげの上も歩ける",                                // 42
    "寒くても平気",                                        // 43
    "何かを壊すために必要",                                // 44
    "酸素がない場所でも平気",                              // 45
    "宇宙でも平気",                                        // 46
    "電気を通さない",                                      // 47
    "魔法陣に入ることが出来るといわれている",              // 48
    "おいしい！",                                          // 49
    "おいしい！",                                          // 50
    "掴みかけた飼猫の想い出",                              // 51
    "カラスを倒すために必要",                              // 52
    "カラスを倒すために必要",                              // 53
    "カラスを倒すために必要",                              // 54
    "何かが生まれる",                                      // 55
    "何かが生まれる",                                      // 56
    "何かが生まれる",                                      // 57
    "何かが生まれる",                                      // 58
    "何かが生まれる",                                      // 59
    "何かが生まれる",                                      // 60
    "何かが生まれる",                                      // 61
    "虹が渡れるようになるかも",                            // 62
    "コレクションアイテム",                                // 63
    "コレクションアイテム",                                // 64
    "コレクションアイテム",                                // 65
    "コレクションアイテム",                                // 66
    "コレクションアイテム",                                // 67
    "コレクションアイテム",                                // 68
    "コレクションアイテム",                                // 69
    "コレクションアイテム",                                // 70
    "コレクションアイテム",                                // 71
    "コレクションアイテム",                                // 72
    "コレクションアイテム",                                // 73
    "コレクションアイテム",                                // 74
    "コレクションアイテム",                                // 75
    "コレクションアイテム",                                // 76
    "コレクションアイテム",                                // 77
    "コレクションアイテム",                                // 78
    "コレクションアイテム",                                // 79
    "コレクションアイテム",                                // 80
};

// The index is the rank stored in flag 32, so the order of the rows is the order of the ranks: 0
// is "General public" and 14 is "Crow master". RankNameIn returns an empty text for an index
// outside that range, 15 for example, instead of reading past the array. A further title needs
// flag::RankCount raised, which also resizes Tool's rank_name, and a row in both rank tables.
// Raising the count alone still compiles, but leaves a null last entry for SetCommonParams to
// copy.
const char* const kRankNameEn[flag::RankCount] = {
    "General public",      // 0
    "Tomato master",       // 1
    "Tofu master",         // 2
    "Corn master",         // 3
    "Eggplant master",     // 4
    "Greenpepper master",  // 5
    "Strawberry master",   // 6
    "Cherry master",       // 7
    "Curry master",        // 8
    "Castella master",     // 9
    "Cupnoodle master",    // 10
    "Peach master",        // 11
    "Potato master",       // 12
    "Donut master",        // 13
    "Crow master",         // 14
};

// Each row must hold the same rank as its English counterpart, because one stored index serves
// both languages: index 12 is "Potato master" or "いもマスター" depending on the device. RankNameIn
// reads this table directly and returns a pointer to a literal that lasts for the whole run, so
// callers must not free it. GetRankName instead returns the running game's copy, which is empty
// until SetCommonParams has filled it.
const char* const kRankNameJa[flag::RankCount] = {
    "一般人",                // 0
    "トマトマスター",        // 1
    "とうふマスター",        // 2
    "とうもろこしマスター",  // 3
    "ナスマスター",          // 4
    "ピーマンマスター",      // 5
    "いちごマスター",        // 6
    "さくらんぼマスター",    // 7
    "カレーライスマスター",  // 8
    "カステラマスター",      // 9
    "カップめんマスター",    // 10
    "ももマスター",          // 11
    "いもマスター",          // 12
    "ドーナツマスター",      // 13
    "カラスマスター",        // 14
};

}  // namespace game::tool_texts
