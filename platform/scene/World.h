#pragma once
// The world holds the loaded scene: its root objects, every live behaviour in creation order,
// and the objects removed this frame (freed at the end of the frame).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/Object.h"

namespace eng {

class World {
public:
    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- making and removing -------------------------------------------------------------
    Object* create(const std::string& name, Object* parent = nullptr);
    // Removes o with all its children at once: no lookup finds them and no step of theirs
    // runs again. Memory is freed at the end of the frame.
    void destroy(Object* o);
    // Removes every root that is not persistent (a scene change).
    void clearScene();
    // Frees what was removed. Called at the end of each frame.
    void collect();

    // --- lookups (active objects only unless said otherwise) -----------------------------
    // A name with slashes is a path from a root ("Canvas/Panel/CPHeadLeft"); a plain name is
    // searched everywhere in scene order.
    Object* find(const std::string& nameOrPath) const;
    Object* findPath(const std::string& path, bool includeInactive = false) const;
    std::vector<Object*> findAllWithTag(const std::string& tag) const;
    template <class T>
    T* findOfType() const {
        for (Behaviour* b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b); t && isLive(b)) return t;
        return nullptr;
    }
    Behaviour* findOfClass(const std::string& className) const;
    const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
    // Every live object in scene order (depth first).
    void forEach(const std::function<void(Object&)>& fn, bool includeInactive = false) const;

    // --- steps -----------------------------------------------------------------------------
    uint64_t frame() const { return frame_; }
    void beginFrame() { ++frame_; }
    void runFixed();
    void runStarts();
    void runUpdates();
    void runPauses();
    void runAnimations(double dt);
    void tap(Object* o);
    // Runs awake() of every behaviour in the subtree of o that has not yet awoken,
    // parents before children.
    void awakeTree(Object* o);

    // Called by Object when a behaviour is added.
    void enlist(Behaviour* b);
    bool isLive(const Behaviour* b) const;

private:
    friend class Object;
    void detach(Object* o, std::shared_ptr<Object>& holder);
    uint64_t nextId_ = 1;
    uint64_t frame_ = 0;
    std::vector<std::shared_ptr<Object>> roots_;
    std::vector<std::shared_ptr<Object>> graveyard_;
    std::vector<Behaviour*> behaviours_;
    bool dirtyList_ = false;
};

}  // namespace eng
