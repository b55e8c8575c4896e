// Index: pixels and colours, the media libraries started; creating a window or a headless
// picture; where window and touch points fall on the canvas; a frame drawn (draw), with the
// notices, the focus ring and the overlay over it; collecting and preparing the draw list;
// drawing it in batches, clipped to the letterbox; texts; the screenshot.

#include "platform/render/Renderer.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/files/DataFolder.h"
#include "platform/files/GameFiles.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawingLibraries.h"
#include "platform/render/PictureCache.h"
#include "platform/render/PixelPainter.h"
#include "platform/render/TextCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace toad {

namespace {

// A PNG encoded into memory: the file is then written whole or not at all, never cut off by a full
// disk halfway through the encoder's writes.
class MemoryStream {
  public:
    // SDL calls back through plain function pointers, so `data1` carries the way back to this
    // object. The address must stay the same while the stream is in use, which is why copying is
    // deleted. When the allocation fails, `ops()` stays null and screenshot() reports it as a
    // failed encoding.
    MemoryStream() : m_ops(SDL_AllocRW()) {
        if (m_ops != nullptr) {
            m_ops->type = SDL_RWOPS_UNKNOWN;
            m_ops->hidden.unknown.data1 = this;
            m_ops->size = [](SDL_RWops* ops) { return static_cast<Sint64>(of(ops).m_bytes.size()); };
            m_ops->seek = [](SDL_RWops* ops, Sint64 offset, int whence) {
                return of(ops).seek(offset, whence);
            };
            // Nothing is ever read back, so a read reports zero objects.
            m_ops->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
            m_ops->write = [](SDL_RWops* ops, const void* data, size_t size, size_t count) {
                return of(ops).write(data, size, count);
            };
            // Closing frees nothing: the destructor releases the SDL_RWops, and the bytes must
            // outlast the encoder.
            m_ops->close = [](SDL_RWops*) { return 0; };
        }
    }
    ~MemoryStream() { SDL_FreeRW(m_ops); }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    SDL_RWops* ops() const { return m_ops; }
    const std::string& bytes() const { return m_bytes; }

  private:
    static MemoryStream& of(SDL_RWops* ops) { return *static_cast<MemoryStream*>(ops->hidden.unknown.data1); }

    // Moves the write position; a `whence` other than set or current counts from the end. With 10
    // bytes held, an offset of -4 from the end gives position 6. A position past the end is
    // allowed and leaves the bytes alone until the next write.
    Sint64 seek(Sint64 offset, int whence) {
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(m_at)
                                                    : static_cast<Sint64>(m_bytes.size());
        // A position before the start is refused, and the old position stays.
        if (base + offset < 0) {
            return -1;
        }
        m_at = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(m_at);
    }

    // Overwrites from the current position and grows the string only for what reaches past its
    // end. With 10 bytes held and the position at 8, writing 4 bytes replaces two, adds two and
    // leaves 12. After a seek past the end, resize() fills the gap with zeros.
    size_t write(const void* data, size_t size, size_t count) {
        const std::size_t length = size * count;
        if (m_bytes.size() < m_at + length) {
            m_bytes.resize(m_at + length);
        }
        std::memcpy(m_bytes.data() + m_at, data, length);
        m_at += length;
        return count;
    }

    SDL_RWops* m_ops;
    std::string m_bytes;
    std::size_t m_at = 0;
};

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 180;
// The alpha from which a colour counts as opaque. 0.999 * 255 is 254.7, which channel() rounds to
// 255, so whatever passes this test would also reach SDL with full alpha.
constexpr float kOpaque = 0.999f;

// Rounds to the nearest step instead of cutting down: 0.5 gives 127.5 and so 128.
Uint8 channel(float f) {
    return static_cast<Uint8>(std::lround(clamp01(f) * 255.0f));
}
SDL_Color sdlColor(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The rectangle with corners a and b on whole pixels. SDL would cut the edges of a fractional
// one down separately, leaving gaps between neighbouring rectangles.
SDL_FRect pixelRect(SDL_FPoint a, SDL_FPoint b) {
    // The corners may come in any order, which matters because turning y over swaps top and
    // bottom. Corners (10.4, 20.6) and (30.5, 5.2) give left 10, right 31, top 5, bottom 21, so a
    // 21 x 16 rectangle. The size is taken from the rounded edges, so two rectangles sharing an
    // edge round it to the same pixel.
    const float left = std::round(std::min(a.x, b.x)), right = std::round(std::max(a.x, b.x));
    const float top = std::round(std::min(a.y, b.y)), bottom = std::round(std::max(a.y, b.y));
    return {left, top, right - left, bottom - top};
}

// SDL's software renderer cuts the corners of triangles down to whole pixels, where a graphics
// card fills the pixels whose centres lie inside. Half a pixel more makes the two agree, and
// agree with the rectangles, which are rounded to the nearest pixel: the ground's triangles
// and rectangles then meet without a seam.
bool isSoftware(SDL_Renderer* renderer) {
    // A renderer whose info cannot be read counts as not software, and its triangles are then not
    // shifted.
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Loading comes first, because drawing() may be used only after it. On failure nothing is left
// started: if PNG support is missing, the font library is shut down again, so callers call
// FontQuit only for failures that come later.
bool startLibraries(std::string& error) {
    if (DrawingLibraries::get(error) == nullptr) {
        return false;
    }
    if (drawing().FontInit() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    // IMG_Init returns the set of formats that are ready, not an error code, so the PNG bit itself
    // is tested.
    if ((drawing().ImageInit(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        error = std::string("cannot start SDL_image for PNG: ") + IMG_GetError();
        drawing().FontQuit();
        return false;
    }
    return true;
}

// Where a point of the draw list lands in output pixels: world points through the camera's
// view, canvas points through the letterbox.
struct PixelMapping {
    // Both are references, so a mapping must not outlive the letterbox and the view it was made
    // with.
    const Letterbox& box;
    const Rect& view;
    float pixelsPerUnit;
    bool world;

    // The world branch turns y over: the view's top edge, view.y + view.h, lands on the viewport's
    // top row. With a view from (0, 0) that is 10 units high, a viewport at (0, 0) and 72 pixels
    // per unit, the point (5, 2.5) lands at (360, 540).
    SDL_FPoint operator()(Vec2 p) const {
        const Letterbox::Viewport& v = box.viewport();
        if (world) {
            return {static_cast<float>(v.x) + (p.x - view.x) * pixelsPerUnit,
                    static_cast<float>(v.y) + (view.y + view.h - p.y) * pixelsPerUnit};
        }
        const Vec2 pixel = box.canvasToPixel(p);
        return {pixel.x, pixel.y};
    }
};

} // namespace

// Triangles or rectangles waiting to go to SDL in one call: consecutive items of the same kind,
// picture, colour (for rectangles) and blending cost one call instead of one each.
struct Renderer::Batch {
    // At most one of the two lists is filled at a time: drawPrepared() flushes before it changes
    // from one kind to the other, which keeps the draw order.
    std::vector<SDL_Vertex> vertices;
    std::vector<SDL_FRect> rects;
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color rectColor{};

    // False while no rectangle waits, so the first one after triangles flushes them and sets
    // blending and colour anew.
    bool sameRects(SDL_BlendMode b, SDL_Color c) const {
        return !rects.empty() && blend == b && rectColor.r == c.r && rectColor.g == c.g &&
               rectColor.b == c.b && rectColor.a == c.a;
    }
    // Colour is not compared, since each vertex carries its own; triangles of different colours
    // can share a call.
    bool sameTriangles(SDL_Texture* t, SDL_BlendMode b) const {
        return rects.empty() && texture == t && blend == b;
    }
};

// Each failure undoes the steps that had succeeded, in reverse order, and returns null with
// `error` set. On success the Renderer takes over the window and the SDL renderer, and its
// destructor does the same undoing.
std::unique_ptr<Renderer> Renderer::createWindow(const std::string& title, const Log& log,
                                                 std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    if (!startLibraries(error)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                         kWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        drawing().FontQuit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kMinWindowWidth, kMinWindowHeight);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        // SDL_GetError() is read here, before the second attempt can replace the message.
        log.info(std::string("Renderer: no accelerated renderer (") + SDL_GetError() +
                 "), drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        drawing().FontQuit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    log.info(std::string("Renderer: drawing with ") +
             (info.name != nullptr ? info.name : "an unnamed renderer"));
    return std::unique_ptr<Renderer>(new Renderer(window, renderer, nullptr, log));
}

// Starts no video subsystem and opens no window, so it also works without a display. The null
// window later tells the destructor that there is no subsystem to quit.
std::unique_ptr<Renderer> Renderer::createHeadless(const Log& log, std::string& error, int width,
                                                   int height) {
    if (width <= 0 || height <= 0) {
        error = "a headless picture needs a positive size, not " + std::to_string(width) + "x" +
                std::to_string(height);
        return nullptr;
    }
    if (!startLibraries(error)) {
        return nullptr;
    }
    // 32-bit pixels are what PixelPainter requires, and screenshot() encodes this same surface
    // without converting it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // A failed surface also leaves the renderer null, so one check covers both; SDL_FreeSurface
    // accepts null.
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        drawing().FontQuit();
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(nullptr, renderer, surface, log));
}

// The painter exists only when there is a surface to write into. The nudge instead depends on the
// renderer itself, so a window that fell back to software drawing gets the half pixel too. Fonts
// and pictures come from beside the executable until useGameFiles() names another place.
Renderer::Renderer(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface, const Log& log)
    : m_window(window), m_renderer(renderer), m_surface(surface), m_log(log),
      m_texts(std::make_unique<TextCache>(renderer, log, GameFiles::besideExecutable().fonts())),
      m_pictures(std::make_unique<PictureCache>(renderer, log, GameFiles::besideExecutable().pictures())),
      m_batch(std::make_unique<Batch>()),
      m_painter(surface != nullptr ? std::make_unique<PixelPainter>(surface) : nullptr),
      m_triangleNudge(isSoftware(renderer) ? 0.5f : 0.0f) {}

Renderer::~Renderer() {
    // Textures and fonts go before their renderer and the font library.
    m_texts.reset();
    m_pictures.reset();
    // The software renderer draws into the surface and a window's renderer belongs to its window,
    // so the renderer goes before either.
    SDL_DestroyRenderer(m_renderer);
    if (m_surface != nullptr) {
        SDL_FreeSurface(m_surface);
    }
    drawing().FontQuit();
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// The picture cache destroys its textures when its folder changes, so no texture obtained earlier
// may be used afterwards. Call this between frames, not while a draw list is being drawn.
void Renderer::useGameFiles(const GameFiles& files) {
    m_texts = std::make_unique<TextCache>(m_renderer, m_log, files.fonts());
    m_pictures->setFolder(files.pictures());
}

std::size_t Renderer::textRenderCount() const {
    return m_texts->renderCount();
}

// Worked out from the current output size at each call, so a resized window needs no extra
// bookkeeping.
Letterbox Renderer::letterbox() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    return Letterbox::fit(width, height);
}

// Goes from window points to output pixels, then to the canvas. In a 1280x720 window with a
// 2560x1440 output, the point (100, 50) becomes pixel (200, 100) and canvas point (100, 670), as y
// turns over.
Vec2 Renderer::windowToCanvas(Vec2 windowPoint) const {
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight);
    // Without a window, points and pixels are the same. The max() below keeps a window reported
    // with zero size from dividing by zero.
    int windowWidth = outputWidth, windowHeight = outputHeight;
    if (m_window != nullptr) {
        SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    }
    // On a high-DPI screen a window point covers several output pixels.
    const Vec2 pixel{
        windowPoint.x * static_cast<float>(outputWidth) / static_cast<float>(std::max(windowWidth, 1)),
        windowPoint.y * static_cast<float>(outputHeight) / static_cast<float>(std::max(windowHeight, 1))};
    return Letterbox::fit(outputWidth, outputHeight).pixelToCanvas(pixel);
}

// Touches arrive as fractions of the whole output, so the window's size is not needed: on a
// 1280x720 output (0.5, 0.25) is pixel (640, 180) and canvas point (640, 540). A touch in a bar
// gives a point outside the canvas.
Vec2 Renderer::touchToCanvas(Vec2 normalised) const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    const Vec2 pixel{normalised.x * static_cast<float>(width), normalised.y * static_cast<float>(height)};
    return Letterbox::fit(width, height).pixelToCanvas(pixel);
}

void Renderer::render(Scene& scene) {
    draw(scene);
    present();
}

void Renderer::present() {
    SDL_RenderPresent(m_renderer);
}

// Gathers the complete draw list before painting anything. The additions after collect() share the
// highest canvas order, so their call order decides what lies on top: the focus ring lowest, the
// save notice uppermost. The world is prepared before the background is filled, because the result
// tells whether the background would show at all.
void Renderer::draw(Scene& scene) {
    const Letterbox box = letterbox();
    Camera* camera = Camera::current(scene);
    collect(scene, camera, box);
    addFocusRing();
    addOverlay();
    addNotice();
    addSaveNotice();

    const Letterbox::Viewport& v = box.viewport();
    const SDL_Rect viewport{v.x, v.y, v.w, v.h};
    const bool worldCoversView = camera != nullptr && prepare(m_list.worldItems(), true, box);
    if (v.x > 0 || v.y > 0) {
        // Fills the whole output, not just the bars; the picture is painted over it afterwards.
        fillOpaque(outputRect(), {0, 0, 0, 255}); // the bars
    }
    if (!worldCoversView) {
        // Without a camera the background is black. Its alpha is replaced by 255 below, as nothing
        // lies underneath to blend with.
        const SDL_Color background = sdlColor(camera != nullptr ? camera->background : Color{0, 0, 0, 1});
        fillOpaque(viewport, {background.r, background.g, background.b, 255});
    }

    // Nothing spills into the bars.
    setClip(&viewport);
    // This must come before the canvas is prepared: both passes share the sorted order, pixel
    // positions, rectangles and triangle flags, and the second prepare() overwrites them.
    if (camera != nullptr) {
        drawPrepared(m_list.worldItems(), box);
    }
    prepare(m_list.canvasItems(), false, box);
    drawPrepared(m_list.canvasItems(), box);
    // Lifted so that the next frame's fill of the bars is not cut to this frame's viewport.
    setClip(nullptr);
    m_texts->endFrame();
}

void Renderer::addNotice() {
    if (m_notice.empty()) {
        return;
    }
    // Over every canvas of the scene.
    m_list.setCanvasOrder(std::numeric_limits<int>::max());
    m_list.setCanvasClip(false, {});
    const Rect canvas{0, 0, Letterbox::kCanvasWidth, Letterbox::kCanvasHeight};
    // Dims the picture beneath: black at 0.55 leaves 45% of each colour, so 255 becomes about 115.
    m_list.addCanvasRect(canvas, {0, 0, 0, 0.55f});
    TextStyle style;
    style.fontSize = 72;
    style.bold = true;
    style.color = {1, 1, 1, 1};
    style.align = TextAlign::Centre;
    m_list.addCanvasText(canvas, m_notice, style, 1);
}

void Renderer::addFocusRing() {
    if (!m_focusRing) {
        return;
    }
    // A bright band with a dark edge on both sides, so it shows on sand, sky and dark panels
    // alike; it leaves the control itself uncovered.
    m_list.setCanvasOrder(std::numeric_limits<int>::max());
    m_list.setCanvasClip(false, {});
    // Lays four strips around the outside of `r`. The strips above and below include the corners,
    // while the side strips are only as high as `r`, so none overlap. Around a 100 x 40 rectangle
    // a width of 2 gives two strips of 104 x 2 and two of 2 x 40.
    const auto frame = [&](const Rect& r, float width, Color color) {
        m_list.addCanvasRect({r.x - width, r.y - width, r.w + 2 * width, width}, color);
        m_list.addCanvasRect({r.x - width, r.y + r.h, r.w + 2 * width, width}, color);
        m_list.addCanvasRect({r.x - width, r.y, width, r.h}, color);
        m_list.addCanvasRect({r.x + r.w, r.y, width, r.h}, color);
    };
    const Rect& r = *m_focusRing;
    constexpr Color kDark{0.05f, 0.05f, 0.1f, 1};
    constexpr Color kBright{1.0f, 0.85f, 0.1f, 1};
    frame(r, 2, kDark);
    // Each frame starts where the one before it ends: 2 units dark, 4 bright, then 2 dark. The
    // second therefore grows `r` by 2 on each side and the third by 6, and the ring reaches 8
    // units out.
    frame({r.x - 2, r.y - 2, r.w + 4, r.h + 4}, 4, kBright);
    frame({r.x - 6, r.y - 6, r.w + 12, r.h + 12}, 2, kDark);
}

void Renderer::addSaveNotice() {
    if (m_saveNotice.empty()) {
        return;
    }
    // Over every canvas of the scene, a dark band along the foot of the screen.
    constexpr Rect kBand{0, 0, Letterbox::kCanvasWidth, 40};
    TextStyle style;
    style.fontSize = 22;
    style.color = {1.0f, 0.92f, 0.6f, 1.0f};
    style.align = TextAlign::Centre;
    m_list.setCanvasOrder(std::numeric_limits<int>::max());
    m_list.setCanvasClip(false, {});
    m_list.addCanvasRect(kBand, {0.1f, 0.05f, 0.02f, 0.8f});
    m_list.addCanvasText(kBand, m_saveNotice, style, 1.0f, m_saveNoticeCache);
}

void Renderer::addOverlay() {
    if (m_overlay.empty()) {
        return;
    }
    m_list.setCanvasOrder(std::numeric_limits<int>::max());
    m_list.setCanvasClip(false, {});
    TextStyle style;
    style.fontSize = 26;
    style.bold = true;
    style.align = TextAlign::Centre;
    for (const OverlayControl& control : m_overlay) {
        // Box and label are added control by control, so where two controls overlap, the later one
        // covers the earlier one's label too.
        m_list.addCanvasRect(control.rect,
                             control.lit ? Color{1.0f, 0.8f, 0.25f, 0.9f} : Color{0.08f, 0.08f, 0.1f, 0.75f});
        style.color = control.lit ? Color{0.1f, 0.08f, 0.02f, 1} : Color{1, 1, 1, 1};
        m_list.addCanvasText(control.rect, control.label, style, 1);
    }
}

void Renderer::collect(Scene& scene, Camera* camera, const Letterbox& box) {
    Rect view;
    if (camera != nullptr) {
        // The camera is placed before its bounds are read; otherwise the frame would be laid out
        // for the view from before the move.
        runGuarded(*camera, "placing the camera", [camera] { camera->applyVirtualCameras(); });
        view = camera->viewBounds();
    }
    // A view 10 units high in a viewport 720 pixels high gives 72. Without a camera the view has
    // no height, and 1 avoids the division by zero.
    const float pixelsPerUnit = view.h > 0 ? static_cast<float>(box.viewport().h) / view.h : 1.0f;
    m_list.begin(view, pixelsPerUnit);
    const std::vector<Component*>& drawers = scene.stepList(kStepDraw);
    // Walks by index and reads the size each time, which stays valid if the vector grows during
    // onDraw(), where an iterator might not.
    for (std::size_t i = 0; i < drawers.size(); ++i) {
        Component* c = drawers[i];
        if (c->isActive()) {
            runGuarded(*c, "draw", [this, c] { c->onDraw(m_list); });
        }
    }
}

// Works out the order, pixel positions and hidden parts that drawPrepared() then reads, so the two
// must be called in pairs with the same items. Returns true only for a world whose opaque
// rectangles cover the whole viewport.
bool Renderer::prepare(const std::vector<DrawItem>& items, bool world, const Letterbox& box) {
    m_sorted.resize(items.size());
    for (std::uint32_t i = 0; i < m_sorted.size(); ++i) {
        m_sorted[i] = i;
    }
    // Sorts indices, not items, and keeps items of equal order as they were added: orders 5, 1, 5
    // give the sequence 1, 0, 2.
    std::stable_sort(m_sorted.begin(), m_sorted.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return items[a].order < items[b].order; });
    m_pixels.resize(m_list.vertices().size());
    m_rects.resize(items.size());
    // One flag per triangle, found by vertex index / 3, so items must consist of whole triangles
    // starting at multiples of three. All start as shown; only world triangles are ever hidden.
    m_shownTriangles.assign(m_list.vertices().size() / 3, 1);

    const PixelMapping toPixel{box, m_list.viewBounds(), m_list.pixelsPerUnit(), world};
    const Letterbox::Viewport& v = box.viewport();
    m_cover.reset(v.x, v.x + v.w, v.y + v.h);
    // From the top of the draw order down: what opaque rectangles drawn later hide is cut away.
    // The canvas is drawn as it is, over the world.
    for (auto it = m_sorted.rbegin(); it != m_sorted.rend(); ++it) {
        const DrawItem& item = items[*it];
        // Texts have no vertices to map; they neither hide anything nor are cut.
        if (item.text >= 0) {
            continue;
        }
        const std::vector<DrawVertex>& vertices = m_list.vertices();
        for (std::uint32_t k = item.firstVertex; k < item.firstVertex + item.vertexCount; ++k) {
            m_pixels[k] = toPixel(vertices[k].position);
        }
        if (isPlainRect(item)) {
            m_rects[*it] = prepareRect(item, world);
        } else if (world) {
            hideCoveredTriangles(item);
        }
    }
    return world && m_cover.coversFrom(v.y);
}

// pictureOf() also returns null for a picture that cannot be loaded, so such an axis-aligned item
// is handled as a rectangle of plain colour, here and in drawPrepared() alike.
bool Renderer::isPlainRect(const DrawItem& item) const {
    return item.axisAligned && pictureOf(item) == nullptr;
}

SDL_Texture* Renderer::pictureOf(const DrawItem& item) const {
    return item.picture >= 0 ? m_pictures->get(m_list.pictures()[static_cast<std::size_t>(item.picture)])
                             : nullptr;
}

SDL_FRect Renderer::prepareRect(const DrawItem& item, bool world) {
    // Vertices 0 and 2 must be opposite corners of the rectangle, as these two alone set its
    // extent.
    SDL_FRect r = pixelRect(m_pixels[item.firstVertex], m_pixels[item.firstVertex + 2]);
    if (!world) {
        return r;
    }
    const PixelBox whole{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.w),
                         static_cast<int>(r.y + r.h)};
    // Asked before this rectangle is added to the cover, or it would hide itself. A see-through
    // rectangle is trimmed as well but adds nothing to the cover, since what lies below it still
    // shows.
    const PixelBox shown = m_cover.visiblePart(whole);
    if (item.color.a >= kOpaque) {
        m_cover.cover(shown);
    }
    return {static_cast<float>(shown.left), static_cast<float>(shown.top),
            static_cast<float>(shown.right - shown.left),
            static_cast<float>(std::max(shown.bottom - shown.top, 0))};
}

// A triangle is dropped only when its whole bounding box is hidden, and it never hides others. The
// box is widened by one pixel at the right and bottom, which leaves room for the half-pixel nudge:
// a rightmost corner at 10.2 gives 11 + 1 = 12, while the nudged corner lies at 10.7.
void Renderer::hideCoveredTriangles(const DrawItem& item) {
    for (std::uint32_t k = item.firstVertex; k < item.firstVertex + item.vertexCount; k += 3) {
        const SDL_FPoint a = m_pixels[k], b = m_pixels[k + 1], c = m_pixels[k + 2];
        const PixelBox bounds{static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))),
                              static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))),
                              static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))) + 1,
                              static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))) + 1};
        m_shownTriangles[k / 3] = m_cover.visiblePart(bounds).empty() ? 0 : 1;
    }
}

void Renderer::drawPrepared(const std::vector<DrawItem>& items, const Letterbox& box) {
    Batch& batch = *m_batch;
    const std::vector<DrawVertex>& vertices = m_list.vertices();
    const DrawItem* clipping = nullptr;
    for (std::uint32_t index : m_sorted) {
        const DrawItem& item = items[index];
        // True only where the clip really changes. For the sequence unclipped, A, A, B, unclipped,
        // it holds at the first A, at B and at the last item; the first item keeps the clip set by
        // draw().
        if ((item.clipped || clipping != nullptr) &&
            (clipping == nullptr || item.clipped != clipping->clipped || !(item.clip == clipping->clip))) {
            // Waiting shapes belong to the old clip, so they must be drawn before it changes.
            flushBatch();
            clipTo(item, box);
            clipping = item.clipped ? &item : nullptr;
        }
        if (item.text >= 0) {
            // Text goes to SDL at once, so the shapes that belong under it have to go first.
            flushBatch();
            drawText(item, box);
            continue;
        }
        // A picture blends even at full alpha, as its own pixels may be transparent.
        SDL_Texture* texture = pictureOf(item);
        // Opaque plain colour takes the software renderer's fast fill.
        const SDL_BlendMode blend =
            texture != nullptr || item.color.a < kOpaque ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        const SDL_Color color = sdlColor(item.color);
        if (item.axisAligned && texture == nullptr) {
            const SDL_FRect& r = m_rects[index];
            if (r.w > 0 && r.h > 0) { // SDL would fill an empty rectangle as one pixel wide
                if (!batch.sameRects(blend, color)) {
                    flushBatch();
                    batch.blend = blend;
                    batch.rectColor = color;
                }
                batch.rects.push_back(r);
            }
            continue;
        }
        if (!batch.sameTriangles(texture, blend)) {
            flushBatch();
            batch.texture = texture;
            batch.blend = blend;
        }
        for (std::uint32_t k = item.firstVertex; k < item.firstVertex + item.vertexCount; k += 3) {
            if (m_shownTriangles[k / 3] != 0) {
                for (std::uint32_t corner = k; corner < k + 3; ++corner) {
                    const Vec2 uv = vertices[corner].uv;
                    const SDL_FPoint p{m_pixels[corner].x + m_triangleNudge,
                                       m_pixels[corner].y + m_triangleNudge};
                    batch.vertices.push_back({p, color, {uv.x, uv.y}});
                }
            }
        }
    }
    flushBatch();
    // Gives the whole viewport back to whatever is drawn next when the last item was clipped.
    if (clipping != nullptr) {
        DrawItem unclipped;
        clipTo(unclipped, box);
    }
}

// The clip rectangle starts at its lower-left corner, so its top edge in pixels comes from y + h.
// On a 1280x720 output the clip {100, 200, 300, 50} becomes 300 x 50 pixels at (100, 470).
// Intersecting it with the viewport keeps a clip that reaches beyond the canvas out of the bars.
void Renderer::clipTo(const DrawItem& item, const Letterbox& box) {
    const Letterbox::Viewport& v = box.viewport();
    SDL_Rect area{v.x, v.y, v.w, v.h};
    if (item.clipped) {
        const Vec2 topLeft = box.canvasToPixel({item.clip.x, item.clip.y + item.clip.h});
        const Vec2 bottomRight = box.canvasToPixel({item.clip.x + item.clip.w, item.clip.y});
        const SDL_Rect shown{static_cast<int>(std::round(topLeft.x)), static_cast<int>(std::round(topLeft.y)),
                             static_cast<int>(std::round(bottomRight.x - topLeft.x)),
                             static_cast<int>(std::round(bottomRight.y - topLeft.y))};
        SDL_Rect both{};
        if (SDL_IntersectRect(&area, &shown, &both) == SDL_FALSE) {
            // A clip entirely outside the viewport becomes an empty area, instead of relying on
            // what SDL leaves in `both`.
            both = {area.x, area.y, 0, 0};
        }
        area = both;
    }
    setClip(&area);
}

SDL_Rect Renderer::outputRect() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(m_renderer, &width, &height);
    return {0, 0, width, height};
}

// The clip is kept twice: SDL obeys its own, while PixelPainter writes past SDL and has to be
// given `m_clip`. Changing it anywhere else would let the two drift apart.
void Renderer::setClip(const SDL_Rect* clip) {
    SDL_RenderSetClipRect(m_renderer, clip);
    m_clip = clip != nullptr ? *clip : outputRect();
}

void Renderer::fillOpaque(const SDL_Rect& rect, SDL_Color color) {
    const SDL_FRect area{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
                         static_cast<float>(rect.h)};
    // The painter cuts to `m_clip`, which may not match this rectangle, so it is swapped for this
    // one fill. SDL's own clip is not changed and still applies when there is no painter.
    const SDL_Rect clip = m_clip;
    m_clip = rect;
    fillRects({&area, 1}, color, SDL_BLENDMODE_NONE);
    m_clip = clip;
}

void Renderer::fillRects(std::span<const SDL_FRect> rects, SDL_Color color, SDL_BlendMode blend) {
    // The painter writes pixels without blending, so see-through rectangles go through SDL even in
    // headless runs.
    if (m_painter != nullptr && blend == SDL_BLENDMODE_NONE) {
        SDL_RenderFlush(m_renderer); // what SDL has queued lies under these
        m_painter->fillRects(m_clip, rects, color);
        return;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, blend);
    SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectsF(m_renderer, rects.data(), static_cast<int>(rects.size()));
}

// Texture, blending and colour stay set after the flush, so triangles that still match can go on
// filling the batch without setting them again.
void Renderer::flushBatch() {
    Batch& batch = *m_batch;
    if (!batch.rects.empty()) {
        fillRects(batch.rects, batch.rectColor, batch.blend);
        batch.rects.clear();
    }
    // SDL_RenderGeometry blends by the texture's own mode when it has one and by the renderer's
    // draw mode otherwise, so triangles without a picture depend on this line.
    SDL_SetRenderDrawBlendMode(m_renderer, batch.blend);
    if (!batch.vertices.empty()) {
        SDL_RenderGeometry(m_renderer, batch.texture, batch.vertices.data(),
                           static_cast<int>(batch.vertices.size()), nullptr, 0);
        batch.vertices.clear();
    }
}

void Renderer::drawText(const DrawItem& item, const Letterbox& box) {
    const TextItem& text = m_list.texts()[static_cast<std::size_t>(item.text)];
    const TextCache::Texture rendered = m_texts->get(text, box.scale());
    if (rendered.texture == nullptr) {
        return;
    }
    // The texture is made for the letterbox's scale; the text's own scale only stretches the
    // result.
    float width = static_cast<float>(rendered.width) * text.scale;
    float height = static_cast<float>(rendered.height) * text.scale;
    // The rectangle in pixels: left, top, right, bottom.
    const Vec2 topLeft = box.canvasToPixel({text.rect.x, text.rect.y + text.rect.h});
    const Vec2 bottomRight = box.canvasToPixel({text.rect.x + text.rect.w, text.rect.y});
    const float room = bottomRight.x - topLeft.x;
    // Both sides shrink by the same factor to keep the letters' shape: 300 x 40 in a room of 200
    // becomes 200 x 26.7. A rectangle without width is left out, as it would shrink the text to
    // nothing.
    if (text.style.shrinkToFit && width > room && room > 0) {
        height *= room / width;
        width = room;
    }
    float x = topLeft.x;
    // Centred text wider than its rectangle sticks out equally on both sides: between 100 and 200,
    // a width of 140 starts at 80.
    if (text.style.align == TextAlign::Centre) {
        x = (topLeft.x + bottomRight.x - width) * 0.5f;
    } else if (text.style.align == TextAlign::Right) {
        x = bottomRight.x - width;
    }
    float y = topLeft.y;
    if (text.style.verticalAlign == TextVerticalAlign::Middle) {
        y = (topLeft.y + bottomRight.y - height) * 0.5f;
    } else if (text.style.verticalAlign == TextVerticalAlign::Bottom) {
        y = bottomRight.y - height;
    }
    const SDL_Color color = sdlColor(item.color);
    // These settings stay on the cached texture, so they are set before each copy.
    SDL_SetTextureColorMod(rendered.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(rendered.texture, color.a);
    // Whole pixels keep the text sharp.
    const SDL_FRect target{std::round(x), std::round(y), width, height};
    SDL_RenderCopyF(m_renderer, rendered.texture, nullptr, &target);
    if (text.style.struck) {
        // Across the middle of the letters, as thick as a stroke of them.
        const float thickness = std::max(2.0f, std::round(height / 14));
        const SDL_FRect line{target.x, std::round(target.y + height * 0.55f - thickness / 2), width,
                             thickness};
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(m_renderer, &line);
    }
}

// Takes the frame as last drawn. With a window, call it after draw() and before present(), since
// SDL does not keep the back buffer's contents once it is presented.
bool Renderer::screenshot(const std::filesystem::path& path, std::string& error) const {
    SDL_Surface* frame = m_surface;
    SDL_Surface* copy = nullptr;
    if (frame != nullptr) {
        // Drawing commands may still be queued in SDL; without this they would be missing from the
        // surface.
        SDL_RenderFlush(m_renderer);
    } else {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(m_renderer, &width, &height);
        copy = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (copy == nullptr || SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                    copy->pixels, copy->pitch) != 0) {
            error = "cannot read the frame for " + path.string() + ": " + SDL_GetError();
            SDL_FreeSurface(copy);
            return false;
        }
        frame = copy;
    }
    MemoryStream png;
    // The 0 tells SDL_image not to close the stream, which stays with `png`.
    const bool encoded = png.ops() != nullptr && drawing().SavePNG_RW(frame, png.ops(), 0) == 0;
    // Only the copy is freed, and only after encoding, because `frame` may point to it. In a
    // headless run it is null and the renderer keeps its surface.
    SDL_FreeSurface(copy);
    if (!encoded) {
        error = "cannot encode the screenshot " + path.string() + ": " + IMG_GetError();
        return false;
    }
    return writeFileAtomically(path, png.bytes(), error);
}

} // namespace toad
