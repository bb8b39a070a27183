#pragma once
// The parts an object may carry besides its behaviours (a sprite, a label, a hit area, an
// animation), in the field table under the names templates use for them. Templates fill
// them, the driver reads and writes them (PATH:sprite.image, label:PATH, alpha:PATH, ...) and
// state dumps list them, all through the same fields.
#include <string>
#include <vector>

#include "platform/content/Registry.h"

namespace eng {

struct NodeSpec;

struct PartInfo {
    const char* name;                        // "sprite", "label", "hit", "anim"
    const ClassInfo* fields;                 // the part's record: its fields take the part's address
    void* (*of)(const Object&);              // the object's part, null when it has none
    void* (*make)(NodeSpec&);                // the node's part, made when it has none yet
    void (*copy)(const NodeSpec&, Object&);  // gives the object the node's part, if any
};

const std::vector<PartInfo>& objectParts();
// The part called name, or null.
const PartInfo* findPart(const std::string& name);

}  // namespace eng
