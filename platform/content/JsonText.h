#pragma once
// The one way content and script text becomes JSON. Whatever the text holds, parsing returns
// with an answer and never throws: a syntax error, a number too large for a double, a
// repeated member name or nesting deeper than kMaxJsonDepth is refused with the line where it
// stands. Lines of the values themselves are kept on request, so that a later check can point
// at the line where a bad value stands rather than where its key name first appears.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

// Deeper than any template, picture or table written by hand; shallow enough that every
// recursive walk over a document stays far from the end of the stack.
constexpr int kMaxJsonDepth = 256;

// Where the values of one parsed document stand. Lines count from 1; 0 means unknown.
class JsonLines {
public:
    // The line of member key of an object, of entry index of a list, or (for an ordered
    // document that kept repeated names) of the index-th member in document order.
    template <class J>
    int of(const J& container, const std::string& key) const {
        const Table* t = find(container);
        if (!t) return 0;
        for (size_t i = 0; i < t->keys.size(); ++i)
            if (t->keys[i] == key) return t->lines[i];
        return 0;
    }
    template <class J>
    int of(const J& container, size_t index) const {
        const Table* t = find(container);
        return t && index < t->lines.size() ? t->lines[index] : 0;
    }
    int root() const { return root_; }

    // Filled by the parser. A container's key is the address of its member store, which
    // stays put when the value that holds it moves.
    struct Table {
        std::vector<std::string> keys;  // objects: names in document order
        std::vector<int> lines;         // per member or entry, in document order
    };
    Table& table(const void* store) { return tables_[store]; }
    void setRoot(int line) { root_ = line; }

private:
    template <class J>
    const Table* find(const J& container) const {
        const void* store = nullptr;
        if (container.is_object())
            store = container.template get_ptr<const typename J::object_t*>();
        else if (container.is_array())
            store = container.template get_ptr<const typename J::array_t*>();
        auto it = tables_.find(store);
        return store && it != tables_.end() ? &it->second : nullptr;
    }
    std::unordered_map<const void*, Table> tables_;
    int root_ = 0;
};

struct JsonError {
    int line = 0;
    std::string message;
    // "where:line: message", the form every content report takes.
    std::string at(const std::string& where) const;
};

// Parses text into out. Objects may not repeat a member name. False with err set otherwise;
// out is then null.
bool parseJson(std::string_view text, nlohmann::json& out, JsonError& err, JsonLines* lines = nullptr);
// The same into a document that keeps its members in document order, repeated names
// included (the first one is what find() gives; iteration visits every one).
bool parseJson(std::string_view text, nlohmann::ordered_json& out, JsonError& err, JsonLines* lines = nullptr);

// The line that byte offset lies on.
int lineAt(std::string_view text, size_t offset);

}  // namespace eng
