/*
 * Plays two tables of lines, one per drink, where the value of a story flag is the index of the
 * next line. A tap first sets a default line, then lets Drink replace it for a drink that is held
 * and a dialogue that is not finished, and Speak shows the result.
 */
#include "game/world/PartsSakenomono.h"

#include <span>

#include "game/data/Items.h"
#include "game/progress/Hub.h"
#include "game/world/StageRules.h"

namespace game {

TT_BEHAVIOUR_DERIVED(PartsSakenomono, Parts);

namespace {

// One line of a dialogue; saying it may set a story flag besides moving the step on.
struct Line {
    const char* en;
    const char* ja;
    // Flag to set when the line is said; -1 means none, since Drink tests for 0 or more.
    int sets = -1;
};

// The step flag indexes this table, so adding or removing a line shifts the place of a dialogue
// already under way. The line at step 8 sets flag 14.
constexpr Line kBeerLines[] = {
    {"Ah! Beer is it! Please give me!", "お！ビールだ！いただきまーす！"},
    {"glub-glub", "ゴク"},
    {"glub-glub", "ゴクゴク"},
    {"glub-glub", "ゴクゴクゴク"},
    {".....glub-glub", "・・・・ゴク"},
    {".....", "・・・・・"},
    {".....", "・・・・・ヒック"},
    {"I was drunk.", "てやんでい！"},
    {"There is a tower on the east side of this island.", "この島の東側に塔があるぞ。行ってみやがれこんちくしょう！",
     14},
    {"However there is scary.", "ただしあそこはおっかねーぞーぅ・・・・・"},
    {"zzzzz", "zzzzz"},
    {"zzzzz", "zzzzz"},
    {"zzzzz", "zzzzz"},
    {"Oh, good morning.", "あ、おはようございます。"},
};

// The line at step 23 sets flag 40, which PartsMimi waits for before offering the space suit.
constexpr Line kWineLines[] = {
    {"Ah! Wine is it! Please give me!", "お！ワインだ！いただきまーす！"},
    {"glub-glub", "ゴク"},
    {"glub-glub", "ゴクゴク"},
    {"glub-glub", "ゴクゴクゴク"},
    {".....glub-glub", "・・・・ゴク"},
    {".....", "・・・・・"},
    {".....", "・・・・・ヒック"},
    {"I was drunk.", "てやんでい！"},
    {"You are either going to the universe!?", "宇宙に行くだぁ！？"},
    {"Are you insane?", "バカこくでねーよ！"},
    {"Human is not necessarily go to the universe!", "宇宙に生身の人間が行けるわけねーべよ！"},
    {"But I do not know when I wear a spacesuit.", "宇宙服でも着てたらわかんねーけどなぁー"},
    {".....", "・・・・・"},
    {".....hmm?", "・・・・・ん？"},
    {"Spacesuit is me where they are?", "宇宙服どこにあんのか、だって？"},
    {"Are you insane?", "バカなこと言うでねーよ！"},
    {"Not easy to enter the hand.", "んなもん簡単に手に入る訳ねーべさ！"},
    {".....", "・・・・・"},
    {".....hmm?", "・・・・・ん？"},
    {"What reminded me it?", "何か思い出してくれって？"},
    {".....", "んなこといわれてもよー・・・・"},
    {".....Ah", "・・・・・あ"},
    {"I name was forgotten", "あのー、名前は忘れたけどよー、"},
    {"It was anything to have that girl, might have.",
     "なんでも持っているあのお嬢ちゃんだったら持ってるかもしれねーなー", 40},
    {"Indeed wonder if do not have the space suit.", "・・・・・宇宙服はさすがにもってねーかー。がっはっはっはー！"},
    {"zzzzz", "zzzzz"},
    {"zzzzz", "zzzzz"},
    {"zzzzz", "zzzzz"},
    {"Oh, good morning.", "あ、おはようございます。"},
};

// Says the line the dialogue is at and moves it one step on; a dialogue that is finished,
// or whose step is not one of its lines, says nothing.
void Drink(Hub* m, int drink, int stepFlag, std::span<const Line> lines, std::string& message, std::string& messageJ) {
    const int step = FlagValue(m, stepFlag);
    // The range test guards the index below. The beer table has 14 lines: step 13 says the last
    // and stores 14, and from then on the call returns here with the messages untouched.
    if (ItemCount(m, drink) < 1 || step < 0 || step >= static_cast<int>(lines.size())) return;
    const Line& line = lines[static_cast<size_t>(step)];
    message = line.en;
    messageJ = line.ja;
    SetFlag(m, stepFlag, step + 1);
    if (line.sets >= 0) SetFlag(m, line.sets, 1);
}

}  // namespace

void PartsSakenomono::onTap() {
    if (!TapAllowed()) return;
    Hub* m = mainMgr.get();
    // Stays in place when neither drink has a line to say.
    message = "I am a person is bad drunk.";
    messageJ = "どうも、酒癖が悪い者です。お酒飲むといろいろしゃべっちゃうみたいです。記憶は無いんですけどね。";
    Drink(m, item::Beer, kBeerStep, kBeerLines, message, messageJ);
    Drink(m, item::Wine, kWineStep, kWineLines, message, messageJ);
    Speak();
}

}  // namespace game
