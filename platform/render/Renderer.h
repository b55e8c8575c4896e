#pragma once

#include "platform/core/Math.h"
#include "platform/render/ColumnCover.h"
#include "platform/render/DrawList.h"
#include "platform/render/Letterbox.h"
#include "platform/render/Rect.h"

#include <SDL_render.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace toad {

class Camera;
class GameFiles;
class Log;
class PictureCache;
class PixelPainter;
class Scene;
class TextCache;

// Draws a scene: in a window, or headless into a picture in memory with the software renderer
// (no display needed; the same drawing code). Each frame the output is letterboxed to 16:9
// and measured anew, so a resized window or a high-DPI screen is drawn at its real pixels.
//
// A frame: the camera's background; the world, shape by shape in ascending draw order, seen
// through the scene's camera; then the canvases, each element over the ones before it.
//
// Typical use by the app:
//   auto renderer = Renderer::createWindow("Toad", engine.log(), error);
//   ... engine.frame(dt); renderer->render(engine.scene());
//   mouse: pointers.pointerDown(scene, kMousePointer, renderer->windowToCanvas({x, y}));
class Renderer {
  public:
    // A resizable window of 1280x720 points that allows high-DPI output, with an accelerated
    // renderer and the software one when there is none. Null with `error` set on failure.
    static std::unique_ptr<Renderer> createWindow(const std::string& title, const Log& log,
                                                  std::string& error);
    // Draws into a picture of `width` x `height` pixels in memory.
    static std::unique_ptr<Renderer> createHeadless(const Log& log, std::string& error, int width = 1280,
                                                    int height = 720);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the scene and shows the frame.
    void render(Scene& scene);
    // The two halves of render(): a screenshot of a window is taken between them.
    void draw(Scene& scene);
    void present();
    // A notice drawn over everything, on a dimmed frame ("Paused"); empty for none.
    void setNotice(std::string notice) { m_notice = std::move(notice); }
    // The keyboard's focus ring, drawn round a canvas rectangle over every canvas; none for none.
    void setFocusRing(std::optional<Rect> ring) { m_focusRing = ring; }
    // Writes the last frame drawn as PNG, whole or not at all (see writeFileAtomically).
    bool screenshot(const std::filesystem::path& path, std::string& error) const;
    // A line at the foot of the screen, over everything, until it is set empty: the word to the
    // player while progress cannot be saved.
    void setSaveNotice(std::string text) { m_saveNotice = std::move(text); }

    // Controls the engine itself draws over the scene (the replay's bar), in canvas units; an
    // empty list draws none.
    struct OverlayControl {
        Rect rect;
        std::string label;
        bool lit = false; // the choice in force (the speed played at)
    };
    void setOverlay(std::vector<OverlayControl> controls) { m_overlay = std::move(controls); }

    // The window, or null when headless.
    SDL_Window* window() const { return m_window; }
    // The output in pixels and how the canvas sits in it, measured now.
    Letterbox letterbox() const;
    // A point in window coordinates, as SDL's mouse events give them, on the canvas.
    Vec2 windowToCanvas(Vec2 windowPoint) const;
    // A touch point, as SDL's finger events give it (0 to 1 across the window), on the canvas.
    Vec2 touchToCanvas(Vec2 normalised) const;

    // Where pictures and fonts are loaded from: the files of the engine's game (by default those
    // beside the executable). Texts rendered so far are rendered again.
    void useGameFiles(const GameFiles& files);
    // What the last frame drew, and how many texts were rendered so far (the rest came from
    // the cache): for tests and benchmarks.
    const DrawList& lastDrawList() const { return m_list; }
    std::size_t textRenderCount() const;

  private:
    Renderer(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface, const Log& log);
    void collect(Scene& scene, Camera* camera, const Letterbox& box);
    // Sorts the items into draw order and works out their pixels. For the world, also what
    // later opaque rectangles hide, and whether the world covers the whole view.
    bool prepare(const std::vector<DrawItem>& items, bool world, const Letterbox& box);
    bool isPlainRect(const DrawItem& item) const;
    void addNotice();
    void addSaveNotice();
    void addOverlay();
    void addFocusRing();
    SDL_Texture* pictureOf(const DrawItem& item) const;
    SDL_FRect prepareRect(const DrawItem& item, bool world);
    void hideCoveredTriangles(const DrawItem& item);
    void drawPrepared(const std::vector<DrawItem>& items, const Letterbox& box);
    void drawText(const DrawItem& item, const Letterbox& box);
    // Clips to what a scroll panel shows of a canvas item, within the letterboxed view.
    void clipTo(const DrawItem& item, const Letterbox& box);
    void flushBatch();
    SDL_Rect outputRect() const;
    // Null clips nothing.
    void setClip(const SDL_Rect* clip);
    // Paints over everything in `rect`.
    void fillOpaque(const SDL_Rect& rect, SDL_Color color);
    void fillRects(std::span<const SDL_FRect> rects, SDL_Color color, SDL_BlendMode blend);

    SDL_Window* m_window;
    SDL_Renderer* m_renderer;
    SDL_Surface* m_surface; // the headless picture
    const Log& m_log;
    std::unique_ptr<TextCache> m_texts;
    std::unique_ptr<PictureCache> m_pictures;
    DrawList m_list;
    // What prepare() worked out for the items being drawn.
    std::vector<std::uint32_t> m_sorted;
    std::vector<SDL_FPoint> m_pixels;           // per vertex
    std::vector<SDL_FRect> m_rects;             // per plain rectangle item, what shows of it
    std::vector<std::uint8_t> m_shownTriangles; // per triangle
    ColumnCover m_cover;
    struct Batch;
    std::unique_ptr<Batch> m_batch;
    std::unique_ptr<PixelPainter> m_painter; // headless: plain colour goes straight to the picture
    SDL_Rect m_clip{};
    float m_triangleNudge; // pixels added to triangle corners, see isSoftware()
    std::string m_notice;
    std::optional<Rect> m_focusRing;
    std::string m_saveNotice;
    std::vector<OverlayControl> m_overlay;
    std::shared_ptr<const int> m_saveNoticeCache = std::make_shared<const int>(0); // keeps its text rendered
};

} // namespace toad
