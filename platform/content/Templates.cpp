/*
 * Turns JSON text into trees of NodeSpec, and those trees into objects in the World. Reading and
 * building are separate phases: the read* methods fill a spec and stop at the first error, with
 * its file and line, and nothing is created in the world until build() walks a finished spec.
 * Building has an order of its own: build() creates the objects and sets aside the fields that may
 * refer to other objects, finish() sets those once the whole copy stands, and awakeTree() runs
 * last. Parsed templates and scenes, and failures too, stay in caches until clearCache() is
 * called.
 */
#include "platform/content/Templates.h"

#include <iostream>
#include <set>

#include "platform/content/JsonText.h"
#include "platform/content/Parts.h"
#include "platform/content/Resources.h"
#include "platform/content/WholeNumber.h"
#include "platform/render/View.h"
#include "platform/scene/World.h"

namespace eng {

// Counts the node itself and its whole subtree, so a leaf gives 1 and a node with two leaf
// children gives 3. The limit kMaxObjectsPerCopy is measured with this.
size_t NodeSpec::count() const {
    size_t n = 1;
    for (auto& c : children) n += c.count();
    return n;
}

Templates::Templates(Resources& resources, World& world) : resources_(resources), world_(world) {}

// The names given here are the keys readOwnKeys() accepts for the node itself. A key that is
// neither here, nor a part, nor in kStructureKeys is refused as unknown.
void NodeSpec::describe(Describe<NodeSpec>& d) {
    d.field("name", &NodeSpec::name).field("tag", &NodeSpec::tag).field("active", &NodeSpec::active);
    d.field("canvas", &NodeSpec::canvas).field("pos", &NodeSpec::pos).field("rot", &NodeSpec::rot);
    d.field("scale", &NodeSpec::scale);
}

// The text being read, with where each of its values stands.
struct Templates::Source {
    std::string where;
    JsonLines lines;
    // Belongs to the caller. fail() writes through it without a check, so it must be set before
    // anything is read; parseNode() and parseScene() do so when they make the Source.
    mutable std::string* error = nullptr;

    std::string at(int line) const {
        std::string s = where;
        s += ':';
        s += std::to_string(line);
        return s;
    }
    // Reports msg at the line where the value stands; always false.
    bool fail(int line, const std::string& msg) const {
        *error = JsonError{line, msg}.at(where);
        return false;
    }
};

namespace {

// The root is depth 0, so children may nest 16 levels below it. The count covers one text: a
// template reached through load() starts again at 0.
constexpr int kMaxDepth = 16;

// Keys that readOwnKeys() passes over. Four of them have a reader of their own; "comment" has
// none, so it may hold any value.
const std::set<std::string> kStructureKeys = {"behaviours", "children", "template", "set", "comment"};

// Refs are checked when a copy is made; at parse time only their kind is known.
bool isRefError(const std::string& e) {
    // This matches the wording of the setters' messages. If that wording changes, a reference that
    // can't be resolved yet would be refused at parse time.
    return e.find("no object at") != std::string::npos || e.find("no such behaviour") != std::string::npos;
}

// Tries the value on a spare instance of the class, so a wrong type is told with file and line
// while parsing and not when a copy is built. One instance per class is made on first use and kept
// for the life of the program.
bool checkValue(const ClassInfo* cls, const FieldInfo* f, const Json& v, std::string& err) {
    if (!cls->make) return true;
    static std::map<const ClassInfo*, std::unique_ptr<Behaviour>> probes;
    auto& probe = probes[cls];
    if (!probe) probe = cls->make();
    std::string e;
    // A scratch copy of the field: set() replaces whole values, so the probe stays harmless.
    if (f->set(f->target(probe.get()), v, RefResolver(), e) || isRefError(e)) return true;
    err = e;
    return false;
}

// A field's error names the entry and member at fault ("[2] flag: ..."); follows them into
// the value to the line where the bad part itself stands.
int lineOfError(const Json& value, const std::string& err, const JsonLines& lines, int line) {
    // For "[2] flag: bad value", the first pass reads index 2, takes the line of that entry and
    // moves to position 4; the second reads "flag", takes its line and moves to 10. "bad value"
    // holds no ": ", so the walk stops and the line of "flag" is returned.
    const Json* v = &value;
    size_t at = 0;
    while (v && at < err.size()) {
        if (err[at] == '[') {
            size_t close = err.find("] ", at);
            size_t index = 0;
            if (close == std::string::npos ||
                !parseWholeNumber(std::string_view(err).substr(at + 1, close - at - 1), index) || !v->is_array() ||
                index >= v->size())
                break;
            // A line of 0 means none is known, so the line of the enclosing value is kept.
            if (int l = lines.of(*v, index)) line = l;
            v = &(*v)[index];
            at = close + 2;
        } else {
            size_t colon = err.find(": ", at);
            if (colon == std::string::npos || !v->is_object()) break;
            std::string name = err.substr(at, colon - at);
            auto it = v->find(name);
            // The message proper may contain ": " as well. Text before it that names no member
            // ends the walk, and the last line found stands.
            if (it == v->end()) break;
            if (int l = lines.of(*v, name)) line = l;
            v = &*it;
            at = colon + 2;
        }
    }
    return line;
}

// Sets one member of a record (a part, or the node itself) from a template value.
bool setMember(const ClassInfo& record, void* target, const std::string& what, const Json& obj, const std::string& key,
               const Templates::Source& src) {
    int line = src.lines.of(obj, key);
    const FieldInfo* f = record.field(key);
    if (!f) return src.fail(line, "unknown key \"" + key + "\"" + (what.empty() ? "" : " in \"" + what + "\""));
    std::string e;
    const Json& v = obj[key];
    // With what = "sprite" and key = "order" the message starts "sprite.order: "; for the node's
    // own keys what is empty and it starts with the key alone.
    if (!f->set(target, v, RefResolver(), e))
        return src.fail(lineOfError(v, e, src.lines, line), (what.empty() ? "" : what + ".") + key + ": " + e);
    return true;
}
}  // namespace

bool Templates::readBase(const Json& j, NodeSpec& out, const Source& src) {
    auto it = j.find("template");
    if (it == j.end()) return true;
    int line = src.lines.of(j, "template");
    if (!it->is_string()) return src.fail(line, "\"template\" must be a resource path");
    std::string path = it->get<std::string>();
    auto base = load(path);
    // load() gives null both for a missing file and for one that failed, so resolve() is asked
    // again to tell them apart. A template that is still being loaded, because it includes itself,
    // is also null here and is told as broken.
    if (!base)
        return src.fail(line,
                        "template \"" + path + "\" " + (resources_.resolve(path) ? "is broken" : "does not exist"));
    // Replaces the whole of out, so this must come before the other readers. It is a copy: later
    // changes to out don't reach the cached template.
    out = *base;
    return true;
}

bool Templates::readOwnKeys(const Json& j, NodeSpec& out, const Source& src) {
    for (auto& [k, v] : j.items()) {
        if (kStructureKeys.count(k)) continue;
        if (const PartInfo* part = findPart(k)) {
            if (!v.is_object()) return src.fail(src.lines.of(j, k), "\"" + k + "\" must be an object");
            // make() runs before the members are looked at, so an empty object such as "sprite":
            // {} still reaches it.
            void* target = part->make(out);
            for (auto& [field, value] : v.items()) {
                (void)value;
                if (!setMember(*part->fields, target, k, v, field, src)) return false;
            }
            continue;
        }
        if (!setMember(recordInfo<NodeSpec>(), &out, "", j, k, src)) return false;
    }
    return true;
}

namespace {
// Appends values and never replaces earlier ones. If the template gives hp 3 and "set" gives hp 5,
// both stay in the list, and build() applies them in order, so 5 wins.
bool addValues(NodeSpec::BehaviourSpec& b, const Json& fields, bool skipClass, const Templates::Source& src) {
    for (auto& [k, v] : fields.items()) {
        // In a "behaviours" entry "class" names the type and is no field. Under "set" it gets no
        // such treatment and is looked up like any other field.
        if (skipClass && k == "class") continue;
        int line = src.lines.of(fields, k);
        const FieldInfo* f = b.cls->field(k);
        if (!f) return src.fail(line, "behaviour " + b.cls->name + " has no field \"" + k + "\"");
        std::string e;
        if (!checkValue(b.cls, f, v, e))
            return src.fail(lineOfError(v, e, src.lines, line), b.cls->name + "." + k + ": " + e);
        b.values.emplace_back(f, v);
        // Pushed together with the value, so that origins[i] belongs to values[i].
        b.origins.push_back(src.at(line));
    }
    return true;
}
}  // namespace

bool Templates::readBehaviours(const Json& j, NodeSpec& out, const Source& src) {
    auto it = j.find("behaviours");
    if (it == j.end()) return true;
    const Json& list = *it;
    if (!list.is_array()) return src.fail(src.lines.of(j, "behaviours"), "\"behaviours\" must be a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& bj = list[i];
        int line = src.lines.of(list, i);
        if (!bj.is_object() || !bj.contains("class") || !bj["class"].is_string())
            return src.fail(line, "a behaviour needs a \"class\"");
        std::string cname = bj["class"].get<std::string>();
        const ClassInfo* cls = Registry::instance().find(cname);
        // A class that is registered but has no make can't be created, so it is refused like an
        // unknown one.
        if (!cls || !cls->make) return src.fail(src.lines.of(bj, "class"), "unknown behaviour \"" + cname + "\"");
        NodeSpec::BehaviourSpec b;
        b.cls = cls;
        if (!addValues(b, bj, true, src)) return false;
        // Added after the behaviours the template brought, even when the class is the same. To
        // change an inherited behaviour, a node uses "set".
        out.behaviours.push_back(std::move(b));
    }
    return true;
}

bool Templates::readOverrides(const Json& j, NodeSpec& out, const Source& src) {
    auto it = j.find("set");
    if (it == j.end()) return true;
    const Json& set = *it;
    if (!set.is_object()) return src.fail(src.lines.of(j, "set"), "\"set\" must map behaviour names to fields");
    for (auto& [cname, fields] : set.items()) {
        int line = src.lines.of(set, cname);
        NodeSpec::BehaviourSpec* target = nullptr;
        // Takes the first behaviour whose class, or one of its base classes, has the name. With
        // two behaviours of one class the second can't be reached. Fields are then looked up in
        // the behaviour's actual class, so a base name also gives access to fields of the derived
        // class.
        for (auto& b : out.behaviours)
            for (const ClassInfo* c = b.cls; c && !target; c = c->base())
                if (c->name == cname) target = &b;
        if (!target) return src.fail(line, "\"set\" names " + cname + ", which the node does not have");
        if (!fields.is_object()) return src.fail(line, "\"set\"." + cname + " must be an object");
        if (!addValues(*target, fields, false, src)) return false;
    }
    return true;
}

bool Templates::readChildren(const Json& j, NodeSpec& out, const Source& src, int depth) {
    auto it = j.find("children");
    if (it == j.end()) return true;
    const Json& list = *it;
    if (!list.is_array()) return src.fail(src.lines.of(j, "children"), "\"children\" must be a list");
    // Includes the children that came from the template, so only the change each entry makes is
    // added below.
    size_t total = out.count();
    // A child named like one the instanced template already has starts from that child and
    // replaces it in place: an area's base stage is refined by name, not appended to.
    const size_t inherited = out.children.size();
    for (size_t i = 0; i < list.size(); ++i) {
        // Searched afresh for each entry, since push_back() may move the children and leave an
        // older pointer dangling. The search covers inherited children only: two new entries with
        // the same name both get appended.
        NodeSpec* same = nullptr;
        if (list[i].is_object() && list[i].contains("name") && list[i]["name"].is_string())
            for (size_t k = 0; k < inherited && !same; ++k)
                if (out.children[k].name == list[i]["name"].get<std::string>()) same = &out.children[k];
        NodeSpec child = same ? *same : NodeSpec{};
        if (!readNode(list[i], child, src, depth + 1)) return false;
        // If an inherited child of 2 objects grows to 3, the total rises by 1. If it shrinks from
        // 4 to 1, the unsigned difference wraps around, but so does the sum, and the total still
        // drops by 3.
        total += child.count() - (same ? same->count() : 0);
        if (total > kMaxObjectsPerCopy)
            return src.fail(src.lines.of(list, i), "one copy would make more than " +
                                                       std::to_string(kMaxObjectsPerCopy) +
                                                       " objects (templates that instance each other too often?)");
        if (same)
            *same = std::move(child);
        else
            out.children.push_back(std::move(child));
    }
    return true;
}

bool Templates::readNode(const Json& j, NodeSpec& out, const Source& src, int depth) {
    if (!j.is_object()) return src.fail(0, "an object node must be a JSON object");
    if (depth > kMaxDepth) return src.fail(0, "templates nest too deep (a template that includes itself?)");
    // The order matters: readBase() overwrites out, readOverrides() needs the behaviours of both
    // the template and the node, and readChildren() matches names against inherited children.
    // After a failure out is left partly filled.
    return readBase(j, out, src) && readOwnKeys(j, out, src) && readBehaviours(j, out, src) &&
           readOverrides(j, out, src) && readChildren(j, out, src, depth);
}

bool Templates::parseNode(const std::string& text, const std::string& where, NodeSpec& out, std::string& error) {
    Source src{where, {}, &error};
    Json j;
    JsonError e;
    if (!parseJson(text, j, e, &src.lines)) {
        error = e.at(where);
        return false;
    }
    if (!readNode(j, out, src, 0)) return false;
    if (out.count() > kMaxObjectsPerCopy)
        return src.fail(src.lines.root(),
                        "one copy would make more than " + std::to_string(kMaxObjectsPerCopy) + " objects");
    return true;
}

std::shared_ptr<const NodeSpec> Templates::load(const std::string& resourcePath) {
    auto it = cache_.find(resourcePath);
    if (it != cache_.end()) return it->second;
    cache_[resourcePath] = nullptr;  // guards against a template that includes itself
    std::shared_ptr<const NodeSpec> result;
    if (auto file = resources_.resolve(resourcePath)) {
        auto text = resources_.loadText(resourcePath);
        auto node = std::make_shared<NodeSpec>();
        std::string error;
        // An empty error after this means the text could not be read at all, since parseNode()
        // sets a message when it fails.
        if (text && parseNode(*text, file->string(), *node, error))
            result = node;
        else
            resources_.reportOnce(error.empty() ? file->string() + ": cannot be read" : error);
    } else if (!Resources::isSafePath(resourcePath)) {
        resources_.reportOnce("resource \"" + resourcePath + "\"", "refused: resource paths stay inside content/");
    }
    // Takes the place of the null put in above. A failed load leaves null here, so the file isn't
    // tried again before clearCache().
    cache_[resourcePath] = result;
    return result;
}

// Creates the object, then its behaviours, then its children, adding to refs the setters that must
// wait. The caller must run finish() on refs while node is still alive and unmoved.
Object* Templates::build(const NodeSpec& node, Object* parent,
                         std::vector<std::function<void(const RefResolver&)>>& refs) {
    Object* o = world_.create(node.name, parent);
    o->setTag(node.tag);
    o->setActive(node.active);
    o->setCanvasRoot(node.canvas);
    o->position = node.pos;
    o->rotation = node.rot;
    o->scale = node.scale;
    for (auto& part : objectParts()) part.copy(node, *o);
    for (auto& bs : node.behaviours) {
        auto b = bs.cls->make();
        b->class_ = bs.cls;
        Behaviour* raw = o->addBehaviour(std::move(b));
        for (auto& [f, v] : bs.values) {
            // Arrays wait too, whatever they hold, as their entries may be references. The stored
            // function points into node's values and does not copy them.
            if (f->type == "object" || f->type == "ref" || f->type == "array") {
                // References need the whole copy in place first.
                refs.push_back([raw, f = f, v = &v, cls = bs.cls](const RefResolver& r) {
                    std::string e;
                    if (!f->set(f->target(raw), *v, r, e))
                        std::cerr << cls->name << "." << f->name << ": " << e << "\n";
                });
                continue;
            }
            std::string e;
            if (!f->set(f->target(raw), v, RefResolver(), e))
                std::cerr << bs.cls->name << "." << f->name << ": " << e << "\n";
        }
    }
    for (auto& c : node.children) build(c, o, refs);
    return o;
}

Object* Templates::finish(Object* root, std::vector<std::function<void(const RefResolver&)>>& refs, bool sceneWide) {
    RefResolver resolve = [&](const std::string& path) -> Object* {
        if (path.empty()) return nullptr;
        if (path[0] == '/') return world_.findPath(path.substr(1), true);
        // Inside a template copy, its own objects are tried first, so two copies of one template
        // each bind to their own parts. The rest of the world is searched only if that fails.
        if (!sceneWide && root) {
            if (path == ".") return root;
            Object* cur = root;
            size_t start = 0;
            // For "Arm/Hand" the first pass takes child "Arm" and sets start to 4; the second
            // finds no further slash, takes "Hand" and stops. A missing step makes cur null and
            // ends the loop.
            while (cur) {
                size_t end = path.find('/', start);
                cur = cur->child(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos) break;
                start = end + 1;
            }
            if (cur) return cur;
        }
        if (Object* o = world_.findPath(path, true)) return o;
        return world_.find(path);
    };
    // Runs in the order the fields were collected, so for a field given twice the later value wins
    // here too.
    for (auto& fn : refs) fn(resolve);
    return root;
}

Object* Templates::instantiate(const NodeSpec& node, Object* parent) {
    std::vector<std::function<void(const RefResolver&)>> refs;
    Object* root = build(node, parent, refs);
    finish(root, refs, false);
    // Comes after finish(), so behaviours find their references already set when they wake. Waking
    // may remove the root itself, and the caller then gets null.
    world_.awakeTree(root);
    return root->removed() ? nullptr : root;
}

Object* Templates::instantiate(const std::string& resourcePath, Object* parent) {
    // Holding the shared pointer keeps the spec alive through the build, even if the cache is
    // cleared meanwhile.
    auto node = load(resourcePath);
    if (!node) return nullptr;
    return instantiate(*node, parent);
}

bool Templates::parseScene(const std::string& text, const std::string& where, SceneSpec& out,
                           std::vector<std::string>& problems) {
    std::string error;
    Source src{where, {}, &error};
    Json j;
    JsonError e;
    if (!parseJson(text, j, e, &src.lines) || !j.is_object()) {
        problems.push_back(!e.message.empty() ? e.at(where) : where + ": a scene is a JSON object");
        return false;
    }
    // A bad camera or canvas value is told and left at its default; the scene still loads.
    auto read = [&](const Json& obj, const char* key, auto& value) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        const ValueCodec& codec = codecOf<std::decay_t<decltype(value)>>();
        if (codec.set(codec, &value, *it, RefResolver(), error)) return true;
        // The codec's message in error is joined into the new text before fail() overwrites error
        // with the full line.
        src.fail(src.lines.of(obj, key), std::string(key) + ": " + error);
        problems.push_back(error);
        return false;
    };
    if (auto c = j.find("camera"); c != j.end() && c->is_object()) {
        float half = 0;
        if (read(*c, "halfSize", half)) out.halfSize = half;
        Vec2 centre;
        // Read as two separate statements of one declaration, so y is read even when x succeeds;
        // joining the calls with || would skip it. Either one is enough to set the centre.
        bool x = read(*c, "x", centre.x), y = read(*c, "y", centre.y);
        if (x || y) out.center = centre;
        Color col;
        if (read(*c, "background", col)) out.background = col;
    }
    if (auto c = j.find("canvas"); c != j.end() && c->is_object()) {
        // A canvas that gives only "width": 400 becomes 400 by 640.
        Vec2 size{360, 640};
        read(*c, "width", size.x);
        read(*c, "height", size.y);
        out.canvasSize = size;
    }
    auto objects = j.find("objects");
    if (objects == j.end()) return true;
    if (!objects->is_array()) {
        problems.push_back(where + ": \"objects\" must be a list of nodes");
        return true;
    }
    for (auto& oj : *objects) {
        // A fresh node for each entry, so one that fails halfway is dropped whole and leaves
        // nothing in the next.
        NodeSpec n;
        if (!readNode(oj, n, src, 0)) {
            problems.push_back(error);
            continue;  // the rest of the scene still loads
        }
        out.objects.push_back(std::move(n));
    }
    return true;
}

std::shared_ptr<const SceneSpec> Templates::loadScene(const std::string& name) {
    auto it = scenes_.find(name);
    if (it != scenes_.end()) return it->second;
    std::string path = "Scenes/" + name;
    std::shared_ptr<SceneSpec> scene;
    auto file = resources_.resolve(path);
    auto text = resources_.loadText(path);
    if (!file || !text) {
        resources_.reportOnce("scene \"" + name + "\"", "not found in content/Scenes");
        // Stores the null as well as returning it, so a missing scene isn't looked for again
        // before clearCache().
        return scenes_[name] = nullptr;
    }
    std::vector<std::string> problems;
    scene = std::make_shared<SceneSpec>();
    if (!parseScene(*text, file->string(), *scene, problems)) scene = nullptr;
    // Problems are told even when the scene loaded, since parts of it may have been left out.
    for (auto& p : problems) resources_.reportOnce(p);
    return scenes_[name] = scene;
}

bool Templates::buildScene(const std::string& name, View& view) {
    auto scene = loadScene(name);
    if (!scene) return false;
    if (scene->halfSize) view.halfSize = *scene->halfSize;
    // The centre goes back to 0, 0 when the scene gives none, while the other view settings keep
    // their present values.
    view.center = scene->center.value_or(Vec2{0, 0});
    if (scene->background) view.background = *scene->background;
    if (scene->canvasSize) {
        view.canvasW = scene->canvasSize->x;
        view.canvasH = scene->canvasSize->y;
    }
    std::vector<std::function<void(const RefResolver&)>> refs;
    // ObjRef and not a plain pointer, because waking one root may remove another; the test below
    // skips those that are gone.
    std::vector<ObjRef> roots;
    for (auto& n : scene->objects) roots.emplace_back(build(n, nullptr, refs));
    // Runs after every root is built, so an object may refer to one listed later in the scene.
    // With no single root, paths are looked up in the whole world.
    finish(nullptr, refs, true);
    for (auto& r : roots)
        if (r) world_.awakeTree(r.get());
    return true;
}

}  // namespace eng
