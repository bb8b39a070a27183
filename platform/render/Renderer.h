#pragma once
// Draws the world, the canvas, dialogs and advertisement cards with an SDL_Renderer: the
// window's renderer, or SDL's software renderer into a surface when headless.
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace eng {

class Resources;
class World;
struct View;
class Dialogs;
class AdService;
class Fonts;
class Object;

// What the last draw() did, for tests and benchmarks.
struct RenderStats {
    int sprites = 0;         // sprite copies made
    int labels = 0;          // text copies made (labels, dialog and card texts)
    int scaledCopies = 0;    // sprite copies that SDL had to scale (no texture at the drawn size)
    int opaqueCopies = 0;    // sprite copies made without blending (nothing to show through)
    int texturesMade = 0;    // picture textures made this frame
    int textsMade = 0;       // text textures rendered this frame
    int cachedTextures = 0;  // picture and text textures held after the frame
};

// How a label is set: its lines, and its size in canvas units (smaller than asked when a
// one-line label was shrunk to fit its box).
struct LabelLayout {
    std::vector<std::string> lines;
    float size = 0;
};

struct PictureInfo {
    int w = 0, h = 0;  // pixels of the picture as authored
    float ppu = 16;    // picture pixels per world unit
};

class Renderer {
public:
    Renderer(SDL_Renderer* renderer, Resources& resources);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void draw(const World& world, const View& view, const Dialogs& dialogs, const AdService& ads);
    // Writes what the renderer's target holds now as a PNG.
    bool savePng(const std::string& path);
    // Size of a picture, or null when there is no such picture (reported once).
    const PictureInfo* picture(const std::string& resourcePath);
    // Whether text can show Japanese (a font with Japanese glyphs was found).
    bool hasJapaneseFont() const;
    // The label font: which file, and whether a text's every character has a glyph in it.
    Fonts& fonts();
    const RenderStats& lastFrame() const;
    // The lines a label is drawn in with this view; the same for every window size.
    LabelLayout layoutLabel(const Object& label, const View& view);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
