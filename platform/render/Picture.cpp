/*
 * Turns picture text into an ARGB pixel buffer and makes resized, mirrored copies of such buffers.
 * parsePicture hands the text to the JSON parser, and readPicture then checks keys, scale, pivot,
 * palette and rows in that order, stopping at the first problem with a message that names it. The
 * palette becomes a lookup table before the rows are read, since each row character is translated
 * through it. Callers get a complete Picture or nothing, so a half-filled one never leaves here.
 */
#include "platform/render/Picture.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/content/JsonText.h"

namespace eng {

namespace {

using nlohmann::json;

// Bigger than any sprite or backdrop of a portrait game; a typo in a generator should not
// allocate gigabytes.
constexpr int kMaxSide = 2048;

// Gives 0 to 15, or -1 for a character that is not a hex digit; parseColor relies on the negative
// value to reject the string. 'b' gives 98 - 97 + 10 = 11.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" to ARGB8888.
bool parseColor(const std::string& s, uint32_t& out) {
    if (s.size() < 2 || s[0] != '#') return false;
    std::string h = s.substr(1);
    // Short forms are widened by doubling each digit, so one path decodes both lengths: "#f80"
    // becomes "ff8800", then 255, 136, 0 with the default alpha 255, packed as 0xFFFF8800.
    if (h.size() == 3 || h.size() == 4) {
        std::string wide;
        for (char c : h) wide += std::string(2, c);
        h = wide;
    }
    if (h.size() != 6 && h.size() != 8) return false;
    std::array<int, 4> v{0, 0, 0, 255};
    for (size_t i = 0; i < h.size() / 2; ++i) {
        int hi = hexDigit(h[2 * i]), lo = hexDigit(h[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        v[i] = hi * 16 + lo;
    }
    out = uint32_t(v[3]) << 24 | uint32_t(v[0]) << 16 | uint32_t(v[1]) << 8 | uint32_t(v[2]);
    return true;
}

std::string quoted(char c) {
    return std::string("'") + c + "'";
}

// Always returns false, so a check can set the message and leave in one statement. A null error
// drops the message.
bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

bool readPicture(const json& j, Picture& p, std::string* error) {
    if (!j.is_object()) return fail(error, "a picture is a JSON object");
    // Unknown keys are refused so that a misspelt optional key is reported instead of silently
    // leaving its default in place. "comment" is accepted and otherwise ignored.
    for (auto& [key, value] : j.items()) {
        (void)value;
        if (key != "ppu" && key != "palette" && key != "rows" && key != "pivot" && key != "comment")
            return fail(error, "unknown key \"" + key + "\" (known: ppu, palette, rows, pivot, comment)");
    }

    if (j.contains("ppu")) {
        const json& v = j["ppu"];
        // A ppu past a float's range would turn into infinity and draw nothing, or anything.
        if (!v.is_number() || !(v.get<double>() > 0) || !std::isfinite(v.get<float>()))
            return fail(error, "\"ppu\" must be a number above 0");
        p.ppu = v.get<float>();
    }
    if (j.contains("pivot")) {
        const json& v = j["pivot"];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return fail(
                error,
                "\"pivot\" must be [x, y]: fractions of the width from the left and of the height from the bottom");
        p.pivotX = v[0].get<float>();
        p.pivotY = v[1].get<float>();
        if (!std::isfinite(p.pivotX) || !std::isfinite(p.pivotY)) return fail(error, "\"pivot\" must be finite");
    }

    if (!j.contains("palette") || !j["palette"].is_object())
        return fail(error, "\"palette\" must be an object of one character to \"#rrggbb\" or null");
    // The entries are 64 bits wide so that -1 stays distinct from every 32-bit colour, opaque
    // white 0xFFFFFFFF included.
    std::array<int64_t, 128> colour;  // -1: not in the palette
    colour.fill(-1);
    colour['.'] = 0;  // transparent unless the palette says otherwise
    for (auto& [key, value] : j["palette"].items()) {
        // Bytes of 0x80 and up fail here whether char is signed (they are negative) or unsigned
        // (they exceed 0x7e), so the key is a valid index into the 128 entries.
        if (key.size() != 1 || key[0] < 0x20 || key[0] > 0x7e)
            return fail(error, "palette key \"" + key + "\" must be one printable ASCII character");
        char c = key[0];
        if (value.is_null()) {
            colour[size_t(c)] = 0;
            continue;
        }
        uint32_t argb = 0;
        if (!value.is_string() || !parseColor(value.get<std::string>(), argb))
            return fail(error, "palette " + quoted(c) +
                                   ": colour must be \"#rgb\", \"#rrggbb\", \"#rrggbbaa\" or null, not " +
                                   value.dump());
        colour[size_t(c)] = argb;
    }

    if (!j.contains("rows") || !j["rows"].is_array() || j["rows"].empty())
        return fail(error, "\"rows\" must be a non-empty array of strings");
    const json& rows = j["rows"];
    p.h = int(rows.size());
    p.w = -1;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].is_string()) return fail(error, "row " + std::to_string(r + 1) + " is not a string");
        const std::string& row = rows[r].get_ref<const std::string&>();
        // The first row fixes the width that later rows must match. Both sides are checked before
        // the buffer is allocated, which caps it at 2048 x 2048 pixels, or 16 MiB.
        if (p.w < 0) {
            p.w = int(row.size());
            if (p.w == 0) return fail(error, "row 1 is empty");
            if (p.w > kMaxSide || p.h > kMaxSide)
                return fail(error, "picture larger than " + std::to_string(kMaxSide) + " pixels a side");
            p.pixels.assign(size_t(p.w) * p.h, 0);
        } else if (int(row.size()) != p.w) {
            return fail(error, "row " + std::to_string(r + 1) + " has " + std::to_string(row.size()) +
                                   " characters, row 1 has " + std::to_string(p.w));
        }
        for (size_t c = 0; c < row.size(); ++c) {
            // The cast keeps bytes above 127 from becoming negative indexes. Width is counted in
            // bytes, so a multi-byte UTF-8 character fills several columns and is reported by the
            // value of its first byte.
            unsigned char ch = static_cast<unsigned char>(row[c]);
            int64_t v = ch < 128 ? colour[ch] : -1;
            if (v < 0) {
                std::string shown = ch >= 0x20 && ch < 0x7f ? quoted(char(ch)) : "byte " + std::to_string(ch);
                return fail(error, "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ": " + shown +
                                       " is not in the palette");
            }
            p.pixels[r * p.w + c] = uint32_t(v);
        }
    }
    return true;
}

}  // namespace

std::optional<Picture> parsePicture(const std::string& text, std::string* error) {
    json j;
    JsonError e;
    if (!parseJson(text, j, e)) {
        // A line of 0 means the parser gave no position, so the message then stands alone.
        if (error) *error = e.line ? "line " + std::to_string(e.line) + ": " + e.message : e.message;
        return std::nullopt;
    }
    Picture p;
    if (!readPicture(j, p, error)) return std::nullopt;
    return p;
}

std::vector<uint32_t> resamplePicture(const Picture& p, int w, int h, bool flipX, bool flipY) {
    std::vector<uint32_t> out(size_t(w) * h);
    // The source column of each output column is worked out once and reused for every row. Going
    // from 4 columns to 6 gives 0, 0, 1, 2, 2, 3, and mirrored 3, 3, 2, 1, 1, 0. The 64-bit
    // product keeps large target sizes from overflowing, and as x is below w the result stays
    // below p.w.
    std::vector<int> col(w);
    for (int x = 0; x < w; ++x) {
        int sx = int(int64_t(x) * p.w / w);
        col[x] = flipX ? p.w - 1 - sx : sx;
    }
    for (int y = 0; y < h; ++y) {
        int sy = int(int64_t(y) * p.h / h);
        if (flipY) sy = p.h - 1 - sy;
        const uint32_t* src = p.pixels.data() + size_t(sy) * p.w;
        uint32_t* dst = out.data() + size_t(y) * w;
        for (int x = 0; x < w; ++x) dst[x] = src[col[x]];
    }
    return out;
}

}  // namespace eng
