#include "game/data/PEnemy.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <set>

#include "game/Session.h"
#include "platform/app/Engine.h"

namespace game {

TT_TABLE(PEnemy);

namespace {

// Content problems are told once each: a bad record is read by every enemy of that code.
void reportOnce(const std::string& message) {
    if (eng::hasEngine()) {
        eng::engine().resources().reportOnce("PEnemy", message);
        return;
    }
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
    if (!record->is_object()) {
        reportOnce("record of enemy " + std::to_string(code) + " is not an object");
        return nullptr;
    }
    auto it = record->find(key);
    if (it == record->end()) {
        reportOnce(where(code, key) + " is missing");
        return nullptr;
    }
    return &*it;
}
}  // namespace

PEnemy* PEnemy::instance() {
    Session* s = Session::current();
    return s ? &s->enemies : nullptr;
}

void PEnemy::describe(eng::Describe<PEnemy>& d) { d.field("json", &PEnemy::json); }

void PEnemy::init() {
    PEnemy* table = instance();
    if (!table) return;
    nlohmann::ordered_json& json = table->json;
    json = nlohmann::ordered_json();
    auto text = eng::engine().resources().loadText("PEnemy");
    if (!text) {
        reportOnce("the enemy table (PEnemy.json) is missing; enemies keep their own values");
        return;
    }
    auto doc = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        reportOnce("the enemy table (PEnemy.json) is not valid JSON; enemies keep their own values");
        return;
    }
    if (!doc.is_array() && !doc.is_object()) {
        reportOnce("the enemy table (PEnemy.json) is neither a list nor an object of records");
    }
    json = std::move(doc);
}

const nlohmann::ordered_json* PEnemy::GetRecord(int code) {
    const PEnemy* table = instance();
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
        return &(obj->begin() + static_cast<std::ptrdiff_t>(k))->second;
    }
    return nullptr;
}

bool PEnemy::ParseIntegerText(const std::string& text, int64_t& out) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != 'A') s += c;
    // Surrounding blanks and one leading sign are accepted; anything else is not an integer.
    size_t b = s.find_first_not_of(" \t\r\n");
    size_t e = s.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return false;
    s = s.substr(b, e - b + 1);
    size_t digitsFrom = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (digitsFrom == s.size()) return false;
    for (size_t i = digitsFrom; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno == ERANGE || end != s.c_str() + s.size()) return false;
    out = static_cast<int64_t>(v);
    return true;
}

bool PEnemy::GetLong(int code, const char* key, int64_t& out) {
    const nlohmann::ordered_json* v = member(code, key);
    if (!v) return false;
    std::string text;
    if (v->is_string()) {
        text = v->get_ref<const std::string&>();
    } else if (v->is_number_integer()) {
        // Unsigned integers past the signed range give digits that do not parse: reported below.
        text = v->dump();
    } else {
        reportOnce(where(code, key) + " is not an integer text");
        return false;
    }
    int64_t parsed = 0;
    if (!ParseIntegerText(text, parsed)) {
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
        out = v->dump();
        return true;
    }
    reportOnce(where(code, key) + " is not a text");
    return false;
}

}  // namespace game
