#pragma once
// The driver's REF forms (Class.field, PATH:Class.field[i], store:KEY, label:..., visible:...,
// pos:..., scale:..., alpha:..., scene, volume): reading them as text, writing them from text,
// and the JSON state dump of every behaviour.
#include <string>

namespace eng {

class Engine;

struct RefValue {
    std::string text;
    bool isBool = false;  // read from a bool field: "true"/"false" on the other side mean 1/0
};

// False with err set when the REF names nothing that can be read.
bool readRef(Engine& engine, const std::string& ref, RefValue& out, std::string& err);
// False with err set when the REF cannot be written or the value does not fit it.
bool writeRef(Engine& engine, const std::string& ref, const std::string& value, std::string& err);
// Object path -> class -> field -> value, in scene order, as indented JSON.
std::string dumpBehaviours(Engine& engine);

}  // namespace eng
