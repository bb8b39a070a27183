// Every Japanese text of the game must be drawable with the font the game finds: the item and
// rank tables, every text in the content, and the texts written in the game's code.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/data/Tool.h"
#include "platform/render/Fonts.h"

namespace fs = std::filesystem;

namespace {

// In UTF-8 every byte of a multi-byte character is 0x80 or above, so one such byte is enough;
// accented letters and curly quotes match as well as Japanese. The bytes are read as unsigned char
// because a signed char would never compare as 0x80 or more.
bool hasNonAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

// Walks arrays and objects to any depth. Iterating an object yields its values, so keys are not
// collected.
void collectStrings(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        if (hasNonAscii(j.get<std::string>())) out.push_back(j.get<std::string>());
    } else if (j.is_structured()) {
        for (auto& v : j) collectStrings(v, out);
    }
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(JapaneseFont, CoversEveryJapaneseTextOfTheGame) {
    ASSERT_EQ(TTF_Init(), 0);
    eng::Fonts fonts;
    ASSERT_TRUE(fonts.hasJapanese()) << "no font with Japanese glyphs was found (fonts-ipaexfont-gothic)";

    std::vector<std::pair<std::string, std::string>> texts;  // where, text
    for (int i = 0; i < game::Tool::ITEM_NUM; ++i) {
        texts.emplace_back("item name " + std::to_string(i), game::Tool::ItemNameIn(true, i));
        texts.emplace_back("item message " + std::to_string(i), game::Tool::ItemMessageIn(true, i));
    }
    for (int i = 0; i < game::Tool::RANK_NUM; ++i)
        texts.emplace_back("rank " + std::to_string(i), game::Tool::RankNameIn(true, i));

    fs::path root = fs::path(TT_TESTS_DIR).parent_path();
    size_t contentTexts = 0;
    for (auto& e : fs::recursive_directory_iterator(root / "content")) {
        if (e.path().extension() != ".json") continue;
        std::vector<std::string> found;
        // With exceptions off, malformed JSON parses to a discarded value, which is neither string
        // nor structured and so adds no texts.
        collectStrings(nlohmann::json::parse(readFile(e.path()), nullptr, false), found);
        for (auto& s : found) texts.emplace_back(e.path().lexically_relative(root).string(), s);
        contentTexts += found.size();
    }
    // String literals with Japanese in the game's own code (the death message, panels).
    size_t codeTexts = 0;
    for (auto& e : fs::recursive_directory_iterator(root / "game")) {
        if (e.path().extension() != ".cpp" || e.path().filename() == "ToolTexts.cpp") continue;
        std::string src = readFile(e.path());
        // Quotes are taken in pairs, and the search resumes after the closing one. In f("ab", "c")
        // the first pair is at 2 and 5, giving ab, and the next opening quote is found at 8.
        for (size_t at = src.find('"'); at != std::string::npos; at = src.find('"', at + 1)) {
            size_t end = src.find('"', at + 1);
            if (end == std::string::npos) break;
            std::string lit = src.substr(at + 1, end - at - 1);
            // An ordinary literal cannot hold a raw newline, so a match that spans lines is the
            // code between two literals and is dropped.
            if (hasNonAscii(lit) && lit.find('\n') == std::string::npos) {
                texts.emplace_back(e.path().lexically_relative(root).string(), lit);
                ++codeTexts;
            }
            at = end;
        }
    }
    // Without these floors, a scan that found nothing would pass with only the tables checked.
    EXPECT_GT(contentTexts, 20u);
    EXPECT_GT(codeTexts, 0u);

    int missingTexts = 0;
    for (auto& [where, text] : texts) {
        std::string missing;
        if (!fonts.covers(text, &missing)) {
            ++missingTexts;
            // The failure is not fatal, so one run reports every text that lacks glyphs.
            ADD_FAILURE() << where << ": \"" << text << "\" lacks " << missing;
        }
    }
    EXPECT_EQ(missingTexts, 0);
    TTF_Quit();
}

}  // namespace
