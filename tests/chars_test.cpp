// The scripted characters of the island on the game's own content: Mimi's offers row by row in
// both languages, her other self's rainbow, and the drunk's dialogues kept across visits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hub/MainMgr.h"
#include "game/world/PartsMimi.h"
#include "support/ContentGame.h"

namespace {

// Drives the real stages through script lines and reads the result back from the message panel and
// the hub's flags. A test opens a stage first, since every helper here goes through hub(), then
// sets flags and items, taps a character, and compares the text, the speaker's name and the flags.
class CharsTest : public testing_support::ContentGame {
protected:
    // A missing panel or label gives "(none)", so a comparison fails with readable text instead of
    // a crash.
    std::string said() {
        eng::Object* o = hub()->HeadRightPartsMessage.get();
        return o && o->label ? o->label->text : "(none)";
    }
    std::string name() {
        eng::Object* o = hub()->HeadRightPartsName.get();
        return o && o->label ? o->label->text : "(none)";
    }
    // Replaces both arrays completely, so nothing a former tap set carries over. Each listed item
    // is held once. Flags must be below 100 and items below 81, as the indexes are not checked.
    void reset(const std::vector<int>& flags, const std::vector<int>& items) {
        hub()->flag.assign(100, 0);
        hub()->num_item.assign(81, 0);
        for (int f : flags) hub()->flag[f] = 1;
        for (int i : items) hub()->num_item[i] = 1;
    }
};

// One row of Mimi's offers: the flags and items set beforehand, the flag her tale sets, and her
// words in each language.
struct Offer {
    std::vector<int> flags;
    std::vector<int> items;
    int gives;  // -1: only the greeting
    const char* en;
    const char* ja;
};

const char* kGreet = "I am Mimi.";
const char* kGreetJ = "どうもこんにちは。アッキーーーーニャですニャ。";

// Rows do not depend on each other, as the state is reset before each. The second shows that flag
// 6 alone leaves only the greeting, and the one with all the flags and gear that she has nothing
// left to offer.
const std::vector<Offer> kOffers = {
    {{},
     {},
     6,
     "Tower appeared to the west of this house.",
     "この家の西に急に塔が出来たの。そこにあなたが探している猫がいるかもしれないのニャ"},
    {{6}, {}, -1, kGreet, kGreetJ},
    {{6, 8},
     {},
     35,
     "Water suit? I have. It will be presented to you because it does not already used.",
     "ウォータースーツ？持っているよ。もう使わないからあげるのニャ"},
    // Only the first offer that stands is made, until its gear is held.
    {{6, 8, 11},
     {},
     35,
     "Water suit? I have. It will be presented to you because it does not already used.",
     "ウォータースーツ？持っているよ。もう使わないからあげるのニャ"},
    {{6, 8, 11},
     {41},
     36,
     "Iron shoes? I have. It will be presented to you because it does not already used.",
     "鉄のくつ？持っているよ。もう使わないからあげるのニャ"},
    {{6, 18},
     {},
     37,
     "Heat pad? I have. It will be presented to you because it does not already used.",
     "カイロ？持っているよ。もう使わないからあげるのニャ"},
    {{6, 20},
     {},
     38,
     "Oxygen cylinder? I have. It will be presented to you because it does not already used.",
     "ボンベ？持っているよ。もう使わないからあげるのニャ"},
    {{6, 40},
     {},
     39,
     "Space suit? I have. It will be presented to you because it does not already used.",
     "宇宙服？持っているよ。もう使わないからあげるのニャ"},
    {{6, 26},
     {},
     27,
     "Rubber boots does not have. I'm sure there is in the water.",
     "ゴム製長靴？そんなダサいものもっていないわよ。みずのなかにあるカステラのとうにでもいけば落ちてるんじゃない？"},
    {{6, 8, 11, 18, 20, 40, 26}, {41, 42, 43, 45, 46, 47}, -1, kGreet, kGreetJ},
    // The tower comes first, whatever else has been seen.
    {{8},
     {},
     6,
     "Tower appeared to the west of this house.",
     "この家の西に急に塔が出来たの。そこにあなたが探している猫がいるかもしれないのニャ"},
};

TEST_F(CharsTest, MimiMakesTheFirstOfferThatStandsInBothLanguages) {
    for (eng::Language lang : {eng::Language::English, eng::Language::Japanese}) {
        const bool ja = lang == eng::Language::Japanese;
        // Opened once per language; the rows share the stage and differ only in what reset puts
        // there.
        open("Map/MimiHouse", 21, lang);
        for (size_t row = 0; row < kOffers.size(); ++row) {
            const Offer& o = kOffers[row];
            SCOPED_TRACE(testing::Message() << (ja ? "ja" : "en") << " row " << row);
            reset(o.flags, o.items);
            // Copied before the tap and compared whole afterwards, so a flag set by mistake fails
            // as well as one left out. For flags 6 and 8 without items, the tap must add 35 and
            // nothing else.
            std::vector<int> expected = hub()->flag;
            if (o.gives >= 0) expected[static_cast<size_t>(o.gives)] = 1;
            // Clearing the sound log first makes sure the meow comes from this row's tap.
            run("sounds clear\ntap Stage/StageA/CharaMimi\nexpect sound se_cat 12\n");
            EXPECT_EQ(said(), ja ? o.ja : o.en);
            EXPECT_EQ(name(), ja ? "ミミ" : "MIMI");
            EXPECT_EQ(hub()->flag, expected);
        }
    }
}

TEST_F(CharsTest, MimisPanelCopyAndAPauseTakeNoTap) {
    open("Map/MimiHouse", 21);
    reset({6}, {});
    run("tap Stage/StageA/CharaMimi\nexpect HeadRightParts/Parts:PartsMimi.isClick == 0\n");
    // With flag 6 cleared, any tap that reached her would set it again, as in the first offer.
    // That makes the flag a witness for the two taps that must be ignored: one on the panel's
    // copy, one while the game is inactive.
    hub()->flag[6] = 0;
    run("tap HeadRightParts/Parts\nexpect MainMgr.flag[6] == 0\n");
    run("set MainMgr.isActive 0\ntap Stage/StageA/CharaMimi\nexpect MainMgr.flag[6] == 0\nset MainMgr.isActive 1\n");
    // Still the greeting from the first tap, so the ignored taps did not change the message
    // either.
    EXPECT_EQ(said(), kGreet);
    // Her first tale brings the pickaxe into view.
    run("tap Stage/StageA/CharaMimi\nexpect MainMgr.flag[6] == 1\nframes 1\nexpect pos:Stage/StageA/ItemPickaxe.y == "
        "2.4\n");
}

TEST_F(CharsTest, MimisOtherSelfMakesTheRainbowOnlyFromSevenSingleLights) {
    const std::vector<int> lights = {55, 56, 57, 58, 59, 60, 61};
    open("Map/Cave", 24, eng::Language::Japanese);
    struct Case {
        int twice;  // a light held twice, or 0
        bool rainbow;
        bool makes;
    } cases[] = {{0, false, true}, {58, false, false}, {0, true, false}};
    // Each row begins with all seven lights held once and flag 51 clear. Only the untouched set
    // makes the rainbow; holding light 58 twice, or already holding item 62, leaves the plain
    // greeting.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.twice << " " << c.rainbow);
        reset({}, lights);
        if (c.twice) hub()->num_item[static_cast<size_t>(c.twice)] = 2;
        if (c.rainbow) hub()->num_item[62] = 1;
        run("tap Stage/StageA/CharaMimi2\n");
        EXPECT_EQ(hub()->flag[51], c.makes ? 1 : 0);
        EXPECT_EQ(said(), c.makes ? "７つの光から虹を作ってあげる death ニャ"
                                  : "どうもこんにちは。裏アッキーーーーニャ death ニャ");
    }
    // The rainbow it makes lies in the cave from then on.
    reset({51}, lights);
    run("frames 1\nexpect pos:Stage/StageA/ItemRainbow.y == -1.6\n");
}

const char* kDrunk = "I am a person is bad drunk.";

TEST_F(CharsTest, TheBeerDialogueWalksOneStepPerTapAndTellsOfTheTower) {
    open("Map/Tavern", 22);
    // Item 49 is the beer. Without the wine, item 50, only this dialogue can speak.
    reset({}, {49});
    const std::vector<std::string> lines = {"Ah! Beer is it! Please give me!",
                                            "glub-glub",
                                            "glub-glub",
                                            "glub-glub",
                                            ".....glub-glub",
                                            ".....",
                                            ".....",
                                            "I was drunk.",
                                            "There is a tower on the east side of this island.",
                                            "However there is scary.",
                                            "zzzzz",
                                            "zzzzz",
                                            "zzzzz",
                                            "Oh, good morning."};
    // Flag 13 holds the next step: tap i shows lines[i] and leaves i + 1 behind. Flag 14 is set by
    // the ninth line, i = 8, which tells of the tower, and stays set.
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        run("tap Stage/StageA/CharaDrunk\n");
        EXPECT_EQ(said(), lines[i]);
        EXPECT_EQ(hub()->flag[13], static_cast<int>(i) + 1);
        EXPECT_EQ(hub()->flag[14], i >= 8 ? 1 : 0);
    }
    // Past the last line he falls back to his usual words, and the step stays at 14, the number of
    // lines, instead of counting on.
    run("tap Stage/StageA/CharaDrunk\ntap Stage/StageA/CharaDrunk\n");
    EXPECT_EQ(said(), kDrunk);
    EXPECT_EQ(hub()->flag[13], 14);
    // His tale of the tower shows the airline ticket.
    run("frames 1\nexpect pos:Stage/StageA/ItemTicket.y == -2.6\n");
    // A step that is none of the lines says nothing of the drink.
    for (int bad : {-1, 20}) {
        // One value lies below the steps and one beyond them. Both must give the usual words and
        // be left as they are, neither corrected nor advanced.
        hub()->flag[13] = bad;
        run("tap Stage/StageA/CharaDrunk\n");
        EXPECT_EQ(said(), kDrunk);
        EXPECT_EQ(hub()->flag[13], bad);
    }
}

TEST_F(CharsTest, BothDrinksAdvanceTogetherAndTheWineLineIsShown) {
    open("Map/Tavern", 22);
    // With both drinks held a single tap moves both counters, flag 13 for the beer and flag 23 for
    // the wine, though the panel has room for one line.
    reset({}, {49, 50});
    run("tap Stage/StageA/CharaDrunk\n");
    EXPECT_EQ(said(), "Ah! Wine is it! Please give me!");
    EXPECT_EQ(hub()->flag[13], 1);
    EXPECT_EQ(hub()->flag[23], 1);
    // Past its end the beer is silent and the wine goes on; at step 23 he remembers the girl.
    hub()->flag[13] = 14;
    hub()->flag[23] = 23;
    run("tap Stage/StageA/CharaDrunk\n");
    EXPECT_EQ(said(), "It was anything to have that girl, might have.");
    EXPECT_EQ(hub()->flag[23], 24);
    // Flag 40 is the one that makes Mimi offer the space suit in kOffers.
    EXPECT_EQ(hub()->flag[40], 1);
    // Step 28 is the wine's last line. The tap after it gives the usual words and the counter
    // rests at 29.
    hub()->flag[23] = 28;
    run("tap Stage/StageA/CharaDrunk\n");
    EXPECT_EQ(said(), "Oh, good morning.");
    run("tap Stage/StageA/CharaDrunk\n");
    EXPECT_EQ(said(), kDrunk);
    EXPECT_EQ(hub()->flag[23], 29);
}

TEST_F(CharsTest, TheDrunkGoesOnWhereHeStoppedAfterALeaveAndARestart) {
    // In Japanese the second, third and fourth lines all differ, where the English ones all read
    // "glub-glub", so the text itself shows which step he is at.
    open("Map/Tavern", 22, eng::Language::Japanese);
    hub()->num_item[49] = 1;
    run("tap Stage/StageA/CharaDrunk\ntap Stage/StageA/CharaDrunk\n");
    EXPECT_EQ(said(), "ゴク");
    // Out to the map and back: the stage is built anew, the step is the flag's.
    run("tap Stage/StageA/Door\nexpect MainMgr.stage_code == Map/Map01\nexpect store:flag_13 == 2\n"
        "tap Stage/StageA/BuildTavern\ntap Stage/StageA/BuildTavern\ntap Stage/StageA/CharaDrunk\n");
    // The third line, which follows the two heard before leaving. Starting over would have given
    // the first one again.
    EXPECT_EQ(said(), "ゴクゴク");
    EXPECT_EQ(name(), "酔っぱらい");
    // The move saved step 3 when it left; a restart from the save goes on from there.
    run("tap Stage/StageA/Door\n");
    // Opens the game again without reset, so flag 13 can only come from what was saved on the way
    // out.
    open("Map/Tavern", 22, eng::Language::Japanese);
    EXPECT_EQ(hub()->flag[13], 3);
    run("tap Stage/StageA/CharaDrunk\n");
    EXPECT_EQ(said(), "ゴクゴクゴク");
}

}  // namespace
