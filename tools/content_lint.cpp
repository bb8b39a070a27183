// content_lint <contentDir>: checks that the world hangs together before anyone plays it.
// Every scene, template and picture must parse; every stage a stair or door leads to must
// exist; each stage root must carry the code it is stored under and an id of its own; every
// enemy must have a complete record in the enemy table and a panel copy; every chest and item
// in a stage must hold an item of the catalogue; every picture and template named anywhere
// must exist; each cat amulet must lie in one place only; the weak items of bosses and the
// pendants of flames and the gear of hazards must lie on the way to them; a flag that a
// stage's fire or vase raises must show nothing in another stage. Stages no way leads to from the house
// and items that lie nowhere are told as warnings. Prints each problem on a line of its own and exits 1 when
// there is any, 0 when the content is clean.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <cstdlib>

#include <unistd.h>

#include "game/Classes.h"
#include "game/data/Flags.h"
#include "game/data/Items.h"
#include "game/data/PEnemy.h"
#include "game/data/Records.h"
#include "platform/app/Engine.h"
#include "platform/content/JsonText.h"
#include "platform/content/Registry.h"
#include "platform/content/Templates.h"
#include "platform/render/Picture.h"

namespace fs = std::filesystem;
using eng::Json;

namespace {

// The game's fixed expectations of its content.
const char* const kHomeStage = game::kHomeStage;
const char* const kStagePrefix = "Prefabs/Stage/";
const char* const kEnemyPrefix = "Prefabs/Enemy/";
constexpr int kStageIdMax = game::kStageRecords;
constexpr int kFlagMax = game::kFlagRecords;
constexpr int kItemMax = game::kItemRecords;
constexpr int kRanks = game::flag::RankCount;
constexpr int kRockFlag = game::flag::RockBroken;
const std::vector<std::string> kRequiredTemplates = {"Prefabs/Common/Slash", "Prefabs/Common/SlashB",
                                                     "Prefabs/Common/Levelup"};
const std::vector<std::string> kRequiredScenes = {"Main"};
constexpr int kFirstAmulet = game::item::FirstAmulet;          // the cat amulets, to the last id
constexpr int kItemGivenByTheSky = game::item::CatSilhouette;  // granted by a death in the sky, never found
const std::vector<std::string> kEnemyIntKeys = {"hp", "str", "def", "speed", "luck", "gold", "exp"};
const std::vector<std::string> kEnemyTextKeys = {"en", "enj", "em", "emj"};

std::optional<std::string> readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// "Prefabs/Stage/House/House01" for <dir>/Prefabs/Stage/House/House01.json. Lexical only: a
// link that loops must not stop the run.
std::string resourcePathOf(const fs::path& dir, const fs::path& file) {
    std::string rel = file.lexically_relative(dir).generic_string();
    if (rel.size() > 5 && rel.compare(rel.size() - 5, 5, ".json") == 0) rel.resize(rel.size() - 5);
    return rel;
}

// Every .json file under dir, sorted; the ones that cannot even be looked at (a link that
// loops or leads nowhere) go to unreadable instead.
std::vector<fs::path> jsonFilesUnder(const fs::path& dir, std::vector<fs::path>& unreadable) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        std::error_code fileEc;
        if (it->is_regular_file(fileEc))
            out.push_back(it->path());
        else if (fileEc || it->is_symlink(fileEc))
            unreadable.push_back(it->path());
    }
    if (ec) unreadable.push_back(dir);
    std::sort(out.begin(), out.end());
    return out;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// One behaviour of a node with the values it ends up with: the class's own defaults, then what
// the template and its instances set, the last setting winning.
struct Values {
    const eng::ClassInfo* cls = nullptr;
    std::map<std::string, Json> byName;
    std::map<std::string, std::string> typeOf;
    std::map<std::string, std::string> origin;  // "file:line" of the values content wrote

    bool is(const std::string& className) const {
        for (const eng::ClassInfo* c = cls; c; c = c->base())
            if (c->name == className) return true;
        return false;
    }
    const Json* get(const std::string& field) const {
        auto it = byName.find(field);
        return it == byName.end() ? nullptr : &it->second;
    }
    // Where a problem with field is told: the line its value stands on, else fallback.
    const std::string& where(const std::string& field, const std::string& fallback) const {
        auto it = origin.find(field);
        return it == origin.end() ? fallback : it->second;
    }
};

// The values are those the game's own codecs give a fresh behaviour, so a stage id written
// "5" or 5.0 counts as 5 here exactly as in the game. References stay as written: they need
// the scene to resolve.
Values computeValues(const eng::NodeSpec::BehaviourSpec& b) {
    Values v;
    v.cls = b.cls;
    std::unique_ptr<eng::Behaviour> probe = b.cls->make ? b.cls->make() : nullptr;
    std::map<std::string, Json> unresolved;
    for (size_t i = 0; i < b.values.size() && i < b.origins.size(); ++i)
        v.origin[b.values[i].first->name] = b.origins[i];
    for (auto& [f, value] : b.values) {
        std::string err;
        if (!probe || !f->target || !f->set(f->target(probe.get()), value, eng::RefResolver(), err))
            unresolved[f->name] = value;
        else
            unresolved.erase(f->name);
    }
    for (const eng::FieldInfo* f : b.cls->allFields()) {
        v.typeOf[f->name] = f->type;
        if (probe && f->target) v.byName[f->name] = f->get(f->target(probe.get()));
    }
    for (auto& [name, value] : unresolved) v.byName[name] = value;
    return v;
}

// A folder made for one run under the temporary folder, removed with everything in it when the
// run ends: normally, on an error, or on SIGINT, SIGTERM or SIGHUP.
char g_scratch[4096] = "";

extern "C" void removeScratchAndStop(int signal) {
    // Only async-signal-safe calls here: the store's files, then the folder.
    static const char* const kFiles[] = {"/lint.db", "/lint.db-wal", "/lint.db-shm", "/lint.db-journal"};
    char path[sizeof g_scratch + 32];
    for (const char* f : kFiles) {
        size_t n = 0;
        for (const char* p = g_scratch; *p && n < sizeof g_scratch; ++p) path[n++] = *p;
        for (const char* p = f; *p; ++p) path[n++] = *p;
        path[n] = 0;
        ::unlink(path);
    }
    ::rmdir(g_scratch);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Each behaviour of the parsed content is looked at by several rules; its values are worked out
// once. The parsed templates outlive every look, so their addresses are stable keys.
const Values& valuesOf(const eng::NodeSpec::BehaviourSpec& b) {
    static std::map<const eng::NodeSpec::BehaviourSpec*, Values> cache;
    auto it = cache.find(&b);
    if (it == cache.end()) it = cache.emplace(&b, computeValues(b)).first;
    return it->second;
}

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "content_lint.XXXXXX").string();
        if (pattern.size() < sizeof g_scratch && ::mkdtemp(pattern.data())) {
            std::copy(pattern.begin(), pattern.end(), g_scratch);
            g_scratch[pattern.size()] = 0;
            dir_ = pattern;
            for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, removeScratchAndStop);
        }
    }
    ~ScratchFolder() {
        for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        g_scratch[0] = 0;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // A file in the folder; with no folder to be had, a name of the run's own beside it.
    std::string file(const std::string& name) const {
        if (!dir_.empty()) return (dir_ / name).string();
        return (fs::temp_directory_path() / ("content_lint_" + std::to_string(::getpid()) + "_" + name)).string();
    }

private:
    fs::path dir_;
};

class Lint {
public:
    explicit Lint(fs::path dir) : dir_(std::move(dir)) {}

    int run() {
        eng::EngineOptions options;
        options.contentDir = dir_.string();
        options.headless = true;
        options.ads = "none";
        // The engine wants a store; it lives in a folder of the run's own that goes with it.
        ScratchFolder scratch;
        options.storePath = scratch.file("lint.db");
        {
            eng::Engine engine(options);
            templates_ = &engine.templates();
            checkPictures();
            loadTemplates();
            loadScenes();
            loadEnemyTable();
            checkRequired();
            checkStages();
            checkWorld();
            checkWeakItemsComeFirst();
            checkNoTraps();
            checkOwnFlags();
            for (auto& [path, node] : templates_by_path_) walkTemplate(path, *node);
            for (auto& [name, scene] : scenes_) walkScene(name, scene);
            templates_ = nullptr;
        }
        for (auto& w : warnings_) std::cout << w << "\n";
        for (auto& p : problems_) std::cout << p << "\n";
        if (problems_.empty()) {
            std::cout << "content is clean: " << pictures_.size() << " pictures, " << templates_by_path_.size()
                      << " templates, " << stageCodes_.size() << " stages, " << scenes_.size() << " scenes, "
                      << enemyRecords_.size() << " enemy records\n";
            return 0;
        }
        std::cout << problems_.size() << " problem" << (problems_.size() == 1 ? "" : "s") << "\n";
        return 1;
    }

private:
    void problem(const std::string& where, const std::string& what) { problems_.push_back(where + ": " + what); }

    // ---- pictures -------------------------------------------------------------------------
    std::vector<fs::path> filesUnder(const std::string& folder) {
        std::vector<fs::path> unreadable;
        auto files = jsonFilesUnder(dir_ / folder, unreadable);
        for (auto& f : unreadable)
            problem(f.lexically_relative(dir_).generic_string(),
                    "cannot be read (a link that loops or leads nowhere?)");
        return files;
    }

    void checkPictures() {
        for (auto& file : filesUnder("Sprites")) {
            auto text = readText(file);
            std::string err;
            if (!text || !eng::parsePicture(*text, &err)) {
                problem(resourcePathOf(dir_, file) + ".json", text ? err : "cannot be read");
                brokenPictures_.insert(resourcePathOf(dir_, file));
                continue;
            }
            pictures_.insert(resourcePathOf(dir_, file));
        }
    }

    void needPicture(const std::string& where, const std::string& image) {
        if (image.empty() || pictures_.count(image) || brokenPictures_.count(image)) return;
        problem(where, "picture \"" + image + "\" does not exist");
    }

    // ---- templates and scenes ---------------------------------------------------------------
    void loadTemplates() {
        for (auto& file : filesUnder("Prefabs")) {
            std::string path = resourcePathOf(dir_, file);
            auto text = readText(file);
            auto node = std::make_shared<eng::NodeSpec>();
            std::string err;
            // A broken stage still exists as far as the stairs that lead to it are concerned.
            if (startsWith(path, kStagePrefix)) knownStages_.insert(path.substr(std::string(kStagePrefix).size()));
            if (!text) {
                problem(path, "cannot be read");
                continue;
            }
            if (!templates_->parseNode(*text, path + ".json", *node, err)) {
                problems_.push_back(err);
                continue;
            }
            checkTemplateNames(path, parsed(*text));
            templates_by_path_[path] = node;
            if (startsWith(path, kStagePrefix)) stageCodes_.insert(path.substr(std::string(kStagePrefix).size()));
        }
    }

    // The text as the game's parser reads it; null when it does not parse (already told).
    static Json parsed(const std::string& text) {
        Json j;
        eng::JsonError e;
        eng::parseJson(text, j, e);
        return j;
    }

    // Names every "template" a file instances that has no file of its own: the parse above
    // already refuses them, this says which one plainly.
    void checkTemplateNames(const std::string& where, const Json& j) {
        if (j.is_object()) {
            if (j.contains("template") && j["template"].is_string()) {
                std::string t = j["template"].get<std::string>();
                std::error_code ec;
                if (!fs::exists(dir_ / (t + ".json"), ec))
                    problem(where, "names template \"" + t + "\", which does not exist");
            }
            for (auto& [k, v] : j.items()) checkTemplateNames(where, v);
        } else if (j.is_array()) {
            for (auto& v : j) checkTemplateNames(where, v);
        }
    }

    void loadScenes() {
        for (auto& file : filesUnder("Scenes")) {
            std::string name = resourcePathOf(dir_ / "Scenes", file);
            std::string where = "Scenes/" + name + ".json";
            auto text = readText(file);
            if (!text) {
                problem(where, "cannot be read");
                continue;
            }
            eng::SceneSpec scene;
            std::vector<std::string> found;
            bool usable = templates_->parseScene(*text, where, scene, found);
            problems_.insert(problems_.end(), found.begin(), found.end());
            if (!usable) continue;
            checkTemplateNames(where, parsed(*text));
            scenes_[name] = std::move(scene.objects);
        }
    }

    void checkRequired() {
        for (auto& t : kRequiredTemplates)
            if (!templates_by_path_.count(t)) problem(t, "the game copies this template; it is missing or broken");
        for (auto& s : kRequiredScenes)
            if (!scenes_.count(s)) problem("Scenes/" + s, "the game loads this scene; it is missing or broken");
        if (!knownStages_.count(kHomeStage))
            problem(std::string(kStagePrefix) + kHomeStage, "the home stage is missing or broken");
    }

    // ---- the enemy table ------------------------------------------------------------------
    void loadEnemyTable() {
        auto text = readText(dir_ / "PEnemy.json");
        if (!text) {
            problem("PEnemy.json", "the enemy table is missing");
            return;
        }
        // Read as the game reads it: the object form keeps repeated names, in document order.
        nlohmann::ordered_json j;
        eng::JsonLines lines;
        eng::JsonError e;
        if (!eng::parseJson(*text, j, e, &lines)) {
            problems_.push_back(e.at("PEnemy.json"));
            return;
        }
        if (!j.is_array() && !j.is_object()) {
            problem("PEnemy.json", "not a JSON list (or object) of enemy records");
            return;
        }
        std::map<std::string, size_t> firstCode;
        size_t code = 0;
        for (auto& [key, rec] : j.items()) {
            std::string where = "PEnemy.json:" + std::to_string(lines.of(j, code)) + ": record " + std::to_string(code);
            if (j.is_object()) {
                auto [seen, fresh] = firstCode.emplace(key, code);
                if (!fresh)
                    warnings_.push_back(where + ": warning: the name \"" + key + "\" is also record " +
                                        std::to_string(seen->second) + "'s; codes count members, not names");
            }
            enemyRecords_.push_back(checkEnemyRecord(where, rec));
            ++code;
        }
    }

    bool checkEnemyRecord(const std::string& where, const nlohmann::ordered_json& rec) {
        if (!rec.is_object()) {
            problem(where, "is not an object");
            return false;
        }
        for (auto& k : kEnemyIntKeys) {
            int64_t v;
            auto it = rec.find(k);
            if (it == rec.end()) return problem(where, "lacks \"" + k + "\""), false;
            if (!game::PEnemy::ReadInteger(*it, v))
                return problem(where, "\"" + k + "\" is not an integer (" + it->dump() + ")"), false;
        }
        for (auto& k : kEnemyTextKeys) {
            auto it = rec.find(k);
            if (it == rec.end()) return problem(where, "lacks \"" + k + "\""), false;
            if (!it->is_string() && !it->is_number()) return problem(where, "\"" + k + "\" is not a text"), false;
        }
        return true;
    }

    // ---- stages -----------------------------------------------------------------------------
    void checkStages() {
        std::map<int64_t, std::string> ids;
        for (auto& code : stageCodes_) {
            std::string path = kStagePrefix + code;
            const eng::NodeSpec& root = *templates_by_path_.at(path);
            const Values* stageA = nullptr;
            std::vector<Values> rootValues;
            for (auto& b : root.behaviours) rootValues.push_back(valuesOf(b));
            for (auto& v : rootValues)
                if (v.is("StageA")) stageA = &v;
            if (!stageA) {
                problem(path, "the stage root carries no StageA");
                continue;
            }
            std::string ownCode = stageA->get("stage_code") ? eng::jsonToText(*stageA->get("stage_code")) : "";
            if (ownCode != code)
                problem(stageA->where("stage_code", path),
                        "stage_code is \"" + ownCode + "\", must be \"" + code + "\"");
            int64_t id = -1;
            if (const Json* v = stageA->get("stage_id"); v && v->is_number_integer()) id = v->get<int64_t>();
            if (id < 0 || id >= kStageIdMax)
                problem(stageA->where("stage_id", path),
                        "stage_id " + std::to_string(id) + " is outside 0 to " + std::to_string(kStageIdMax - 1));
            else if (ids.count(id))
                problem(stageA->where("stage_id", path),
                        "stage_id " + std::to_string(id) + " is also used by " + ids[id]);
            else
                ids[id] = code;
            if (const Json* c = stageA->get("conditions")) checkConditions(stageA->where("conditions", path), *c);

            // What the stage asks to be defeated must be there to defeat.
            int64_t need = 0;
            if (const Json* v = stageA->get("clear_cnt"); v && v->is_number_integer()) need = v->get<int64_t>();
            int64_t available = 0;
            int stairs = 0, chests = 0;
            std::function<void(const eng::NodeSpec&, bool)> count = [&](const eng::NodeSpec& n, bool isRoot) {
                for (auto& b : n.behaviours) {
                    if (isRoot) continue;
                    const Values& v = valuesOf(b);
                    if (v.is("StairUp")) ++stairs;
                    if (v.is("Treasure")) ++chests;
                    if (v.is("Treasure") || v.is("Item")) {
                        checkItemId(path + " (" + n.name + ")", v.get("item_id"));
                        if (const Json* i = v.get("item_id"); i && i->is_number_integer())
                            itemPlaces_[i->get<int64_t>()].push_back(code);
                    }
                    if (const Json* next = v.get("nextStage")) leadsTo_[code].insert(eng::jsonToText(*next));
                    if (const Json* c = v.get("clear_cnt"); c && c->is_number_integer() && c->get<int64_t>() > 0)
                        available += c->get<int64_t>();
                    if (v.is("EnemyBoss") || v.is("EnemyFire")) noteWeakItems(code, n.name, v.get("weak_item_id"));
                    // A hazard's gear is its weak item (0 or less: none): it must be in hand before the burning starts.
                    if (v.is("StageFire"))
                        if (const Json* g = v.get("item_id"); g && g->is_number_integer() && g->get<int64_t>() >= 1)
                            noteWeakItems(code, n.name, g);
                    // Flags a stage raises by itself: its fire on arrival, its vase when broken.
                    if (const Json* f = v.is("StageFire") ? v.get("flag_on")
                                        : v.is("Vase")    ? v.get("flag")
                                                          : nullptr;
                        f && f->is_number_integer() && f->get<int64_t>() >= 1)
                        ownFlags_[f->get<int64_t>()].push_back({code, n.name});
                    if (v.is("Item") || v.is("MagicSquare"))
                        if (const Json* f = v.get("flag"); f && f->is_number_integer() && f->get<int64_t>() >= 1)
                            shownBy_[f->get<int64_t>()].push_back({code, n.name});
                    if (v.is("Treasure"))
                        if (const Json* f = v.get("treasure_flag");
                            f && f->is_number_integer() && f->get<int64_t>() >= 1)
                            shownBy_[f->get<int64_t>()].push_back({code, n.name});
                }
                for (auto& c : n.children) count(c, false);
            };
            count(root, true);
            noteWays(code, root, *stageA);
            if (const Json* h = stageA->get("have_item_id"); h && !(h->is_number_integer() && h->get<int64_t>() == 0))
                checkItemId(path + " have_item_id", h);
            if (need != 99999 && need > available)
                problem(stageA->where("clear_cnt", path),
                        "clear_cnt is " + std::to_string(need) + " but its objects only count " +
                            std::to_string(available) + ": the stage can never be cleared");
            if (stairs > 1) problem(path, "has " + std::to_string(stairs) + " stairs; the game finds only one");
            if (chests > 1) problem(path, "has " + std::to_string(chests) + " chests; the game finds only one");

            for (auto& c : root.children) {
                if (!startsWith(c.name, "Enemy")) continue;
                bool enemy = false;
                for (auto& b : c.behaviours) enemy = enemy || valuesOf(b).is("Enemy");
                if (!enemy) problem(path, "child \"" + c.name + "\" is named like an enemy but carries no Enemy");
            }
        }
    }

    // The world as a player meets it: every stage can be walked to from the house, every item
    // of the catalogue lies somewhere, and each cat amulet lies in one place only (the second
    // true ending counts them exactly once each). A stage without a way in and an item that lies
    // nowhere are told as warnings, so that a part of a world can be checked on its own; the
    // game's own content is held to having none.
    void checkWorld() {
        const std::set<std::string> reached = reachableAvoiding("");
        for (auto& code : stageCodes_)
            if (!reached.count(code))
                warnings_.push_back(kStagePrefix + code + ": warning: no stair or door leads here from the house");
        for (int id = 0; id < kItemMax; ++id) {
            auto it = itemPlaces_.find(id);
            if (it == itemPlaces_.end()) {
                if (id != kItemGivenByTheSky)
                    warnings_.push_back("item " + std::to_string(id) + ": warning: no chest or stage holds it");
                continue;
            }
            if (id >= kFirstAmulet && it->second.size() > 1) {
                std::string where;
                for (auto& s : it->second) where += (where.empty() ? "" : ", ") + s;
                problem("item " + std::to_string(id), "a cat amulet must lie in one place only; it lies in " + where);
            }
        }
    }

    // Each weak item, pendant and hazard's gear must be in hand before its stage is met. Reaching a stage by a
    // way that does not pass the enemy's own stage stands in for "before": an item that lies only
    // in that stage or beyond it is refused, even where a chest might open first, so the rule
    // never lets a world through that a player could not finish.
    void noteWeakItems(const std::string& stage, const std::string& enemy, const Json* ids) {
        if (!ids) return;
        for (const Json& id : ids->is_array() ? *ids : Json::array({*ids}))
            if (id.is_number_integer() && id.get<int64_t>() >= 0 && id.get<int64_t>() < kItemMax)
                weakItems_[stage].push_back({enemy, id.get<int64_t>()});
    }

    // The stages walked to from the house without entering avoid ("" avoids nothing).
    std::set<std::string> reachableAvoiding(const std::string& avoid) {
        std::set<std::string> reached;
        std::vector<std::string> todo;
        if (avoid != kHomeStage) reached.insert(kHomeStage), todo.push_back(kHomeStage);
        while (!todo.empty()) {
            std::string at = todo.back();
            todo.pop_back();
            for (auto& next : leadsTo_[at])
                if (next != avoid && stageCodes_.count(next) && reached.insert(next).second) todo.push_back(next);
        }
        return reached;
    }

    // A flag that a stage raises by itself (a fire as soon as it is entered, a vase when it
    // breaks) may show only that stage's own things: the same number on another stage's item
    // would hand it over without its puzzle.
    void checkOwnFlags() {
        for (auto& [flag, raisers] : ownFlags_)
            for (auto& [raiser, by] : raisers)
                for (auto& [stage, object] : shownBy_[flag])
                    if (stage != raiser)
                        problem(kStagePrefix + raiser + " (" + by + ")", "raises story flag " + std::to_string(flag) +
                                                                             ", which also shows " + object + " in " +
                                                                             stage);
    }

    void checkWeakItemsComeFirst() {
        for (auto& [stage, needs] : weakItems_) {
            const std::set<std::string> before = reachableAvoiding(stage);
            for (auto& [enemy, id] : needs) {
                auto places = itemPlaces_.find(id);
                if (places == itemPlaces_.end()) continue;  // told already: the item lies nowhere
                bool found = false;
                std::string where;
                for (auto& s : places->second) {
                    found = found || before.count(s);
                    where += (where.empty() ? "" : ", ") + s;
                }
                if (!found)
                    problem(kStagePrefix + stage + " (" + enemy + ")",
                            "needs item " + std::to_string(id) + ", which lies only in " + where +
                                ", not on any way from the house that avoids this stage");
            }
        }
    }

    // ---- no traps ----------------------------------------------------------------------------
    // What a player holds is told by facts: an item id, or a story flag as kFlagFact + flag.
    static constexpr int64_t kFlagFact = 1000;
    using Facts = std::set<int64_t>;
    static std::string factText(int64_t f) {
        return f >= kFlagFact ? "story flag " + std::to_string(f - kFlagFact) : "item " + std::to_string(f);
    }

    // A way out of a stage: where it leads, what it takes, and what it is.
    struct Way {
        std::string to, what;
        Facts needs;
        bool stair = false;
    };
    // Something that counts towards clearing a stage, and what beating it takes.
    struct Counter {
        int64_t count = 0;
        Facts needs;
    };
    // A fact a stage hands out without being cleared: a lying item, a flag raised by talking or
    // by arriving, each once what it waits for is held.
    struct Gift {
        int64_t fact = 0;
        Facts needs;
        bool onArrival = false;  // comes by itself on arrival, not only to whoever takes it
    };
    struct StageWays {
        std::vector<Way> ways;
        std::vector<Counter> counters;
        std::vector<Gift> gifts;
        int64_t need = 0;
    };

    static void flagNeeds(const Json* conditions, Facts& needs) {
        if (!conditions || !conditions->is_array()) return;
        for (auto& c : *conditions)
            if (c.is_object() && c.value("kind", "") == "flag_show" && c.contains("flag") &&
                c["flag"].is_number_integer())
                needs.insert(kFlagFact + c["flag"].get<int64_t>());
    }
    static void flagGifts(const Json* conditions, const Facts& base, std::vector<Gift>& gifts, bool onArrival) {
        if (!conditions || !conditions->is_array()) return;
        for (auto& c : *conditions) {
            if (!c.is_object()) continue;
            const std::string kind = c.value("kind", "");
            if (kind != "flag_on" && kind != "flag_message") continue;
            int64_t on = c.contains("flag_on") && c["flag_on"].is_number_integer() ? c["flag_on"].get<int64_t>() : 0;
            int64_t flag = c.contains("flag") && c["flag"].is_number_integer() ? c["flag"].get<int64_t>() : 0;
            if (on <= 0) continue;
            Gift g{kFlagFact + on, base, onArrival};
            if (flag > 0) g.needs.insert(kFlagFact + flag);
            gifts.push_back(g);
        }
    }
    static int64_t intOf(const Values& v, const char* field, int64_t fallback = 0) {
        const Json* j = v.get(field);
        return j && j->is_number_integer() ? j->get<int64_t>() : fallback;
    }

    void noteWays(const std::string& code, const eng::NodeSpec& root, const Values& stageA) {
        StageWays& w = ways_[code];
        w.need = intOf(stageA, "clear_cnt", 99999);
        flagGifts(stageA.get("conditions"), {}, w.gifts, true);
        std::function<void(const eng::NodeSpec&, bool, Facts)> visit = [&](const eng::NodeSpec& n, bool isRoot,
                                                                           Facts shownBy) {
            for (auto& b : n.behaviours) {
                if (isRoot) continue;
                const Values& v = valuesOf(b);
                Facts needs = shownBy;
                flagNeeds(v.get("conditions"), needs);
                const std::string what = n.name;
                if (const Json* next = v.get("nextStage")) {
                    Way way{eng::jsonToText(*next), what, needs, v.is("StairUp")};
                    if (v.is("BuildAirplain") || v.is("BuildRock")) way.needs.insert(game::item::Ticket);
                    if (v.is("BuildRainbow")) way.needs.insert(game::item::Rainbow);
                    if (v.is("BuildRock")) way.needs.insert(kFlagFact + kRockFlag);
                    if (v.is("MagicSquare")) {
                        if (int64_t f = intOf(v, "flag"); f > 0) way.needs.insert(kFlagFact + f);
                        if (int64_t i = intOf(v, "item_id", -1); i >= 0 && i < kItemMax) way.needs.insert(i);
                    }
                    w.ways.push_back(way);
                }
                if (v.is("CharaCat")) w.ways.push_back({"an ending", what, needs, false});
                if (v.is("StageFire")) {
                    if (int64_t f = intOf(v, "flag_on"); f > 0) w.gifts.push_back({kFlagFact + f, {}, true});
                    // A hazard without its gear burns to the end: the stair waits for the gear.
                    if (int64_t g = intOf(v, "item_id"); g >= 1 && g < kItemMax) w.counters.push_back({0, {g}});
                }
                if (v.is("Item"))
                    if (int64_t i = intOf(v, "item_id", -1); i >= 0 && i < kItemMax) {
                        Facts n2 = needs;
                        if (int64_t f = intOf(v, "flag"); f > 0) n2.insert(kFlagFact + f);
                        w.gifts.push_back({i, n2});
                    }
                if (v.is("Parts")) flagGifts(v.get("conditions"), needs, w.gifts, false);
                if (v.is("Vase"))
                    if (int64_t f = intOf(v, "flag"); f > 0) w.gifts.push_back({kFlagFact + f, {game::item::Hammer}});
                const int64_t c = intOf(v, "clear_cnt");
                if (c <= 0) continue;
                Counter counter{c, needs};
                if (v.is("EnemyFire"))
                    if (int64_t i = intOf(v, "weak_item_id", -1); i >= 0 && i < kItemMax) counter.needs.insert(i);
                if (v.is("EnemyBoss"))
                    if (const Json* list = v.get("weak_item_id"); list && list->is_array())
                        for (auto& id : *list)
                            if (id.is_number_integer() && id.get<int64_t>() >= 0 && id.get<int64_t>() < kItemMax)
                                counter.needs.insert(id.get<int64_t>());
                if (v.is("Vase")) counter.needs.insert(game::item::Hammer);
                w.counters.push_back(counter);
            }
            for (auto& c : n.children) visit(c, false, shownBy);
        };
        visit(root, true, {});
    }

    // held grown by what the stage hands out to whoever holds it (only what comes on arrival
    // when arrivalOnly), until nothing more comes.
    static Facts withGifts(const StageWays& w, Facts held, bool arrivalOnly = false) {
        for (bool grew = true; grew;) {
            grew = false;
            for (auto& g : w.gifts)
                if ((g.onArrival || !arrivalOnly) && !held.count(g.fact) &&
                    std::includes(held.begin(), held.end(), g.needs.begin(), g.needs.end()))
                    grew = held.insert(g.fact).second || grew;
        }
        return held;
    }

    // What the stair waits for, for a player holding held: the facts missing from the cheapest
    // way to beat enough of what counts (empty when held is enough), or nullopt when no holding
    // can ever clear it.
    static std::optional<Facts> stairWants(const StageWays& w, const Facts& held) {
        if (w.need == 99999) return std::nullopt;
        int64_t free = 0;
        Facts wanted;
        std::vector<const Counter*> costly;
        for (auto& c : w.counters) {
            Facts missing;
            std::set_difference(c.needs.begin(), c.needs.end(), held.begin(), held.end(),
                                std::inserter(missing, missing.end()));
            if (missing.empty())
                free += c.count;
            else if (c.count == 0)
                wanted.insert(missing.begin(), missing.end());  // a hazard: its gear, whatever the count
            else
                costly.push_back(&c);
        }
        for (auto* c : costly) {
            if (free >= w.need) break;
            wanted.insert(c->needs.begin(), c->needs.end());
            free += c->count;
        }
        for (auto f : held) wanted.erase(f);
        return wanted;
    }

    // A stage no holding can leave but by falling is a trap. What a player is sure to hold on
    // arrival, whatever order he plays in, is what every way in asks of him: the stair out of a
    // cleared stage asks what clearing it takes, a building its key or the flag that shows it.
    // Where some way in leaves him without what every way out needs, he is stuck.
    void checkNoTraps() {
        const std::set<std::string> reached = reachableAvoiding("");
        std::map<std::string, Facts> sure;  // absent: nothing has come here yet (everything is sure)
        sure[kHomeStage] = withGifts(ways_[kHomeStage], {}, true);
        for (bool changed = true; changed;) {
            changed = false;
            for (auto& from : reached) {
                auto at = sure.find(from);
                if (at == sure.end()) continue;
                const StageWays& w = ways_[from];
                for (auto& way : w.ways) {
                    if (!stageCodes_.count(way.to) || way.to == from) continue;
                    Facts held = at->second;
                    held.insert(way.needs.begin(), way.needs.end());
                    if (way.stair) {
                        auto more = stairWants(w, held);
                        if (!more) continue;
                        held.insert(more->begin(), more->end());
                    }
                    held = withGifts(ways_[way.to], held, true);
                    auto [it, fresh] = sure.emplace(way.to, held);
                    if (fresh) {
                        changed = true;
                        continue;
                    }
                    Facts both;
                    std::set_intersection(it->second.begin(), it->second.end(), held.begin(), held.end(),
                                          std::inserter(both, both.end()));
                    if (both != it->second) it->second = std::move(both), changed = true;
                }
            }
        }
        for (auto& [code, arrived] : sure) {
            const StageWays& w = ways_[code];
            // What he finds here before he goes is his too.
            const Facts held = withGifts(w, arrived);
            if (w.ways.empty()) continue;  // a stage with no way out at all is an ending's, not a trap
            std::string asks;
            bool out = false;
            for (auto& way : w.ways) {
                Facts wants;
                std::set_difference(way.needs.begin(), way.needs.end(), held.begin(), held.end(),
                                    std::inserter(wants, wants.end()));
                if (way.stair) {
                    auto more = stairWants(w, held);
                    if (!more) continue;
                    wants.insert(more->begin(), more->end());
                }
                if (wants.empty()) {
                    out = true;
                    break;
                }
                std::string list;
                for (auto f : wants) list += (list.empty() ? "" : " and ") + factText(f);
                asks += (asks.empty() ? "" : "; ") + way.what + " wants " + list;
            }
            if (!out)
                problem(kStagePrefix + code, "a trap: a player can come here without what every way out asks (" + asks +
                                                 "), and then leave only by falling");
        }
    }

    void checkItemId(const std::string& at, const Json* v) {
        const int64_t id = v && v->is_number_integer() ? v->get<int64_t>() : -1;
        if (id < 0 || id >= kItemMax)
            problem(at, "item id " + (v ? v->dump() : std::string("(none)")) + " is outside 0 to " +
                            std::to_string(kItemMax - 1));
    }

    void checkConditions(const std::string& where, const Json& list) {
        static const std::set<std::string> kinds = {"flag_on", "flag_message", "flag_show", "flag_hide"};
        if (!list.is_array()) return;
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            std::string at = where + " conditions[" + std::to_string(i) + "]";
            if (!c.is_object()) continue;
            if (!kinds.count(c.value("kind", ""))) problem(at, "unknown kind \"" + c.value("kind", "") + "\"");
            for (const char* key : {"flag", "flag_on"}) {
                int64_t f = 0;
                if (c.contains(key) && c[key].is_number_integer()) f = c[key].get<int64_t>();
                if (f < 0 || f >= kFlagMax)
                    problem(at, std::string(key) + " " + std::to_string(f) + " is not a story flag");
            }
        }
    }

    // ---- walking every node -------------------------------------------------------------
    // find(path): whether an object reference would find something.
    using Finder = std::function<bool(const std::string&)>;

    static const eng::NodeSpec* childPath(const eng::NodeSpec& from, const std::string& path) {
        const eng::NodeSpec* cur = &from;
        size_t start = 0;
        while (cur) {
            size_t end = path.find('/', start);
            std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const eng::NodeSpec* next = nullptr;
            for (auto& c : cur->children)
                if (c.name == part) {
                    next = &c;
                    break;
                }
            cur = next;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return cur;
    }

    static bool findInRoots(const std::vector<eng::NodeSpec>& roots, const std::string& path) {
        std::string p = !path.empty() && path[0] == '/' ? path.substr(1) : path;
        size_t slash = p.find('/');
        std::string first = p.substr(0, slash);
        for (auto& r : roots) {
            if (r.name != first) continue;
            if (slash == std::string::npos || childPath(r, p.substr(slash + 1))) return true;
        }
        // A plain name is looked up anywhere in the scene.
        if (slash == std::string::npos) {
            std::function<bool(const eng::NodeSpec&)> any = [&](const eng::NodeSpec& n) {
                if (n.name == p) return true;
                for (auto& c : n.children)
                    if (any(c)) return true;
                return false;
            };
            for (auto& r : roots)
                if (any(r)) return true;
        }
        return false;
    }

    void walkTemplate(const std::string& path, const eng::NodeSpec& root) {
        const std::vector<eng::NodeSpec>* mainScene = scenes_.count("Main") ? &scenes_.at("Main") : nullptr;
        Finder find = [&](const std::string& ref) {
            if (ref == "." || (ref[0] != '/' && childPath(root, ref))) return true;
            return mainScene && findInRoots(*mainScene, ref);  // a template may point into the scene it joins
        };
        walk(path, root, find);
    }

    void walkScene(const std::string& name, const std::vector<eng::NodeSpec>& roots) {
        Finder find = [&](const std::string& ref) { return findInRoots(roots, ref); };
        for (auto& r : roots) walk("Scenes/" + name + " " + r.name, r, find);
    }

    void walk(const std::string& where, const eng::NodeSpec& n, const Finder& find) {
        std::string at = where + (n.name.empty() ? "" : " (" + n.name + ")");
        if (n.sprite) needPicture(at, n.sprite->image);
        if (n.anim)
            for (auto& f : n.anim->frames) needPicture(at + " animation", f);
        for (auto& b : n.behaviours) checkBehaviour(at, valuesOf(b), find);
        for (auto& c : n.children) walk(where, c, find);
    }

    void checkBehaviour(const std::string& at, const Values& v, const Finder& find) {
        const std::string cls = v.cls->name;
        for (auto& [field, value] : v.byName) {
            const std::string& type = v.typeOf.at(field);
            // Pictures named in behaviour fields (closed and open chests, item icons).
            std::function<void(const Json&)> pictures = [&](const Json& j) {
                if (j.is_string() && startsWith(j.get<std::string>(), "Sprites/"))
                    needPicture(at + " " + cls + "." + field, j.get<std::string>());
                else if (j.is_array())
                    for (auto& e : j) pictures(e);
            };
            pictures(value);
            if ((type == "object" || type == "ref") && value.is_string() && !value.get<std::string>().empty() &&
                !find(value.get<std::string>()))
                problem(v.where(field, at),
                        cls + "." + field + " refers to \"" + value.get<std::string>() + "\", which is not there");
            if (field == "nextStage") {
                std::string code = eng::jsonToText(value);
                if (!knownStages_.count(code))
                    problem(v.where(field, at), cls + ".nextStage leads to \"" + code + "\", which is no stage");
            }
        }
        // Buildings test story flags on their first frame; a hazard reads an item and a flag.
        if (v.is("Build"))
            if (const Json* c = v.get("conditions")) checkConditions(at + " " + cls, *c);
        if (v.is("StageFire")) {
            for (const char* key : {"flag", "flag_on"})
                if (const Json* f = v.get(key); f && f->is_number_integer() && f->get<int64_t>() >= kFlagMax)
                    problem(at, cls + "." + key + " " + f->dump() + " is not a story flag");
            if (const Json* i = v.get("item_id"); i && i->is_number_integer() && i->get<int64_t>() >= 1)
                checkItemId(at + " " + cls, i);
        }
        if (v.is("Enemy")) {
            int64_t code = -1;
            if (const Json* c = v.get("enemy_code"); c && c->is_number_integer()) code = c->get<int64_t>();
            if (code < 0 || code >= int64_t(enemyRecords_.size()))
                problem(v.where("enemy_code", at), "enemy_code " + std::to_string(code) + " has no record in PEnemy");
            else if (!enemyRecords_[size_t(code)])
                problem(v.where("enemy_code", at),
                        "enemy_code " + std::to_string(code) + " has an incomplete record in PEnemy");
            std::string tmpl = v.get("enemy_template") ? eng::jsonToText(*v.get("enemy_template")) : "";
            if (!templates_by_path_.count(kEnemyPrefix + tmpl))
                problem(v.where("enemy_template", at),
                        "enemy_template \"" + tmpl + "\": no panel copy " + kEnemyPrefix + tmpl);
            checkSpecialEnemy(at, v);
        }
    }

    // The weak items, flags and countdown pictures of bosses, flames and time bombs.
    void checkSpecialEnemy(const std::string& at, const Values& v) {
        auto weakItem = [&](const std::string& cls, const Json& id) {
            const int64_t i = id.is_number_integer() ? id.get<int64_t>() : -1;
            if (!(i >= 0 && i < kItemMax) && i <= game::item::None)
                problem(at, cls + ".weak_item_id " + id.dump() + " is no item (0 to " + std::to_string(kItemMax - 1) +
                                ", or above " + std::to_string(game::item::None) + " for none)");
        };
        auto intField = [&](const char* field) -> int64_t {
            const Json* j = v.get(field);
            return j && j->is_number_integer() ? j->get<int64_t>() : -1;
        };
        if (v.is("EnemyBoss")) {
            if (const Json* list = v.get("weak_item_id"); list && list->is_array())
                for (auto& id : *list) weakItem("EnemyBoss", id);
            if (const int64_t f = intField("on_flag"); f < 0 || f >= kFlagMax)
                problem(at, "EnemyBoss.on_flag " + std::to_string(f) + " is not a story flag");
            if (const int64_t r = intField("on_flag9"); r < 0 || r >= kRanks)
                problem(at, "EnemyBoss.on_flag9 " + std::to_string(r) + " is no rank (0 to " +
                                std::to_string(kRanks - 1) + ")");
        }
        if (v.is("EnemyFire"))
            if (const Json* id = v.get("weak_item_id")) weakItem("EnemyFire", *id);
        if (v.is("EnemyJigenbakudan")) {
            const int64_t id = intField("id");
            const Json* spr = v.get("Spr");
            if (id < 1 || id > 9) problem(at, "EnemyJigenbakudan.id " + std::to_string(id) + " is outside 1 to 9");
            // A list shorter than the count leaves the later pictures empty.
            for (int64_t i = 0; spr && spr->is_array() && i <= id; ++i)
                if (i >= int64_t(spr->size()) || !(*spr)[size_t(i)].is_string() ||
                    (*spr)[size_t(i)].get<std::string>().empty())
                    problem(at, "EnemyJigenbakudan.Spr[" + std::to_string(i) + "] has no picture for that count");
        }
    }

    fs::path dir_;
    eng::Templates* templates_ = nullptr;
    std::vector<std::string> problems_;
    std::vector<std::string> warnings_;  // told, but the content still counts as clean
    std::set<std::string> pictures_, brokenPictures_;
    std::map<std::string, std::shared_ptr<eng::NodeSpec>> templates_by_path_;
    std::map<std::string, std::vector<eng::NodeSpec>> scenes_;
    std::set<std::string> stageCodes_;   // stages that parse
    std::set<std::string> knownStages_;  // every stage file, broken or not
    std::vector<bool> enemyRecords_;
    std::map<std::string, std::set<std::string>> leadsTo_;    // stage code -> stages its objects lead to
    std::map<int64_t, std::vector<std::string>> itemPlaces_;  // item id -> stages that hold it
    std::map<int64_t, std::vector<std::pair<std::string, std::string>>>
        ownFlags_;  // story flag -> (stage, fire or vase) raising it
    std::map<int64_t, std::vector<std::pair<std::string, std::string>>>
        shownBy_;  // story flag -> (stage, object) it shows
    std::map<std::string, std::vector<std::pair<std::string, int64_t>>> weakItems_;  // stage -> (enemy, item it needs)
    std::map<std::string, StageWays> ways_;  // stage code -> its ways out and what clearing it takes
};

}  // namespace

int main(int argc, char** argv) {
    game::registerClasses();
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: content_lint <contentDir>\n";
        return 2;
    }
    fs::path dir = argv[1];
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::cerr << dir.string() << " is not a folder\n";
        return 2;
    }
    try {
        return Lint(fs::absolute(dir)).run();
    } catch (const std::exception& e) {
        // A file system that answers with an error (a link loop deep in a path, a folder that
        // vanished mid-run) ends the check with a message, never an abort.
        std::cerr << "content_lint stopped: " << e.what() << "\n";
        return 1;
    }
}
