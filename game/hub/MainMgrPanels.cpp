// The status panels: the left panel with the player's values and the right panel, which
// shows one kind of thing at a time and falls back to the stage's title by itself.
#include <nlohmann/json.hpp>
#include <string>

#include "game/combat/Enemy.h"
#include "game/combat/Player.h"
#include "game/data/Tool.h"
#include "game/hub/MainMgr.h"
#include "platform/app/Engine.h"

namespace game {

namespace {

// The panel copy stands this far from its panel's origin (world units).
constexpr float kCopyDx = -0.95f;
constexpr float kCopyDy = 0.87f;

// The halves are tested separately, so one missing from the scene does not keep the other from
// switching.
void showPair(const eng::ObjRef& a, const eng::ObjRef& b, bool on) {
    if (eng::Object* o = a.get()) o->setActive(on);
    if (eng::Object* o = b.get()) o->setActive(on);
}

// Talking objects are reached through the field table, so the panel needs no more of them
// than their class name: their inert copy is not tappable, counts nothing and carries no code.
void makeInertParts(eng::Object* o) {
    for (auto& b : o->behaviours()) {
        const eng::ClassInfo* ci = b->classInfo();
        bool isParts = false;
        // Climbs from the object's own class through its bases, so classes derived from Parts are
        // made inert too.
        for (const eng::ClassInfo* c = ci; c; c = c->base())
            if (c->name == "Parts") isParts = true;
        if (!isParts) continue;
        // Writes a field by name through the class table. A name the table lacks, or a field with
        // no target, is passed over without a word and err is dropped, so the names below must
        // stay equal to those Parts is described with.
        auto put = [&](const char* name, const eng::Json& v) {
            const eng::FieldInfo* f = ci->field(name);
            std::string err;
            if (f && f->target) f->set(f->target(b.get()), v, nullptr, err);
        };
        put("isClick", false);
        put("clear_cnt", 0);
        put("treasure_str", "");
    }
}

// A panel copy turned, mirrored and stilled as its original stands.
void standAs(eng::Object* copy, const CopyLook& look) {
    // Only differences from the defaults are applied: a z of 0 or a flip of false leaves the
    // template's own rotation or mirroring as it is.
    if (look.z != 0) copy->rotation = look.z;
    if (copy->sprite) {
        if (look.flipX) copy->sprite->flipX = true;
        if (look.flipY) copy->sprite->flipY = true;
    }
    if (!look.isAnimator) copy->anim.reset();
}

}  // namespace

// An empty reference or an object without a label is skipped, so callers need not check what the
// scene provides.
void MainMgr::setLabel(const eng::ObjRef& label, const std::string& text) {
    if (eng::Object* o = label.get())
        if (o->label) o->label->text = text;
}

void MainMgr::setBar(eng::Object* bar, int64_t value, int64_t full) {
    // No fraction of nothing: the bar keeps what it showed.
    if (!bar || full == 0) return;
    // The quotient is taken at 64 bits of mantissa, where every 64-bit value is exact, and
    // only then narrowed.
    const long double q = static_cast<long double>(value) / static_cast<long double>(full);
    // The bar is scaled by the plain ratio: 30 of 120 gives 0.25, a quarter of its full width.
    // Nothing is clamped, so 150 of 100 would give 1.5.
    bar->scale.x = static_cast<float>(q);
}

// Each value in shown replaces the player's own for display only; progress_.stats is not touched.
// With only hp set to 50, the panel reads 50 for health and the real figures elsewhere, and the
// bar is drawn from that same 50.
void MainMgr::RefreshHeadLeft(const HeadLeftValues& shown, const std::optional<std::string>& message) {
    const PlayerStats& now = progress_.stats;
    const int64_t level = shown.level.value_or(now.level), gold = shown.gold.value_or(now.gold),
                  exp = shown.exp.value_or(now.exp), hp = shown.hp.value_or(now.hp), str = shown.str.value_or(now.str),
                  def = shown.def.value_or(now.def), speed = shown.speed.value_or(now.speed),
                  luck = shown.luck.value_or(now.luck), hp_max = shown.hp_max.value_or(now.hp_max);
    // No message and an empty message differ: the first keeps the last text, the second clears it.
    // The text is remembered so that later refreshes without one can show it again.
    if (message) head_left_message = *message;
    setLabel(HeadLeftLevel, Tool::GetLongToDispString(level));
    setLabel(HeadLeftGold, Tool::GetLongToDispString(gold));
    setLabel(HeadLeftExp, Tool::GetLongToDispString(exp));
    setLabel(HeadLeftHp, Tool::GetLongToDispString(hp));
    setLabel(HeadLeftStr, Tool::GetLongToDispString(str));
    setLabel(HeadLeftDef, Tool::GetLongToDispString(def));
    setLabel(HeadLeftSpeed, Tool::GetLongToDispString(speed));
    setLabel(HeadLeftLuck, Tool::GetLongToDispString(luck));
    // The rank comes from the progress flags and cannot be replaced through shown.
    setLabel(HeadLeftRank, Tool::GetRankName(progress_.flagValue(flag::Rank)));
    setLabel(HeadLeftMessage, head_left_message);
    setBar(eng::engine().world().findPath("HeadLeft/HpBar", true), hp, hp_max);
}

void MainMgr::RefreshHeadLeftMessage(const std::optional<std::string>& message) {
    if (message) head_left_message = *message;
    setLabel(HeadLeftMessage, head_left_message);
}

// One half is switched off, the other stays active and is pushed 9999 units up, out of view. The
// shift is relative, so each call must be matched by one ShowHeadLeft: from y 3 it goes to 10002
// and back to 3, while two hides in a row need two shows.
void MainMgr::HideHeadLeft() {
    if (eng::Object* o = ObjCPHeadLeft.get()) o->setActive(false);
    if (eng::Object* o = ObjHeadLeft.get()) o->position.y += 9999;
}

void MainMgr::ShowHeadLeft() {
    if (eng::Object* o = ObjCPHeadLeft.get()) o->setActive(true);
    if (eng::Object* o = ObjHeadLeft.get()) o->position.y -= 9999;
    if (Player* p = playerNow()) p->RefreshTextParams();
}

// The callback given to headRight_ in the constructor. The names must match the kinds passed to
// switchHeadRight; an unknown one changes nothing. The shop has a single object, so it is switched
// without showPair.
void MainMgr::showHeadRightView(const std::string& view, bool on) {
    if (view == "base")
        showPair(ObjHeadRightBase, ObjCPHeadRightBase, on);
    else if (view == "item")
        showPair(ObjHeadRightItem, ObjCPHeadRightItem, on);
    else if (view == "parts")
        showPair(ObjHeadRightParts, ObjCPHeadRightParts, on);
    else if (view == "build")
        showPair(ObjHeadRightBuild, ObjCPHeadRightBuild, on);
    else if (view == "enemy")
        showPair(ObjHeadRightEnemy, ObjCPHeadRightEnemy, on);
    else if (view == "shop")
        if (eng::Object* o = ObjCPMShop.get()) o->setActive(on);
}

void MainMgr::HideHeadRight() {
    headRight_.Hide();
}

void MainMgr::switchHeadRight(const std::string& kind) {
    headRight_.Switch(kind);
}

void MainMgr::SetTimerHeadRightHide(int t) {
    headRight_.SetTimer(t);
}

// Title and message fall back separately: a title with an empty message stands above the stage's
// own message. No timer is set, since this is the view the others return to.
void MainMgr::ShowHeadRightBase(const std::string& title, const std::string& message) {
    switchHeadRight("base");
    setLabel(HeadRightBaseTitle, title.empty() ? base_title : title);
    setLabel(HeadRightBaseMessage, message.empty() ? base_message : message);
}

void MainMgr::ShowHeadRightItem(int item_id, const std::string& item_name, const std::string& item_message,
                                bool isNumber) {
    switchHeadRight("item");
    // The timer is counted down by the Tick in fixedUpdate, so the item view lasts a number of
    // fixed steps, whatever the frame rate.
    headRight_.SetTimer(240);
    // The count is added from two upwards: with three held, "Herb" reads "Herb(3)"; with one or
    // none it stays "Herb".
    const int held = progress_.item(item_id);
    if (isNumber && held >= 2)
        setLabel(HeadRightItemName, item_name + "(" + std::to_string(held) + ")");
    else
        setLabel(HeadRightItemName, item_name);
    setLabel(HeadRightItemMessage, item_message);
}

// Returns null when the panel, the template or the new object is missing, and the caller then
// leaves the picture out. The template is tried with load before anything is created.
eng::Object* MainMgr::placePanelCopy(const std::string& templatePath, const std::string& name, eng::Object* panel) {
    auto& eng = eng::engine();
    if (!panel || !eng.templates().load(templatePath)) return nullptr;
    eng::Object* copy = eng.templates().instantiate(templatePath);
    if (!copy) return nullptr;
    // The name is what later calls search for under the panel to destroy or update this copy, so
    // it must match their paths.
    copy->setName(name);
    copy->setParent(panel);
    const eng::Vec3 at = panel->worldPosition();
    // Set after the parent, so the copy ends up at this world position however the panel is
    // placed: a panel at (2, 1) puts it at (1.05, 1.87), at the same depth.
    copy->setWorldPosition({at.x + kCopyDx, at.y + kCopyDy, at.z});
    return copy;
}

void MainMgr::ShowHeadRightParts(const std::string& parts_code, const std::string& parts_name,
                                 const std::string& parts_message, const CopyLook& look) {
    switchHeadRight("parts");
    headRight_.SetTimer(600);
    setLabel(HeadRightPartsName, parts_name);
    setLabel(HeadRightPartsMessage, parts_message);
    auto& world = eng::engine().world();
    // The previous picture goes on every call, even for the same object; otherwise two children
    // named Parts would stand in the panel.
    if (eng::Object* old = world.findPath("HeadRightParts/Parts", true)) world.destroy(old);
    eng::Object* copy = placePanelCopy("Prefabs/" + parts_code, "Parts", ObjHeadRightParts.get());
    if (!copy) return;
    makeInertParts(copy);
    standAs(copy, look);
}

// Sets no timer of its own, unlike the item, parts and enemy views.
void MainMgr::ShowHeadRightBuild(const std::string& build_title, const std::string& build_message,
                                 const std::string& build_message2) {
    switchHeadRight("build");
    setLabel(HeadRightBuildTitle, build_title);
    setLabel(HeadRightBuildMessage, build_message);
    setLabel(HeadRightBuildMessage2, build_message2);
}

void MainMgr::ShowHeadRightEnemy(const EnemyView& enemy, int damage_num, int clitical_num) {
    const int64_t hp = enemy.hp;
    switchHeadRight("enemy");
    headRight_.SetTimer(240);
    auto& world = eng::engine().world();
    // ChangeEnemy tells whether the id differs from the enemy last shown. Only then is the copy
    // rebuilt; further hits on the same enemy go to the copy already standing there.
    if (headRight_.ChangeEnemy(enemy.enemy_id)) {
        if (eng::Object* old = world.findPath("HeadRightEnemy/Enemy", true)) world.destroy(old);
        if (eng::Object* copy =
                placePanelCopy("Prefabs/Enemy/" + enemy.enemy_template, "Enemy", ObjHeadRightEnemy.get())) {
            Enemy* e = copy->get<Enemy>();
            if (e) {
                // The copy is marked as an imitation before any other call on it, so that the
                // death and damage calls below already find it marked.
                e->SetImitation();
                if (hp < 1) e->ExecDead(false);
                if (clitical_num > 0) e->SetClitical(clitical_num);
                if (damage_num > 0) e->SetDamage(damage_num);
            }
            standAs(copy, enemy.look);
        }
    } else if (damage_num > 0 || clitical_num > 0) {
        // The copy may be absent if its template could not be loaded, and then only the texts and
        // the bar below change.
        if (eng::Object* copy = world.findPath("HeadRightEnemy/Enemy", true))
            if (Enemy* e = copy->get<Enemy>()) {
                if (clitical_num > 0) e->SetClitical(clitical_num);
                if (damage_num > 0) e->SetDamage(damage_num);
            }
    }
    // Reached by both branches, so health, name, message and bar are brought up to date on every
    // call, whether the copy was rebuilt or kept.
    setLabel(HeadRightEnemyHp, Tool::GetLongToDispString(hp));
    setLabel(HeadRightEnemyName, enemy.enemy_name);
    setLabel(HeadRightEnemyMessage, enemy.enemy_message);
    setBar(world.findPath("HeadRightEnemy/HpBar", true), hp, enemy.hp_max);
}

}  // namespace game
