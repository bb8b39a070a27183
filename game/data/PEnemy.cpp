/*
 * Holds the lookup of enemy data by code and member name, over a JSON document kept in the running
 * session. init() fills the document and has to run before the readers can find anything. GetLong
 * and GetText share one path: member() asks GetRecord for the record, finds the key in it and
 * reports what is absent, then the reader converts the value. Failures come back as null or false
 * with a message told once, so a caller can keep its own value and go on.
 */
#include "game/data/PEnemy.h"

#include <iostream>
#include <set>

#include "game/Session.h"
#include "platform/app/Engine.h"
#include "platform/content/JsonText.h"
#include "platform/content/WholeNumber.h"

namespace game {

TT_TABLE(PEnemy);

namespace {

// Content problems are told once each: a bad record is read by every enemy of that code.
void reportOnce(const std::string& message) {
    if (eng::hasEngine()) {
        eng::engine().resources().reportOnce("PEnemy", message);
        return;
    }
    // Without an engine there is no shared reporter, so this set remembers what was told for the
    // life of the process; insert() yields true only for a new message.
    static std::set<std::string> told;
    if (told.insert(message).second) std::cerr << "PEnemy: " << message << "\n";
}

std::string where(int code, const char* key) {
    return "enemy " + std::to_string(code) + " member \"" + key + "\"";
}

// The member `key` of record `code`, or null (reported) when the record or member is absent.
const nlohmann::ordered_json* member(int code, const char* key) {
    const nlohmann::ordered_json* record = PEnemy::GetRecord(code);
    if (!record) {
        reportOnce("no record for enemy " + std::to_string(code));
        return nullptr;
    }
    // On a value that is not an object, find() would just return end() and the member would be
    // reported as missing; this test names the real cause.
    if (!record->is_object()) {
        reportOnce("record of enemy " + std::to_string(code) + " is not an object");
        return nullptr;
    }
    auto it = record->find(key);
    if (it == record->end()) {
        reportOnce(where(code, key) + " is missing");
        return nullptr;
    }
    // The pointer leads into the session's document and must not be kept across an init(), which
    // replaces that document.
    return &*it;
}
}  // namespace

PEnemy* PEnemy::instance() {
    Session* s = Session::current();
    return s ? &s->enemies : nullptr;
}

void PEnemy::describe(eng::Describe<PEnemy>& d) {
    d.field("json", &PEnemy::json);
}

void PEnemy::init() {
    PEnemy* table = instance();
    if (!table) return;
    nlohmann::ordered_json& json = table->json;
    // The old table is dropped before loading, so a missing or unreadable text leaves a null
    // document, in which GetRecord finds no record, rather than the previous data.
    json = nlohmann::ordered_json();
    auto text = eng::engine().resources().loadText("PEnemy");
    if (!text) {
        reportOnce("the enemy table (PEnemy.json) is missing; enemies keep their own values");
        return;
    }
    nlohmann::ordered_json doc;
    std::string error;
    if (!Parse(*text, doc, error)) {
        reportOnce("the enemy table (PEnemy.json" + error + "; enemies keep their own values");
        return;
    }
    // Such a document, a lone number for example, is still stored, but GetRecord answers null for
    // every code.
    if (!doc.is_array() && !doc.is_object()) {
        reportOnce("the enemy table (PEnemy.json) is neither a list nor an object of records");
    }
    json = std::move(doc);
}

const nlohmann::ordered_json* PEnemy::GetRecord(int code) {
    const PEnemy* table = instance();
    // The sign is tested before the cast below, which would turn -1 into a huge position.
    if (code < 0 || !table) return nullptr;
    const nlohmann::ordered_json& json = table->json;
    const auto k = static_cast<size_t>(code);
    if (json.is_array()) {
        if (k >= json.size()) return nullptr;
        return &json[k];
    }
    if (json.is_object()) {
        // Members in document order: record k is the k-th member's value.
        const auto* obj = json.get_ptr<const nlohmann::ordered_json::object_t*>();
        if (k >= obj->size()) return nullptr;
        // An ordered_json object is a vector of name and value pairs, so the k-th member is
        // reached by plain iterator arithmetic once k is below the size.
        return &(obj->begin() + static_cast<std::ptrdiff_t>(k))->second;
    }
    return nullptr;
}

bool PEnemy::Parse(const std::string& text, nlohmann::ordered_json& out, std::string& error) {
    eng::JsonError e;
    if (eng::parseJson(text, out, e)) return true;
    // Completes "the enemy table (PEnemy.json" in the caller's report.
    error.clear();
    if (e.line) error.append(":").append(std::to_string(e.line));
    error += ") cannot be read: " + e.message;
    return false;
}

bool PEnemy::ReadInteger(const nlohmann::ordered_json& v, int64_t& out) {
    // An unsigned integer past the signed range gives digits that do not parse.
    if (v.is_string()) return ParseIntegerText(v.get_ref<const std::string&>(), out);
    // Going through the text gives both forms one parser. A number written with a fraction or
    // exponent, such as 1.0, is not an integer to the library and is refused.
    if (v.is_number_integer()) return ParseIntegerText(v.dump(), out);
    return false;
}

bool PEnemy::ParseIntegerText(const std::string& text, int64_t& out) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != 'A') s += c;
    return eng::parseWholeNumber(s, out);
}

bool PEnemy::GetLong(int code, const char* key, int64_t& out) {
    const nlohmann::ordered_json* v = member(code, key);
    if (!v) return false;
    // The value is parsed into a local, so the caller's default survives a failed read.
    int64_t parsed = 0;
    if (!ReadInteger(*v, parsed)) {
        reportOnce(where(code, key) + " is not an integer text: " + v->dump());
        return false;
    }
    out = parsed;
    return true;
}

bool PEnemy::GetText(int code, const char* key, std::string& out) {
    const nlohmann::ordered_json* v = member(code, key);
    if (!v) return false;
    if (v->is_string()) {
        out = v->get_ref<const std::string&>();
        return true;
    }
    if (v->is_number()) {
        // dump() writes the number anew, so 1.50 in the document comes out as "1.5".
        out = v->dump();
        return true;
    }
    reportOnce(where(code, key) + " is not a text");
    return false;
}

}  // namespace game
