// Stage objects of the crypt, run on the game's own content through the driver, with the
// checks a script cannot make: the icon's picture, ids outside the tables, missing templates,
// the blink-out and the Japanese texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/hub/MainMgr.h"
#include "game/world/HeadRightItemDisp.h"
#include "game/world/Item.h"
#include "game/world/Parts.h"
#include "game/world/PartsDaiza.h"
#include "game/world/Treasure.h"
#include "game/world/Vase.h"
#include "platform/app/App.h"
#include "platform/app/Driver.h"
#include "support/ContentGame.h"
#include "support/HubWorld.h"

namespace {

class CryptTest : public testing_support::ContentGame {
protected:
    std::string iconImage() {
        eng::Object* o = object("HeadRightItem/HeadRightItemDisp");
        return o && o->sprite ? o->sprite->image : "(none)";
    }
};

TEST_F(CryptTest, TakenItemsShowTheirPictureOnTheIcon) {
    open("Crypt/Crypt01", 10);
    EXPECT_EQ(iconImage(), "");
    run("tap Stage/StageA/Switch\ntap Stage/StageA/Treasure\nexpect MainMgr.num_item[44] == 1\n");
    EXPECT_EQ(iconImage(), "Sprites/Item/Item044");
    run("tap Stage/StageA/Vase\nframes 1\ntap Stage/StageA/Item\nexpect MainMgr.num_item[19] == 1\n");
    EXPECT_EQ(iconImage(), "Sprites/Item/Item019");
    // The already-taken answer shows the chest's item again.
    run("tap Stage/StageA/Treasure\n");
    EXPECT_EQ(iconImage(), "Sprites/Item/Item044");
}

TEST_F(CryptTest, ItemIdsOutsideTheCatalogueNeverReadOutsideATable) {
    open("Crypt/Crypt01", 10);
    const std::vector<int> before = hub()->num_item;
    // A stage chest holding no real item opens, sounds and saves, and gives nothing.
    for (int bad : {81, 500, -1}) {
        SCOPED_TRACE(bad);
        hub()->is_treasure[10] = 1;
        hub()->is_treasure_get[10] = 0;
        game::Treasure* chest = at<game::Treasure>("Stage/StageA/Treasure");
        chest->item_id = bad;
        chest->ShowTreasure();  // a hidden chest is off screen and takes no tap
        run("sounds clear\ntap Stage/StageA/Treasure\nexpect sound se_treasure_get 13\n"
            "expect MainMgr.is_treasure_get[10] == 1\nexpect store:is_treasure_get_10 == 1\n"
            "expect MainMgr.kind_headRight == base\n"
            "tap Stage/StageA/Treasure\nexpect sound se_cat 12\nexpect MainMgr.kind_headRight == base\n");
        EXPECT_EQ(hub()->num_item, before);
    }
    // An item of no real id never comes into view and takes nothing when tapped.
    game::Item* item = at<game::Item>("Stage/StageA/Item");
    ASSERT_NE(item, nullptr);
    item->item_id = 200;
    item->flag = 0;
    hub()->flag[0] = 1;
    run("frames 2\nexpect pos:Stage/StageA/Item.y == 999\n");
    item->onTap();
    EXPECT_EQ(hub()->num_item, before);
    EXPECT_NE(object("Stage/StageA/Item"), nullptr);
    // A flag outside the story flags is neither read nor written.
    at<game::Parts>("Stage/StageA/Chara02")->num_flag = 150;
    run("tap Stage/StageA/Chara02\nexpect label:MainMgr.HeadRightPartsName == CAT\n");
    EXPECT_EQ(hub()->flag.size(), 100u);

    open("Crypt/Crypt02", 11);
    // A pedestal of no real kind asks for no crystal and sets no flag.
    auto* pedestal = at<game::PartsDaiza>("Stage/StageA/DaizaRound");
    ASSERT_NE(pedestal, nullptr);
    const std::vector<int> flags = hub()->flag;
    for (int kind : {64, 90, -50}) {
        pedestal->kind = kind;
        hub()->num_item.assign(81, 1);
        run("tap Stage/StageA/DaizaRound\nexpect Stage/StageA/DaizaRound:PartsDaiza.id == 0\n");
        EXPECT_EQ(hub()->flag, flags) << kind;
    }
}

TEST_F(CryptTest, MissingTemplatesAndIconLeaveTheStateChanges) {
    open("Crypt/Crypt01", 10);
    // A talking object whose panel copy does not exist still talks and sets its flag.
    auto* keeper = at<game::Parts>("Stage/StageA/Chara01");
    keeper->code = "NoSuchCopy";
    keeper->num_flag = 70;
    run("tap Stage/StageA/Chara01\nexpect label:MainMgr.HeadRightPartsName == \"CRYPT KEEPER\"\n"
        "expect missing HeadRightParts/Parts\nexpect MainMgr.flag[70] == 1\nexpect store:flag_70 == 1\n");
    // Without the item icon a chest still gives its item and saves.
    app_->engine().world().destroy(object("HeadRightItem/HeadRightItemDisp"));
    run("tap Stage/StageA/Switch\ntap Stage/StageA/Treasure\nexpect MainMgr.num_item[44] == 1\n"
        "expect store:num_item_44 == 1\nexpect label:MainMgr.HeadRightItemName == HAMMER\n");
}

TEST_F(CryptTest, ATalkingObjectBlinksOutOnTheTwentyEighthTick) {
    open("Crypt/Crypt01", 10);
    auto* cat = at<game::Parts>("Stage/StageA/Chara02");
    eng::ObjRef ref(cat->gameObject());
    ref->position = {2, 2, 0};
    cat->ExecDead();
    int flips = 0;
    bool shown = ref->sprite->enabled;
    for (int tick = 1; tick <= 28; ++tick) {
        ASSERT_TRUE(ref) << "gone before tick " << tick;
        run("ticks 1\n");
        if (tick == 1) {
            EXPECT_FLOAT_EQ(ref->position.y, -5.4f);
        }
        if (ref && ref->sprite->enabled != shown) {
            ++flips;
            shown = ref->sprite->enabled;
        }
    }
    EXPECT_FALSE(ref);
    EXPECT_EQ(object("Stage/StageA/Chara02"), nullptr);
    EXPECT_EQ(flips, 9);  // the tenth flip comes with the removal
}

TEST_F(CryptTest, JapaneseTexts) {
    open("Crypt/Crypt03", 12, eng::Language::Japanese);
    hub()->flag[62] = 1;
    run("key Space down\nframes 1\nkey Space up\nframes 1\n"
        "tap Stage/StageA/Chara01\nexpect label:MainMgr.HeadRightPartsName == かんばん\n"
        "expect label:MainMgr.HeadRightPartsMessage == 「四角をはめれば、陣は目覚める」\n"
        "tap Stage/StageA/Treasure\ntap Stage/StageA/Treasure\n"
        "expect label:MainMgr.HeadRightItemName == マジカルロッド\n"
        "expect label:MainMgr.HeadRightItemMessage == 既に取得済みです。\n");
}

// The vase answers only to the hammer: without one a tap leaves it whole, counts nothing
// toward clearing and sets no flag.
TEST(VaseTest, BreaksOnlyWhileTheHammerIsHeld) {
    struct Case {
        int hammers;
        bool breaks;
    };
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{3, true}}) {
        SCOPED_TRACE(c.hammers);
        testing_support::HubWorld w;
        w.write("Prefabs/Stage/House/House01.json", R"({
          "name": "House01",
          "behaviours": [{"class": "StageA", "stage_id": 0, "stage_code": "House/House01", "clear_cnt": 1}],
          "children": [{"name": "Vase", "behaviours": [{"class": "Vase", "clear_cnt": 1, "flag": 7}]}]})");
        w.enterMain();
        w.frame();
        auto& m = w.hub();
        m.num_item[game::item::Hammer] = c.hammers;
        auto* vase = w.at("Stage/StageA/Vase")->get<game::Vase>();
        ASSERT_NE(vase, nullptr);
        vase->onTap();
        EXPECT_EQ(vase->id, c.breaks ? 1 : 0);
        EXPECT_EQ(m.flag[7], c.breaks ? 1 : 0);
        EXPECT_EQ(m.is_clear[0], c.breaks ? 1 : 0);
    }
}

}  // namespace
