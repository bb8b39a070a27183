// The menus through the hub where a script cannot reach: screens missing or broken, and the
// menu bar's pictures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/ui/MenuBtn.h"
#include "support/HubWorld.h"

namespace {

using testing_support::HubWorld;

// Runs the same steps for a screen file that is absent and for one that cannot be parsed. Both
// must end in the same menu state and head title, so ShowMItem may not depend on the screen having
// loaded.
TEST(Menus, AMissingOrBrokenScreenStillChangesTheMenuState) {
    // The empty text means that no file is written at all. The other text is JSON cut off inside
    // its children, so the file exists but cannot be parsed.
    for (const char* screen : {"", "{\"name\": \"MItem\", \"children\": ["}) {
        SCOPED_TRACE(*screen ? "broken" : "missing");
        HubWorld w;
        if (*screen) w.write("Prefabs/MItem.json", screen);
        w.enterMain();
        auto& m = w.hub();
        ASSERT_TRUE(m.isActive);
        m.ShowMItem();
        EXPECT_EQ(m.selectedMenuNow(), "item");
        EXPECT_FALSE(m.isActive);
        EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightBase/Title"), "ITEM");
        // No object of this name came into the world, so the state and title checked above were
        // set without a screen behind them.
        EXPECT_EQ(w.engine->world().find("MItem"), nullptr);
        // Selecting needs no screen either.
        m.num_item[4] = 1;
        m.MItemSelect(4, {1, 2, 0});
        EXPECT_EQ(m.kindHeadRight(), "item");
        m.ShowMMain();
        EXPECT_TRUE(m.isActive);
        EXPECT_EQ(m.selectedMenuNow(), "main");
        EXPECT_EQ(w.label("Canvas/Panel/CPHeadRightBase/Title"), "MY HOUSE");
    }
}

TEST(MenuBar, TheCurrentMenusButtonShowsItsLitPicture) {
    HubWorld w;
    nlohmann::json scene = nlohmann::json::parse(testing_support::kHubScene);
    // Appends five buttons to the hub scene. BtnItem, for example, gets Sprites/Item for
    // unselected and Sprites/ItemOn for selected, so the picture name alone tells the state. Each
    // image starts empty, so a name found later was put there by the running game.
    for (const char* k : {"Main", "Item", "Shop", "Setting", "Refresh"})
        scene["objects"].push_back({{"name", std::string("Btn") + k},
                                    {"sprite", {{"image", ""}}},
                                    {"behaviours",
                                     {{{"class", std::string("MenuBtn") + k},
                                       {"SprUnselected", std::string("Sprites/") + k},
                                       {"SprSelected", std::string("Sprites/") + k + "On"}}}}});
    w.write("Scenes/Main.json", scene.dump());
    w.enterMain();
    // Looks the button up on each call, so it reads the picture as it stands after the latest
    // change.
    const auto image = [&](const char* k) { return w.at(std::string("Btn") + k)->sprite->image; };
    EXPECT_EQ(image("Main"), "Sprites/MainOn");
    EXPECT_EQ(image("Shop"), "Sprites/Shop");
    w.hub().ShowMShop();
    EXPECT_EQ(image("Main"), "Sprites/Main");
    EXPECT_EQ(image("Item"), "Sprites/Item");
    EXPECT_EQ(image("Shop"), "Sprites/ShopOn");
    EXPECT_EQ(image("Setting"), "Sprites/Setting");
    // The refresh button is not a menu; its picture is its own business.
    EXPECT_EQ(image("Refresh"), "");
    // An empty slot shows nothing.
    auto* btn = w.at("BtnItem")->get<game::MenuBtn>();
    // Selecting with an empty name must clear the Sprites/Item picture shown until now, not keep
    // it.
    btn->SprSelected = "";
    btn->Selected(true);
    EXPECT_EQ(image("Item"), "");
}

}  // namespace
