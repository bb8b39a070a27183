/*
 * Owns the scene tree and drives the behaviours attached to it. Objects are held through shared
 * pointers by their parent or by the root list, while the behaviour list holds plain pointers in
 * the order they were enlisted. Removal has two phases: destroy() unlinks and marks a subtree at
 * once, and collect() later purges the behaviour list and frees the memory. Until then, pointers
 * to a removed object still point at valid memory, so a behaviour may destroy its own object from
 * within a step.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Registry.h"

namespace eng {

World::~World() {
    // Behaviours may look things up while being destroyed; drop the list first.
    behaviours_.clear();
    roots_.clear();
    graveyard_.clear();
}

Object* World::create(const std::string& name, Object* parent) {
    auto o = std::make_shared<Object>(*this, name);
    // Taken before the move below, which leaves the shared pointer empty. The caller gets a
    // pointer that owns nothing.
    Object* raw = o.get();
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(o));
    else
        roots_.push_back(std::move(o));
    return raw;
}

// Hands ownership to holder before erasing the list entry, so the object survives the erase. When
// the object is not in its list, holder stays empty and destroy() does nothing.
void World::detach(Object* o, std::shared_ptr<Object>& holder) {
    auto& list = o->parent_ ? o->parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
    if (it == list.end()) return;
    holder = std::move(*it);
    list.erase(it);
    o->parent_ = nullptr;
}

void World::destroy(Object* o) {
    if (!o || o->removed_) return;
    std::shared_ptr<Object> holder;
    detach(o, holder);
    if (!holder) return;
    // The whole subtree is marked, since only its top is unlinked: descendants stay attached below
    // it but must count as removed too.
    std::function<void(Object*)> mark = [&](Object* x) {
        x->removed_ = true;
        for (auto& c : x->children_) mark(c.get());
    };
    mark(o);
    graveyard_.push_back(std::move(holder));
    dirtyList_ = true;
}

void World::clearScene() {
    // Gathered first because destroy() erases from roots_, which would break a loop running over
    // it. Only a root's own persistent flag counts; a persistent child goes with its root.
    std::vector<Object*> doomed;
    for (auto& r : roots_)
        if (!r->persistent_) doomed.push_back(r.get());
    for (Object* o : doomed) destroy(o);
}

// Must run between steps, not from inside one: it frees objects whose methods could still be
// running. The list is purged first because the test reads each behaviour's object, which clearing
// the graveyard may free.
void World::collect() {
    if (dirtyList_) {
        behaviours_.erase(
            std::remove_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return b->object_->removed(); }),
            behaviours_.end());
        dirtyList_ = false;
    }
    graveyard_.clear();
}

void World::enlist(Behaviour* b) {
    behaviours_.push_back(b);
}

bool World::isLive(const Behaviour* b) const {
    return b->enabled && b->object_ && b->object_->activeInHierarchy();
}

// --- lookups ---------------------------------------------------------------------------------

static Object* findByName(const std::vector<std::shared_ptr<Object>>& list, const std::string& name) {
    // Depth first, so a match inside an earlier sibling wins over a later sibling of the same
    // name. An inactive object hides everything below it.
    for (auto& o : list) {
        if (!o->activeSelf()) continue;
        if (o->name() == name) return o.get();
        if (Object* f = findByName(o->children(), name)) return f;
    }
    return nullptr;
}

Object* World::find(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos) return findPath(nameOrPath);
    return findByName(roots_, nameOrPath);
}

// Takes the first matching sibling at each level and does not go back to try another.
// "Canvas/Panel" looks for "Canvas" among the roots, then "Panel" among its direct children.
Object* World::findPath(const std::string& path, bool includeInactive) const {
    if (path.empty()) return nullptr;
    const std::vector<std::shared_ptr<Object>>* list = &roots_;
    Object* cur = nullptr;
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        Object* next = nullptr;
        for (auto& o : *list) {
            if (o->name() == part && (includeInactive || o->activeSelf())) {
                next = o.get();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        list = &cur->children();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return cur;
}

void World::forEach(const std::function<void(Object&)>& fn, bool includeInactive) const {
    std::function<void(const std::vector<std::shared_ptr<Object>>&)> walk = [&](auto& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            // A copy of the shared pointer, so the object outlives whatever fn does to the list.
            auto keep = list[i];
            if (!includeInactive && !keep->activeSelf()) continue;
            fn(*keep);
            if (!keep->removed()) walk(keep->children());
        }
    };
    walk(roots_);
}

std::vector<Object*> World::findAllWithTag(const std::string& tag) const {
    std::vector<Object*> out;
    forEach([&](Object& o) {
        if (o.tag() == tag) out.push_back(&o);
    });
    return out;
}

Behaviour* World::findOfClass(const std::string& className) const {
    for (Behaviour* b : behaviours_) {
        if (!isLive(b)) continue;
        // Climbs the base classes, so asking for a base class also finds an object's derived
        // behaviour.
        for (const ClassInfo* c = b->classInfo(); c; c = c->base())
            if (c->name == className) return b;
    }
    return nullptr;
}

// --- steps -----------------------------------------------------------------------------------
// Each step walks the behaviours that existed when it began; ones created during the step
// wait for the next one.

void World::runFixed() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && isLive(b)) b->fixedUpdate();
    }
}

void World::runStarts() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        // A behaviour created in frame 7 starts in frame 8 at the earliest, or later if it is not
        // live by then.
        if (!b->started_ && b->createdFrame_ < frame_ && isLive(b)) {
            // Set before the call, so a tap sent from within start() cannot start it a second
            // time.
            b->started_ = true;
            b->start();
        }
    }
}

void World::runUpdates() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && isLive(b)) b->update();
    }
}

void World::runPauses() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && isLive(b)) b->onPause();
    }
}

void World::runAnimations(double dt) {
    std::vector<Object*> ended;
    forEach([&](Object& o) {
        Animation* a = o.anim.get();
        if (!a || a->finished || a->frames.empty() || a->fps <= 0) return;
        a->time += dt;
        // Frames since the start, in a double: a template's fps may be as large as a float
        // goes, and the count past what a size_t holds.
        const double at = a->time * a->fps;
        const double count = static_cast<double>(a->frames.size());
        size_t frame = 0;
        // Written as a negation so that a NaN position also ends the run. Four frames at 8 fps end
        // at 0.5 s, on the last frame; looping, 0.6 s gives 4.8, which wraps to frame 0.
        if (!a->loop && !(at < count)) {
            a->finished = true;
            frame = a->frames.size() - 1;
            ended.push_back(&o);
        } else if (std::isfinite(at)) {
            frame = std::min(static_cast<size_t>(std::fmod(at, count)), a->frames.size() - 1);
        }
        if (o.sprite) o.sprite->image = a->frames[frame];
    });
    // Events go out after the walk, so handlers can change the tree without disturbing it.
    for (Object* o : ended) {
        ObjRef ref(o);
        std::string ev = o->anim->endEvent;
        if (ev.empty()) continue;
        for (size_t i = 0; i < o->behaviours().size(); ++i) {
            if (!ref) break;
            o->behaviours()[i]->onAnimationEvent(ev);
        }
    }
}

void World::tap(Object* o) {
    if (!o) return;
    ObjRef ref(o);
    // A tap reaches every behaviour of the object hit, unless one of them removes it.
    std::vector<Behaviour*> list;
    // A snapshot: behaviours added by a handler do not receive this tap.
    for (auto& b : o->behaviours()) list.push_back(b.get());
    for (Behaviour* b : list) {
        if (!ref) break;
        if (!isLive(b)) continue;
        // A tap in the first frame after creation comes before that frame's start steps:
        // start the behaviour now so it never handles a tap unprepared.
        if (!b->started_ && b->createdFrame_ < frame_) {
            b->started_ = true;
            b->start();
            if (!ref) break;
        }
        if (b->started_) b->onTap();
    }
}

// Parents wake before their children. The awoken flag makes a repeated call harmless, and the
// index loop also reaches behaviours added by an awake().
void World::awakeTree(Object* o) {
    ObjRef ref(o);
    for (size_t i = 0; i < o->behaviours().size(); ++i) {
        Behaviour* b = o->behaviours()[i].get();
        if (b->awoken_) continue;
        b->awoken_ = true;
        b->awake();
        if (!ref) return;
    }
    // Copied so that a child's awake() may add or remove siblings while this loop runs.
    auto kids = o->children();
    for (auto& c : kids)
        if (!c->removed()) awakeTree(c.get());
}

}  // namespace eng
