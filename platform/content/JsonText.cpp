/*
 * Turns text into a JSON document by listening to the library's event parser. parseInto runs that
 * parser over CountingIt, whose shared cursor lets Builder work out the line of each value.
 * Builder hangs every value on the innermost open container and stops the parse by returning false
 * with err filled in. The document grows in a local root and reaches the caller only once the
 * whole text is accepted. The flag kKeepRepeats chooses between refusing repeated names and
 * keeping them.
 */
#include "platform/content/JsonText.h"

#include <iterator>

namespace eng {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Hands the parser one byte at a time and leaves in *cursor how far it has read, so that
// each value the parser reports can be placed on its line.
struct CountingIt {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* p = nullptr;
    // The parser works on its own copies of the iterator, so the position is written through a
    // pointer to one variable outside them.
    const char** cursor = nullptr;

    reference operator*() const { return *p; }
    CountingIt& operator++() {
        *cursor = ++p;
        return *this;
    }
    CountingIt operator++(int) {
        CountingIt before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIt& o) const { return p == o.p; }
    bool operator!=(const CountingIt& o) const { return p != o.p; }
};

// Builds the document from the parser's events, the way the library's own builder does, but
// it counts depth, refuses or keeps repeated names, notes lines and never throws.
template <class J, bool kKeepRepeats>
class Builder {
public:
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    Builder(std::string_view text, const char* const& cursor, J& root, JsonLines* lines, JsonError& err)
        : text_(text), cursor_(cursor), root_(root), lines_(lines), err_(err) {}

    bool null() { return place(J(nullptr)) != nullptr; }
    bool boolean(bool v) { return place(J(v)) != nullptr; }
    bool number_integer(number_integer_t v) { return place(J(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return place(J(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return place(J(v)) != nullptr; }
    bool string(string_t& v) { return place(J(std::move(v))) != nullptr; }
    bool binary(binary_t& v) { return place(J::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) { return open(J::object()); }
    bool start_array(std::size_t) { return open(J::array()); }
    // One stored name serves every depth: place() uses it for the value that follows, a nested
    // container included, before the parser reports the names inside that container.
    bool key(string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        err_.line = lineAt(text_, position > 0 ? position - 1 : 0);
        if (ex.id == 406) {
            err_.message = "the number " + token + " is too large to read";
        } else {
            std::string what = ex.what();
            // Drop the library's "[json.exception.parse_error.101] " prefix; the rest says where.
            if (auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
                what = what.substr(close + 2);
            err_.message = "not valid JSON: " + what;
        }
        return false;
    }

private:
    // The line of the token the parser has just read: the cursor stands after it, and after
    // one more byte when the token is a number.
    int lineNow() {
        // Blanks are trimmed because the byte read after a number may be a newline. For "12\n" the
        // cursor stands past the newline, and trimming brings the count back to the line of the 2.
        size_t end = static_cast<size_t>(cursor_ - text_.data());
        while (end > 0 && isBlank(text_[end - 1])) --end;
        size_t at = end > 0 ? end - 1 : 0;
        while (at_ < at) line_ += text_[at_++] == '\n';
        while (at_ > at) line_ -= text_[--at_] == '\n';
        return line_;
    }

    bool fail(std::string message) {
        err_.line = lineNow();
        err_.message = std::move(message);
        return false;
    }

    // The depth is tested before anything is stored: with 255 containers open one more is
    // accepted, with 256 it is refused. Placing comes before pushing, so that the new container
    // lands in the one around it.
    bool open(J v) {
        if (stack_.size() >= static_cast<size_t>(kMaxJsonDepth))
            return fail("nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        J* placed = place(std::move(v));
        if (!placed) return false;
        stack_.push_back(placed);
        return true;
    }

    // Has to give the same address as JsonLines::find, or the recorded lines are never found
    // again.
    static const void* storeOf(const J& container) {
        if (container.is_object()) return container.template get_ptr<const typename J::object_t*>();
        return container.template get_ptr<const typename J::array_t*>();
    }

    // Stores v in the innermost open container, or as the root when none is open, and returns its
    // final address for open() to push. Null means it was refused and err is set.
    J* place(J v) {
        int line = lineNow();
        if (stack_.empty()) {
            root_ = std::move(v);
            if (lines_) lines_->setRoot(line);
            return &root_;
        }
        J& parent = *stack_.back();
        J* placed = nullptr;
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            placed = &parent.back();
        } else {
            auto& members = *parent.template get_ptr<typename J::object_t*>();
            if constexpr (kKeepRepeats) {
                // Past the map's own insert, which would drop a repeated name.
                static_cast<typename J::object_t::Container&>(members).emplace_back(key_, std::move(v));
                placed = &members.back().second;
            } else {
                // Tested before the assignment below, which would overwrite the first value.
                // {"a":1,"a":2} fails with the line of the 2.
                if (members.find(key_) != members.end()) {
                    fail("\"" + key_ + "\" appears twice in one object");
                    return nullptr;
                }
                placed = &(members[key_] = std::move(v));
            }
        }
        // Reached only for values that were stored. Objects add to both lists together, so a name
        // and its line share an index.
        if (lines_) {
            JsonLines::Table& t = lines_->table(storeOf(parent));
            if (parent.is_object()) t.keys.push_back(key_);
            t.lines.push_back(line);
        }
        return placed;
    }

    std::string_view text_;
    const char* const& cursor_;
    J& root_;
    JsonLines* lines_;
    JsonError& err_;
    // The open containers, outermost first. The pointers hold because only the innermost container
    // grows, and its finished children have been popped by then.
    std::vector<J*> stack_;
    string_t key_;
    // line_ is one more than the newlines before offset at_. Both persist between calls, so
    // lineNow() goes on from the previous value instead of the start.
    size_t at_ = 0;
    int line_ = 1;
};

// Entries go into lines as values arrive and stay there when the parse fails, so each document
// needs a JsonLines of its own.
template <bool kKeepRepeats, class J>
bool parseInto(std::string_view text, J& out, JsonError& err, JsonLines* lines) {
    const char* cursor = text.data();
    CountingIt first{text.data(), &cursor}, last{text.data() + text.size(), &cursor};
    J root;
    Builder<J, kKeepRepeats> builder(text, cursor, root, lines, err);
    bool ok = false;
    try {
        ok = J::sax_parse(first, last, &builder);
    } catch (const std::exception& e) {
        // The builder throws nothing itself; only running out of memory gets here.
        err.line = 0;
        err.message = std::string("cannot be read: ") + e.what();
        ok = false;
    }
    out = ok ? std::move(root) : J();
    return ok;
}

}  // namespace

std::string JsonError::at(const std::string& where) const {
    std::string out = where;
    if (line > 0) out += ':' + std::to_string(line);
    return out + ": " + message;
}

bool parseJson(std::string_view text, nlohmann::json& out, JsonError& err, JsonLines* lines) {
    return parseInto<false>(text, out, err, lines);
}

bool parseJson(std::string_view text, nlohmann::ordered_json& out, JsonError& err, JsonLines* lines) {
    return parseInto<true>(text, out, err, lines);
}

int lineAt(std::string_view text, size_t offset) {
    int line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

}  // namespace eng
