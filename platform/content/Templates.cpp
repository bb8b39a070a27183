#include "platform/content/Templates.h"

#include <iostream>
#include <set>

#include "platform/content/Resources.h"
#include "platform/render/View.h"
#include "platform/scene/World.h"

namespace eng {

size_t NodeSpec::count() const {
    size_t n = 1;
    for (auto& c : children) n += c.count();
    return n;
}

Templates::Templates(Resources& resources, World& world) : resources_(resources), world_(world) {}

namespace {

constexpr int kMaxDepth = 16;

int lineOf(const std::string& text, const std::string& needle) {
    size_t at = text.find(needle);
    if (at == std::string::npos) return 0;
    int line = 1;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

int lineAtByte(const std::string& text, size_t byte) {
    int line = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

bool readFloats(const Json& j, float* out, size_t minN, size_t maxN) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

bool readColor(const Json& j, Color& c) {
    float v[4] = {c.r, c.g, c.b, c.a};
    if (!readFloats(j, v, 3, 4)) return false;
    c = {v[0], v[1], v[2], v[3]};
    return true;
}

// Small typed getters that report the key on a wrong type.
struct Reader {
    const Json& j;
    std::string& err;
    bool ok = true;
    template <class T>
    void get(const char* key, T& out) {
        if (!ok || !j.contains(key)) return;
        try {
            out = j.at(key).get<T>();
        } catch (const std::exception&) {
            ok = false;
            err = std::string("\"") + key + "\" has the wrong type";
        }
    }
};

bool applySprite(const Json& j, Sprite& s, std::string& err) {
    if (!j.is_object()) return err = "\"sprite\" must be an object", false;
    Reader r{j, err};
    r.get("image", s.image);
    r.get("flipX", s.flipX);
    r.get("flipY", s.flipY);
    r.get("enabled", s.enabled);
    r.get("order", s.order);
    if (r.ok && j.contains("color") && !readColor(j["color"], s.color)) return err = "bad sprite \"color\"", false;
    return r.ok;
}

bool applyLabel(const Json& j, Label& l, std::string& err) {
    if (!j.is_object()) return err = "\"label\" must be an object", false;
    Reader r{j, err};
    r.get("text", l.text);
    r.get("size", l.size);
    r.get("width", l.width);
    r.get("enabled", l.enabled);
    r.get("order", l.order);
    std::string align;
    r.get("align", align);
    if (!r.ok) return false;
    if (align == "left") l.align = Align::Left;
    else if (align == "center") l.align = Align::Center;
    else if (align == "right") l.align = Align::Right;
    else if (!align.empty()) return err = "unknown \"align\" \"" + align + "\"", false;
    if (j.contains("color") && !readColor(j["color"], l.color)) return err = "bad label \"color\"", false;
    return true;
}

bool applyHit(const Json& j, HitArea& h, std::string& err) {
    if (!j.is_object()) return err = "\"hit\" must be an object", false;
    Reader r{j, err};
    r.get("x", h.x);
    r.get("y", h.y);
    r.get("w", h.w);
    r.get("h", h.h);
    r.get("enabled", h.enabled);
    return r.ok;
}

bool applyAnim(const Json& j, Animation& a, std::string& err) {
    if (!j.is_object()) return err = "\"anim\" must be an object", false;
    Reader r{j, err};
    r.get("frames", a.frames);
    r.get("fps", a.fps);
    r.get("loop", a.loop);
    r.get("end", a.endEvent);
    return r.ok;
}

const std::set<std::string> kNodeKeys = {"name", "tag", "active", "pos", "rot", "scale", "sprite", "label",
                                         "hit", "anim", "canvas", "behaviours", "children", "template", "set",
                                         "comment"};

// Refs are checked when a copy is made; at parse time only their kind is known.
bool isRefError(const std::string& e) {
    return e.find("no object at") != std::string::npos || e.find("no such behaviour") != std::string::npos;
}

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

}  // namespace

bool Templates::readNode(const Json& j, NodeSpec& out, const std::string& text, const std::string& where,
                         std::string& error, int depth) {
    auto fail = [&](const std::string& msg, const std::string& needle) {
        int line = needle.empty() ? 0 : lineOf(text, needle);
        error = where + (line ? ":" + std::to_string(line) : "") + ": " + msg;
        return false;
    };
    if (!j.is_object()) return fail("an object node must be a JSON object", "");
    if (depth > kMaxDepth) return fail("templates nest too deep (a template that includes itself?)", "");
    for (auto& [k, v] : j.items())
        if (!kNodeKeys.count(k)) return fail("unknown key \"" + k + "\"", "\"" + k + "\"");

    if (j.contains("template")) {
        if (!j["template"].is_string()) return fail("\"template\" must be a resource path", "\"template\"");
        std::string path = j["template"].get<std::string>();
        auto base = load(path);
        if (!base) return fail("template \"" + path + "\" is missing or broken", path);
        out = *base;
    }
    std::string err;
    Reader r{j, err};
    r.get("name", out.name);
    r.get("tag", out.tag);
    r.get("active", out.active);
    r.get("canvas", out.canvas);
    r.get("rot", out.rot);
    if (!r.ok) return fail(err, "");
    if (j.contains("pos")) {
        float p[3] = {0, 0, 0};
        if (!readFloats(j["pos"], p, 2, 3)) return fail("\"pos\" must be [x, y] or [x, y, z]", "\"pos\"");
        out.pos = {p[0], p[1], p[2]};
    }
    if (j.contains("scale")) {
        float s[3] = {1, 1, 1};
        if (!readFloats(j["scale"], s, 2, 3)) return fail("\"scale\" must be [x, y] or [x, y, z]", "\"scale\"");
        out.scale = {s[0], s[1], s[2]};
    }
    if (j.contains("sprite")) {
        if (!out.sprite) out.sprite.emplace();
        if (!applySprite(j["sprite"], *out.sprite, err)) return fail(err, "\"sprite\"");
    }
    if (j.contains("label")) {
        if (!out.label) out.label.emplace();
        if (!applyLabel(j["label"], *out.label, err)) return fail(err, "\"label\"");
    }
    if (j.contains("hit")) {
        if (!out.hit) out.hit.emplace();
        if (!applyHit(j["hit"], *out.hit, err)) return fail(err, "\"hit\"");
    }
    if (j.contains("anim")) {
        if (!out.anim) out.anim.emplace();
        if (!applyAnim(j["anim"], *out.anim, err)) return fail(err, "\"anim\"");
    }

    auto addValues = [&](NodeSpec::BehaviourSpec& b, const Json& fields, bool skipClass) -> bool {
        for (auto& [k, v] : fields.items()) {
            if (skipClass && k == "class") continue;
            const FieldInfo* f = b.cls->field(k);
            if (!f) return fail("behaviour " + b.cls->name + " has no field \"" + k + "\"", "\"" + k + "\"");
            std::string e;
            if (!checkValue(b.cls, f, v, e))
                return fail(b.cls->name + "." + k + ": " + e, "\"" + k + "\"");
            b.values.emplace_back(f, v);
        }
        return true;
    };

    if (j.contains("behaviours")) {
        if (!j["behaviours"].is_array()) return fail("\"behaviours\" must be a list", "\"behaviours\"");
        for (auto& bj : j["behaviours"]) {
            if (!bj.is_object() || !bj.contains("class") || !bj["class"].is_string())
                return fail("a behaviour needs a \"class\"", "\"behaviours\"");
            std::string cname = bj["class"].get<std::string>();
            const ClassInfo* cls = Registry::instance().find(cname);
            if (!cls || !cls->make) return fail("unknown behaviour \"" + cname + "\"", "\"" + cname + "\"");
            NodeSpec::BehaviourSpec b;
            b.cls = cls;
            if (!addValues(b, bj, true)) return false;
            out.behaviours.push_back(std::move(b));
        }
    }
    if (j.contains("set")) {
        if (!j["set"].is_object()) return fail("\"set\" must map behaviour names to fields", "\"set\"");
        for (auto& [cname, fields] : j["set"].items()) {
            NodeSpec::BehaviourSpec* target = nullptr;
            for (auto& b : out.behaviours)
                for (const ClassInfo* c = b.cls; c && !target; c = c->base())
                    if (c->name == cname) target = &b;
            if (!target) return fail("\"set\" names " + cname + ", which the node does not have", "\"" + cname + "\"");
            if (!fields.is_object()) return fail("\"set\"." + cname + " must be an object", "\"" + cname + "\"");
            if (!addValues(*target, fields, false)) return false;
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) return fail("\"children\" must be a list", "\"children\"");
        for (auto& cj : j["children"]) {
            NodeSpec child;
            if (!readNode(cj, child, text, where, error, depth + 1)) return false;
            out.children.push_back(std::move(child));
        }
    }
    return true;
}

bool Templates::parseNode(const std::string& text, const std::string& where, NodeSpec& out, std::string& error) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = where + ":" + std::to_string(lineAtByte(text, e.byte)) + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    return readNode(j, out, text, where, error, 0);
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
        if (text && parseNode(*text, file->string(), *node, error))
            result = node;
        else
            resources_.reportOnce(error.empty() ? file->string() + ": cannot be read" : error);
    } else if (!Resources::isSafePath(resourcePath)) {
        resources_.reportOnce("resource \"" + resourcePath + "\"", "refused: resource paths stay inside content/");
    }
    cache_[resourcePath] = result;
    return result;
}

Object* Templates::build(const NodeSpec& node, Object* parent,
                         std::vector<std::function<void(const RefResolver&)>>& refs) {
    Object* o = world_.create(node.name, parent);
    o->setTag(node.tag);
    o->setActive(node.active);
    o->setCanvasRoot(node.canvas);
    o->position = node.pos;
    o->rotation = node.rot;
    o->scale = node.scale;
    if (node.sprite) o->sprite = std::make_unique<Sprite>(*node.sprite);
    if (node.label) o->label = std::make_unique<Label>(*node.label);
    if (node.hit) o->hit = std::make_unique<HitArea>(*node.hit);
    if (node.anim) o->anim = std::make_unique<Animation>(*node.anim);
    for (auto& bs : node.behaviours) {
        auto b = bs.cls->make();
        b->class_ = bs.cls;
        Behaviour* raw = o->addBehaviour(std::move(b));
        for (auto& [f, v] : bs.values) {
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
        if (!sceneWide && root) {
            if (path == ".") return root;
            Object* cur = root;
            size_t start = 0;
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
    for (auto& fn : refs) fn(resolve);
    return root;
}

Object* Templates::instantiate(const NodeSpec& node, Object* parent) {
    std::vector<std::function<void(const RefResolver&)>> refs;
    Object* root = build(node, parent, refs);
    finish(root, refs, false);
    world_.awakeTree(root);
    return root->removed() ? nullptr : root;
}

Object* Templates::instantiate(const std::string& resourcePath, Object* parent) {
    auto node = load(resourcePath);
    if (!node) return nullptr;
    return instantiate(*node, parent);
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
        return scenes_[name] = nullptr;
    }
    std::string where = file->string();
    try {
        Json j = Json::parse(*text);
        scene = std::make_shared<SceneSpec>();
        if (j.contains("camera")) {
            auto& c = j["camera"];
            if (c.contains("halfSize")) scene->halfSize = c["halfSize"].get<float>();
            if (c.contains("x") || c.contains("y")) scene->center = Vec2{c.value("x", 0.0f), c.value("y", 0.0f)};
            if (c.contains("background")) {
                Color col;
                if (readColor(c["background"], col)) scene->background = col;
            }
        }
        if (j.contains("canvas"))
            scene->canvasSize = Vec2{j["canvas"].value("width", 360.0f), j["canvas"].value("height", 640.0f)};
        for (auto& oj : j.value("objects", Json::array())) {
            NodeSpec n;
            std::string error;
            if (!readNode(oj, n, *text, where, error, 0)) {
                resources_.reportOnce(error);
                continue;  // the rest of the scene still loads
            }
            scene->objects.push_back(std::move(n));
        }
    } catch (const Json::parse_error& e) {
        resources_.reportOnce(where + ":" + std::to_string(lineAtByte(*text, e.byte)) + ": not valid JSON (" + e.what() + ")");
        scene = nullptr;
    } catch (const std::exception& e) {
        resources_.reportOnce(where, std::string("malformed scene: ") + e.what());
        scene = nullptr;
    }
    return scenes_[name] = scene;
}

bool Templates::buildScene(const std::string& name, View& view) {
    auto scene = loadScene(name);
    if (!scene) return false;
    if (scene->halfSize) view.halfSize = *scene->halfSize;
    view.center = scene->center.value_or(Vec2{0, 0});
    if (scene->background) view.background = *scene->background;
    if (scene->canvasSize) {
        view.canvasW = scene->canvasSize->x;
        view.canvasH = scene->canvasSize->y;
    }
    std::vector<std::function<void(const RefResolver&)>> refs;
    std::vector<ObjRef> roots;
    for (auto& n : scene->objects) roots.emplace_back(build(n, nullptr, refs));
    finish(nullptr, refs, true);
    for (auto& r : roots)
        if (r) world_.awakeTree(r.get());
    return true;
}

}  // namespace eng
