#pragma once
// A behaviour is game logic attached to an object. The engine drives five steps:
//   awake()       at creation, during the copy of a template (root first, parents before children)
//   start()       before the object's first frame step, never in the frame it was created
//   update()      every frame
//   fixedUpdate() every fixed tick (before the frame step)
//   onTap()       when the object's hit area is tapped
//   onPause()     when the game leaves the player's sight: its window closed, minimised or out of
//                 focus, a phone's app sent to the background, a browser's page hidden. The
//                 process may end right after, so this is where progress is kept.
// A subclass that overrides a step calls the base step first.
#include <cstdint>
#include <string>

namespace eng {

class Object;
struct ClassInfo;

class Behaviour {
public:
    virtual ~Behaviour() = default;

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onTap() {}
    virtual void onPause() {}
    // An animation without loop reached its end and named this event.
    virtual void onAnimationEvent(const std::string& /*event*/) {}

    Object* gameObject() const { return object_; }
    const ClassInfo* classInfo() const { return class_; }
    bool started() const { return started_; }
    bool enabled = true;

private:
    friend class Object;
    friend class World;
    friend class Templates;
    Object* object_ = nullptr;
    const ClassInfo* class_ = nullptr;
    uint64_t createdFrame_ = 0;
    bool started_ = false;
    bool awoken_ = false;
};

}  // namespace eng
