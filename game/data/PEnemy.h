#pragma once
// The enemy master data: one JSON document ("PEnemy") with a record per enemy code. The top
// level is a list (record k at position k) or an object (record k is its k-th member in
// document order). The document is one per run of the game, kept by its session; the static
// readers use the running one.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/Registry.h"

namespace game {

class PEnemy {
public:
    // The whole document of the running game; null until the first init().
    nlohmann::ordered_json json;

    // The table of the running game (one per run); null when no game runs.
    static PEnemy* instance();
    static void describe(eng::Describe<PEnemy>& d);

    // Loads the text resource "PEnemy" and replaces json with it. A document that does not
    // parse leaves json empty and says so once on stderr.
    static void init();

    // The record of enemy code `code`, or null when there is none.
    static const nlohmann::ordered_json* GetRecord(int code);

    // Integer member `key` of enemy `code`: a JSON string or integer, every capital "A"
    // dropped, read as a signed 64-bit decimal. On a missing or malformed record or member
    // `out` keeps its value, the problem is logged once, and the result is false.
    static bool GetLong(int code, const char* key, int64_t& out);
    // Text member `key` of enemy `code` as written (a number as its decimal text). Same
    // failure rule as GetLong.
    static bool GetText(int code, const char* key, std::string& out);

    // Parses the text of a table. Members of the object form stay in document order with
    // repeated names kept, so that every record keeps its code. False with error set (the
    // line and what is wrong) when it is not JSON that can be read.
    static bool Parse(const std::string& text, nlohmann::ordered_json& out, std::string& error);

    // An integer member's value (a JSON string or integer) read by the rule above.
    static bool ReadInteger(const nlohmann::ordered_json& v, int64_t& out);

    // Parses an integer text after dropping every "A"; false when it is not one.
    static bool ParseIntegerText(const std::string& text, int64_t& out);
};

}  // namespace game
