/*
 * Lets templates, the driver and state dumps reach an object's built-in parts through the same
 * field table as behaviours. The describe functions list each struct's fields, and recordInfo runs
 * them the first time a part's table is asked for. Each PartInfo then pairs that table with
 * functions that find the part on an Object, make it on a NodeSpec, or copy it from node to
 * object.
 */
#include "platform/content/Parts.h"

#include "platform/content/Templates.h"

namespace eng {

void Description<Sprite>::describe(Describe<Sprite>& d) {
    d.field("image", &Sprite::image)
        .field("flipX", &Sprite::flipX)
        .field("flipY", &Sprite::flipY)
        .field("enabled", &Sprite::enabled)
        .field("color", &Sprite::color)
        .field("order", &Sprite::order);
}

void Description<Label>::describe(Describe<Label>& d) {
    d.field("text", &Label::text)
        .field("size", &Label::size)
        .field("color", &Label::color)
        .field("align", &Label::align)
        .field("width", &Label::width)
        .field("oneLine", &Label::oneLine)
        .field("height", &Label::height)
        .field("enabled", &Label::enabled)
        .field("order", &Label::order);
}

void Description<HitArea>::describe(Describe<HitArea>& d) {
    d.field("x", &HitArea::x).field("y", &HitArea::y).field("w", &HitArea::w).field("h", &HitArea::h);
    d.field("enabled", &HitArea::enabled);
}

void Description<Animation>::describe(Describe<Animation>& d) {
    d.field("frames", &Animation::frames).field("fps", &Animation::fps).field("loop", &Animation::loop);
    d.field("end", &Animation::endEvent);
}

namespace {

// Both member pointers are template arguments, so the lambdas capture nothing and convert to
// PartInfo's plain function pointers.
template <class P, std::unique_ptr<P> Object::*InObject, std::optional<P> NodeSpec::*InNode>
PartInfo part(const char* name) {
    return PartInfo{
        name,
        &recordInfo<P>(),
        [](const Object& o) -> void* { return (o.*InObject).get(); },
        [](NodeSpec& n) -> void* {
            // Made only when missing, so fields an earlier caller filled in survive a second call.
            if (!(n.*InNode)) (n.*InNode).emplace();
            return &*(n.*InNode);
        },
        [](const NodeSpec& n, Object& o) {
            // The object gets its own copy, so one node can serve many objects.
            if (n.*InNode) o.*InObject = std::make_unique<P>(*(n.*InNode));
        },
    };
}

}  // namespace

const std::vector<PartInfo>& objectParts() {
    static const std::vector<PartInfo> parts = {
        part<Sprite, &Object::sprite, &NodeSpec::sprite>("sprite"),
        part<Label, &Object::label, &NodeSpec::label>("label"),
        part<HitArea, &Object::hit, &NodeSpec::hit>("hit"),
        part<Animation, &Object::anim, &NodeSpec::anim>("anim"),
    };
    return parts;
}

// The list is built once and not changed afterwards, so the returned pointer stays valid.
const PartInfo* findPart(const std::string& name) {
    for (auto& p : objectParts())
        if (name == p.name) return &p;
    return nullptr;
}

}  // namespace eng
