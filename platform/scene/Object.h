#pragma once
// Scene objects: a tree of named, tagged objects with a transform, optional drawing and
// hit-testing parts, and behaviours.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Behaviour;
class World;

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// A picture drawn at the object's position.
struct Sprite {
    std::string image;  // resource path of a picture ("Sprites/Player"), "" draws nothing
    bool flipX = false;
    bool flipY = false;
    bool enabled = true;
    Color color;
    int order = 0;  // draw order: higher is drawn later, on top
};

enum class Align { Left, Center, Right };

// A line or block of text. On the canvas its position is in canvas units.
struct Label {
    std::string text;
    int size = 16;  // font size in canvas units
    Color color;
    Align align = Align::Left;
    float width = 0;  // box width for alignment and wrapping; 0: no box
    // With a box: the text stays on one line, shrunk to fit the box or at last cut short.
    bool oneLine = false;
    // With a box: the box's height; lines that would not fit in it are set smaller. 0: no limit.
    float height = 0;
    bool enabled = true;
    int order = 0;
};

// A rectangle that can be tapped, centred on the object plus an offset, in local units.
struct HitArea {
    float x = 0, y = 0, w = 1, h = 1;
    bool enabled = true;
};

// A frame animation: the sprite's image cycles through frames.
struct Animation {
    std::vector<std::string> frames;
    float fps = 8;
    bool loop = true;
    std::string endEvent;  // sent to the object's behaviours when a non-looping run ends
    double time = 0;
    bool finished = false;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    explicit Object(World& world, std::string name = "Object");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return *world_; }
    uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }

    bool activeSelf() const { return active_; }
    void setActive(bool a) { active_ = a; }
    bool activeInHierarchy() const;

    // Removed objects have left the scene; their memory goes at the end of the frame.
    bool removed() const { return removed_; }

    Object* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    Object* child(const std::string& name) const;  // direct child by name, active or not
    // Makes this a child of p (null: a root). Keeps the local transform.
    void setParent(Object* p);
    // Path from the root, "Canvas/Panel/CPHeadLeft".
    std::string path() const;

    // Objects under a canvas root are in screen space (canvas units).
    bool onCanvas() const;
    bool isCanvasRoot() const { return canvasRoot_; }
    void setCanvasRoot(bool c) { canvasRoot_ = c; }

    bool persistent() const { return persistent_; }
    void setPersistent(bool p) { persistent_ = p; }

    Vec3 position;       // local
    float rotation = 0;  // degrees about the view axis, counter-clockwise
    Vec3 scale{1, 1, 1};

    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    float worldRotation() const;
    Vec2 worldScale() const;

    std::unique_ptr<Sprite> sprite;
    std::unique_ptr<Label> label;
    std::unique_ptr<HitArea> hit;
    std::unique_ptr<Animation> anim;

    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
    Behaviour* addBehaviour(std::unique_ptr<Behaviour> b);
    template <class T>
    T* get() const {
        for (auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    Behaviour* behaviourNamed(const std::string& className) const;

private:
    friend class World;
    World* world_;
    uint64_t id_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool removed_ = false;
    bool persistent_ = false;
    bool canvasRoot_ = false;
    Object* parent_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

// A reference to an object that answers "gone" once the object is removed.
class ObjRef {
public:
    ObjRef() = default;
    ObjRef(Object* o);  // NOLINT: implicit from a live object
    Object* get() const;
    Object* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { ref_.reset(); }

private:
    std::weak_ptr<Object> ref_;
};

// A reference to a behaviour of an object; gone with its object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* t);  // NOLINT: implicit
    T* get() const { return obj_.get() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        obj_.reset();
        ptr_ = nullptr;
    }

private:
    ObjRef obj_;
    T* ptr_ = nullptr;
};

}  // namespace eng

#include "platform/scene/Behaviour.h"

namespace eng {
template <class T>
Ref<T>::Ref(T* t) : obj_(t ? t->gameObject() : nullptr), ptr_(t) {}
}  // namespace eng
