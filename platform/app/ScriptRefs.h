#pragma once
// The driver's REF forms (Class.field, PATH:Class.field[i], store:KEY, label:..., visible:...,
// pos:..., scale:..., alpha:..., image:..., count:Class, music, urls, scene, volume): reading them as
// text, writing them from text, and the JSON state dump of every behaviour. PATHs take every
// form of ScriptPaths.h.
#include <string>

namespace eng {

class Behaviour;
class Engine;

struct RefValue {
    std::string text;
    bool isBool = false;  // read from a bool field: "true"/"false" on the other side mean 1/0
};

// Compares a value read from a REF with a script's text as `expect` does: against a bool,
// "true" and "false" mean 1 and 0. False when op is unknown.
bool compareRef(const RefValue& value, const std::string& op, const std::string& want, bool& held);
// False with err set when the REF names nothing that can be read.
bool readRef(Engine& engine, const std::string& ref, RefValue& out, std::string& err);
// The field (with [i] and .name steps: "recs[1].tag") of behaviour b, whose class is cls.
bool readBehaviourField(Behaviour& b, const std::string& cls, const std::string& field, RefValue& out,
                        std::string& err);
// False with err set when the REF cannot be written or the value does not fit it.
bool writeRef(Engine& engine, const std::string& ref, const std::string& value, std::string& err);
// Object path -> class -> field -> value, in scene order, as indented JSON.
std::string dumpBehaviours(Engine& engine);

}  // namespace eng
