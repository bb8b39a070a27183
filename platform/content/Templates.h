#pragma once
// Object templates and scenes as JSON under content/. A template is parsed once and cached;
// copying it builds the objects, fills every behaviour's fields, resolves references, and runs
// the creation steps root first, parents before children.
//
// Node format (all keys optional):
//   { "name": "Enemy001", "tag": "Stage", "active": true,
//     "pos": [x, y, z], "rot": degrees, "scale": [x, y],
//     "sprite": { "image": "Sprites/Slime", "flipX": false, "flipY": false, "color": [r,g,b,a],
//                 "order": 0, "enabled": true },
//     "label":  { "text": "", "size": 16, "color": [r,g,b,a], "align": "left|center|right",
//                 "width": 0, "oneLine": false, "height": 0, "order": 0 },
//     "hit":    { "x": 0, "y": 0, "w": 1, "h": 1 },
//     "anim":   { "frames": ["Sprites/A1", "Sprites/A2"], "fps": 8, "loop": true, "end": "event" },
//     (the four parts are described in Parts.cpp; a pos or scale of two numbers keeps z)
//     "canvas": true,                       // this root is the screen-space canvas
//     "behaviours": [ { "class": "Enemy", "enemy_code": 3 } ],
//     "children": [ node, ... ],
//     "template": "Prefabs/Enemy/Slime",    // instance another template; the keys above override;
//                                           // a child named like one of its children refines that one
//     "set": { "Enemy": { "hp": 5 } } }     // field overrides for the instanced template
// Scene files (content/Scenes/NAME.json): { "camera": { "halfSize": 8, "x": 0, "y": 0,
//   "background": [r,g,b] }, "canvas": { "width": 360, "height": 640 }, "objects": [ node, ... ] }
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/Registry.h"

namespace eng {

class Resources;
class World;
struct View;

struct NodeSpec {
    std::string name = "Object";
    std::string tag;
    bool active = true;
    bool canvas = false;
    Vec3 pos;
    float rot = 0;
    Vec3 scale{1, 1, 1};
    std::optional<Sprite> sprite;
    std::optional<Label> label;
    std::optional<HitArea> hit;
    std::optional<Animation> anim;
    struct BehaviourSpec {
        const ClassInfo* cls = nullptr;
        std::vector<std::pair<const FieldInfo*, Json>> values;
        std::vector<std::string> origins;  // beside values: "file:line" where each was written
    };
    std::vector<BehaviourSpec> behaviours;
    std::vector<NodeSpec> children;
    size_t count() const;
    // The node's own keys (name, tag, active, canvas, pos, rot, scale) in the field table.
    static void describe(Describe<NodeSpec>& d);
};

// The most objects one copy of a template may make. Far above any stage; a template that
// instances another twice per level over twenty levels would make a million.
constexpr size_t kMaxObjectsPerCopy = 10000;

struct SceneSpec {
    std::vector<NodeSpec> objects;
    std::optional<float> halfSize;
    std::optional<Vec2> center;
    std::optional<Color> background;
    std::optional<Vec2> canvasSize;
};

class Templates {
public:
    Templates(Resources& resources, World& world);

    // The parsed template at a resource path, or null when absent, unsafe or broken (a broken
    // file is reported once on stderr with file and line).
    std::shared_ptr<const NodeSpec> load(const std::string& resourcePath);
    // Copies a template into the scene (under parent, or as a root). Null when absent.
    Object* instantiate(const std::string& resourcePath, Object* parent = nullptr);
    Object* instantiate(const NodeSpec& node, Object* parent = nullptr);

    std::shared_ptr<const SceneSpec> loadScene(const std::string& name);
    // Builds every object of a scene into the world (which the caller has cleared) and
    // applies its camera and canvas settings to view.
    bool buildScene(const std::string& name, View& view);

    // Parsing from text, for tools and tests. where names the file in messages.
    bool parseNode(const std::string& text, const std::string& where, NodeSpec& out, std::string& error);
    // A scene's text. False when nothing of it can be used; problems gets a line for each
    // part that was left out or left at its default.
    bool parseScene(const std::string& text, const std::string& where, SceneSpec& out,
                    std::vector<std::string>& problems);
    // A text being read, with where its values stand (Templates.cpp).
    struct Source;

    void clearCache() {
        cache_.clear();
        scenes_.clear();
    }

private:
    Object* build(const NodeSpec& node, Object* parent, std::vector<std::function<void(const RefResolver&)>>& refs);
    Object* finish(Object* root, std::vector<std::function<void(const RefResolver&)>>& refs, bool sceneWide);
    bool readNode(const Json& j, NodeSpec& out, const Source& src, int depth);
    bool readBase(const Json& j, NodeSpec& out, const Source& src);
    bool readOwnKeys(const Json& j, NodeSpec& out, const Source& src);
    bool readBehaviours(const Json& j, NodeSpec& out, const Source& src);
    bool readOverrides(const Json& j, NodeSpec& out, const Source& src);
    bool readChildren(const Json& j, NodeSpec& out, const Source& src, int depth);

    Resources& resources_;
    World& world_;
    std::map<std::string, std::shared_ptr<const NodeSpec>> cache_;  // null: known absent
    std::map<std::string, std::shared_ptr<const SceneSpec>> scenes_;
};

}  // namespace eng
