#pragma once
// The view: the orthographic camera over the world and the screen-space canvas.
// Screen coordinates are pixels of the drawable, origin top left, y down. World and canvas
// coordinates have y up; the canvas origin is the centre of the screen.
#include "platform/scene/Object.h"

namespace eng {

// How much taller than the scene set it a view must be for the whole width of a 9:16
// portrait playfield to stay on a screen of this shape: 1 for 9:16 and anything wider.
inline float portraitFit(int screenW, int screenH) {
    const float aspect = static_cast<float>(screenW) / static_cast<float>(screenH);
    return aspect > 0.5625f ? 1.0f : 0.5625f / aspect;
}

struct View {
    int screenW = 360;
    int screenH = 640;
    float halfSize = 8.0f;  // vertical half-size of the orthographic view, in world units
    Vec2 center{0, 0};      // camera position
    Color background{0.08f, 0.07f, 0.12f, 1};
    float canvasW = 360;  // canvas reference resolution
    float canvasH = 640;

    // Canvas units kept free along the bottom of the screen (the advertising banner): the
    // world and the canvas fit the screen above it, so the banner never covers either.
    float reserveBottom = 0;

    // The canvas keeps its aspect and fits the screen above the reserved strip (letterboxed).
    float canvasScale() const {
        float sx = screenW / canvasW, sy = screenH / (canvasH + reserveBottom);
        return sx < sy ? sx : sy;
    }
    // Height in pixels of the part of the screen the game draws in, from the top.
    float areaH() const { return reserveBottom > 0 ? screenH - reserveBottom * canvasScale() : float(screenH); }
    float pixelsPerUnit() const { return areaH() / (2.0f * halfSize); }
    Vec2 worldToScreen(Vec3 w) const {
        float ppu = pixelsPerUnit();
        return {screenW * 0.5f + (w.x - center.x) * ppu, areaH() * 0.5f - (w.y - center.y) * ppu};
    }
    Vec3 screenToWorld(Vec2 s) const {
        float ppu = pixelsPerUnit();
        return {center.x + (s.x - screenW * 0.5f) / ppu, center.y - (s.y - areaH() * 0.5f) / ppu, 0};
    }
    Vec2 canvasToScreen(Vec3 c) const {
        float k = canvasScale();
        return {screenW * 0.5f + c.x * k, areaH() * 0.5f - c.y * k};
    }
    Vec2 screenToCanvas(Vec2 s) const {
        float k = canvasScale();
        return {(s.x - screenW * 0.5f) / k, -(s.y - areaH() * 0.5f) / k};
    }
    // Where an object's own origin is on screen, whichever space it lives in.
    Vec2 toScreen(const Object& o) const {
        return o.onCanvas() ? canvasToScreen(o.worldPosition()) : worldToScreen(o.worldPosition());
    }
    // Screen pixels per unit of the object's space.
    float unitPixels(const Object& o) const { return o.onCanvas() ? canvasScale() : pixelsPerUnit(); }
};

}  // namespace eng
