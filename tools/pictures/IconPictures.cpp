/*
 * Paints the icon once for each pixel size, layering filled regions from back to front on a canvas
 * whose units stay the same at every size. The sky, sun and dunes are cut to the rounded square;
 * the toad is drawn last and without that cut. The first picture that fails to save ends the run
 * with false.
 */
#include "IconPictures.h"

#include "Painter.h"
#include "RosterPictures.h"

#include <algorithm>
#include <cmath>

namespace {

using Region = Painter::Region;

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};

// The icon's square in the riding toad's units: the toad (9.6 wide) fills most of it.
constexpr double kLeft = -5.4, kRight = 5.4, kBottom = -2.6, kTop = 8.2;
constexpr double kCorner = 2.0;

Region roundedSquare() {
    const double cx = (kLeft + kRight) / 2, cy = (kBottom + kTop) / 2, half = (kRight - kLeft) / 2;
    return [=](double x, double y) {
        // Distance past the inner square, zero inside it. With half 5.4 and corner 2, the middle
        // of an edge gives (2, 0) and is kept, while the sharp corner gives 4 + 4 > 4 and is cut.
        const double dx = std::max(std::abs(x - cx) - (half - kCorner), 0.0);
        const double dy = std::max(std::abs(y - cy) - (half - kCorner), 0.0);
        return dx * dx + dy * dy <= kCorner * kCorner;
    };
}

// The sky darkens upwards in bands, like the dunes' evening.
void paintSky(Painter& p, const Region& square) {
    const char* bands[] = {"#f7d98b", "#f4c26e", "#efa957", "#e98f4a", "#d9734a", "#b85a4e"};
    const int count = static_cast<int>(std::size(bands));
    const double height = (kTop - kBottom) / count;
    for (int i = 0; i < count; ++i) {
        const double bottom = kBottom + i * height;
        // Each band is 1.8 high and reaches 0.01 into the next, which is painted over it, so no
        // seam shows between them.
        p.fill(Painter::both(square, Painter::box(kLeft, bottom, kRight, bottom + height + 0.01)),
               Painter::hex(bands[i]));
    }
}

bool paintIcon(const std::string& folder, int size) {
    Painter p(size, size, kLeft, kBottom, kRight, kTop);
    const Region square = roundedSquare();
    paintSky(p, square);
    p.fill(Painter::both(square, Painter::circle(-3.0, 5.6, 1.3)), Painter::hex("#fff3c4")); // sun
    p.fill(Painter::both(square, Painter::ellipse(3.5, -2.2, 6.0, 2.6)), Painter::hex("#c98f45"));
    p.fill(Painter::both(square, Painter::ellipse(-1.5, -3.4, 7.5, 3.4)), Painter::hex("#e2b063"));
    drawToad(p, 0);
    return p.save(folder + "/icon_" + std::to_string(size) + ".png");
}

} // namespace

bool paintIcons(const std::string& folder) {
    return std::all_of(std::begin(kSizes), std::end(kSizes),
                       [&](int size) { return paintIcon(folder, size); });
}
