/*
 * Places objects in the scene tree and derives what depends on their ancestors: activity, path,
 * canvas membership and world transform. These are worked out by walking the parent links at each
 * call, so nothing has to be refreshed when an ancestor moves or is switched off. Ownership runs
 * the other way, from the world's roots down through the child lists, and reparenting moves the
 * owning pointer between them. Behaviours are owned here but also listed in the world, which steps
 * them.
 */
#include "platform/scene/Object.h"

#include <cmath>

#include "platform/content/Registry.h"
#include "platform/scene/World.h"

namespace eng {

Object::Object(World& world, std::string name) : world_(&world), id_(world.nextId_++), name_(std::move(name)) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_ || o->removed_) return false;
    return true;
}

Object* Object::child(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Object::setParent(Object* p) {
    if (p == parent_ || p == this) return;
    // Holds the owning pointer while the object is in no list, so it survives the move. It stays
    // empty for the top of a destroyed subtree, which is no longer in any list and so cannot be
    // put back.
    std::shared_ptr<Object> self;
    world_->detach(this, self);
    if (!self) return;
    parent_ = p;
    if (p)
        p->children_.push_back(std::move(self));
    else
        world_->roots_.push_back(std::move(self));
}

std::string Object::path() const {
    std::string p = name_;
    for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

bool Object::onCanvas() const {
    for (const Object* o = this; o; o = o->parent_)
        if (o->canvasRoot_) return true;
    return false;
}

// Scales, rotates, then shifts by the parent: with a parent at (10, 0), turned 90 degrees and
// scaled by 2, local (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec3 Object::worldPosition() const {
    if (!parent_) return position;
    Vec3 pp = parent_->worldPosition();
    float r = parent_->worldRotation() * float(M_PI / 180.0);
    Vec2 s = parent_->worldScale();
    float lx = position.x * s.x, ly = position.y * s.y;
    float c = std::cos(r), sn = std::sin(r);
    return {pp.x + lx * c - ly * sn, pp.y + lx * sn + ly * c, pp.z + position.z};
}

void Object::setWorldPosition(Vec3 p) {
    if (!parent_) {
        position = p;
        return;
    }
    Vec3 pp = parent_->worldPosition();
    float r = -parent_->worldRotation() * float(M_PI / 180.0);
    Vec2 s = parent_->worldScale();
    float dx = p.x - pp.x, dy = p.y - pp.y;
    float c = std::cos(r), sn = std::sin(r);
    float lx = dx * c - dy * sn, ly = dx * sn + dy * c;
    // Undoes the steps of worldPosition in reverse order. A parent axis scaled to zero has no
    // inverse, so the local coordinate becomes 0 there.
    position = {s.x != 0 ? lx / s.x : 0, s.y != 0 ? ly / s.y : 0, p.z - pp.z};
}

float Object::worldRotation() const {
    float r = rotation;
    for (const Object* o = parent_; o; o = o->parent_) r += o->rotation;
    return r;
}

Vec2 Object::worldScale() const {
    Vec2 s{scale.x, scale.y};
    for (const Object* o = parent_; o; o = o->parent_) {
        s.x *= o->scale.x;
        s.y *= o->scale.y;
    }
    return s;
}

Behaviour* Object::addBehaviour(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    raw->object_ = this;
    if (!raw->class_) raw->class_ = Registry::instance().find(std::type_index(typeid(*raw)));
    // This stamp keeps runStarts from starting the behaviour in the frame that created it.
    raw->createdFrame_ = world_->frame();
    behaviours_.push_back(std::move(b));
    world_->enlist(raw);
    return raw;
}

Behaviour* Object::behaviourNamed(const std::string& className) const {
    for (auto& b : behaviours_) {
        for (const ClassInfo* c = b->classInfo(); c; c = c->base())
            if (c->name == className) return b.get();
    }
    return nullptr;
}

ObjRef::ObjRef(Object* o) {
    if (o) ref_ = o->weak_from_this();
}

Object* ObjRef::get() const {
    auto p = ref_.lock();
    // A destroyed object stays in memory until collect, so a successful lock alone does not mean
    // it is still in the scene.
    if (!p || p->removed()) return nullptr;
    return p.get();
}

}  // namespace eng
