/*
 * Paints the toads, the hats, the no-hat sign and the padlock, each as a stack of fills on its own
 * Painter from back to front. The toads share one drawing routine and differ only by their row of
 * colours and a mark, while each hat has its own routine on a common canvas. Fill order matters
 * throughout, since later shapes hide the seams and cut edges of earlier ones. The first picture
 * that cannot be saved ends the run, leaving those already written in place.
 */
#include "RosterPictures.h"

#include "Painter.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace {

using Region = Painter::Region;
using Colour = Painter::Colour;

constexpr double kPi = 3.14159265358979323846;

// The toad picture spans these units of the riding toad (which stands on y = 0, facing right).
constexpr double kToadLeft = -4.8, kToadBottom = -0.4, kToadRight = 4.8, kToadTop = 6.8;
// 320 pixels for 9.6 units and 240 for 7.2 are both 0.03 units per pixel, so circles stay round.
constexpr int kToadWidth = 320, kToadHeight = 240;
// A hat picture spans 4.8 x 3.6 units around this point of the toad, its brim on the head.
constexpr double kHatX = 1.3, kHatY = 6.6, kHatHalfWidth = 2.4, kHatHalfHeight = 1.8;
// 160 pixels for 4.8 units is again 0.03 units per pixel, the toad picture's scale, so a hat fits
// the toad without resizing. Change both sizes together.
constexpr int kHatWidth = 160, kHatHeight = 120;

// Selects the extra that paintMark adds. Crown draws a chain with a round pendant on the chest,
// not something on the head.
enum class Mark { None, Cheeks, Collar, Bolt, Moss, Crown, Stars };

// One toad's colours, as text for Painter::hex. The skin also colours the eye bumps, and the dark
// tone the legs and mouth. A row's position in the table is the number in the toad's file name.
struct ToadLook {
    const char* skin;
    const char* dark;
    const char* belly;
    const char* spots;
    Mark mark;
};

// Sandy, Pip, Wednesday, Bolt, Moss, Dune King, Cosmo.
const ToadLook kLooks[] = {
    {"#5f9e3c", "#3f7327", "#d6e3a0", "#3f7327", Mark::None},
    {"#a5c94a", "#6f9a2c", "#f3f0bd", "#7fa634", Mark::Cheeks},
    {"#6e5d8c", "#40335a", "#d8d0e6", "#4d3f68", Mark::Collar},
    {"#3f83c9", "#24538c", "#d3e6f7", "#2c629f", Mark::Bolt},
    {"#55733a", "#33491f", "#c3cc92", "#8fbf4a", Mark::Moss},
    {"#d9a441", "#9c6b22", "#f7e6b5", "#b5651d", Mark::Crown},
    {"#3e4296", "#23275f", "#bcb8ee", "#5fd0e8", Mark::Stars},
};

// Corners alternate between the outer and inner radius, pi / points apart, starting straight up
// when turn is 0. Five points give ten corners 36 degrees apart.
Region star(double cx, double cy, double outer, double inner, int points, double turn = 0) {
    std::vector<std::pair<double, double>> outline;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = kPi / 2 + turn + i * kPi / points;
        outline.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return Painter::polygon(outline);
}

void paintMark(Painter& p, const ToadLook& look) {
    // The same ellipse as the body in drawToad; change both together, or clipped marks will no
    // longer follow the outline.
    const Region body = Painter::ellipse(0, 2.5, 3.6, 2.5);
    switch (look.mark) {
    case Mark::None:
        break;
    case Mark::Cheeks:
        // The alpha of cc is 204/255 = 0.8, so some skin shows through.
        p.fill(Painter::ellipse(2.75, 3.35, 0.42, 0.3), Painter::hex("#f29a9acc"));
        break;
    case Mark::Collar:
        p.fill(Painter::polygon({{1.5, 2.55}, {2.4, 2.35}, {2.1, 1.75}}), Painter::hex("#f4f1ea"));
        p.fill(Painter::polygon({{2.4, 2.35}, {3.3, 2.2}, {2.85, 1.65}}), Painter::hex("#f4f1ea"));
        break;
    case Mark::Bolt:
        p.fill(Painter::both(body, Painter::polygon({{-1.2, 4.4},
                                                     {-2.5, 2.7},
                                                     {-1.6, 2.7},
                                                     {-2.4, 0.9},
                                                     {-0.6, 3.1},
                                                     {-1.5, 3.1},
                                                     {-0.5, 4.4}})),
               Painter::hex("#ffd23f"));
        break;
    case Mark::Moss:
        for (const auto& [x, y, r] : std::vector<std::tuple<double, double, double>>{
                 {-2.2, 4.2, 0.45}, {-1.5, 4.55, 0.4}, {-2.85, 3.7, 0.35}, {-0.8, 4.75, 0.3}}) {
            // The clip matters here: the circle at (-0.8, 4.75) reaches y = 5.05, but the body's
            // top is at 5.0.
            p.fill(Painter::both(body, Painter::circle(x, y, r)), Painter::hex("#8fbf4a"));
        }
        break;
    case Mark::Crown:
        p.fill(Painter::line({{1.45, 2.5}, {2.3, 2.05}, {3.2, 2.25}}, 0.09), Painter::hex("#f6e27a"));
        p.fill(Painter::circle(2.3, 1.95, 0.16), Painter::hex("#c0392b"));
        break;
    case Mark::Stars:
        for (const auto& [x, y, r] : std::vector<std::tuple<double, double, double>>{{-2.4, 3.9, 0.32},
                                                                                     {-1.1, 4.5, 0.22},
                                                                                     {-3.0, 2.5, 0.2},
                                                                                     {-0.3, 3.8, 0.18},
                                                                                     {-1.8, 1.6, 0.16}}) {
            // An inner radius of 0.35 of the outer gives slim four-pointed stars: 0.32 outside,
            // 0.112 inside.
            p.fill(Painter::both(body, star(x, y, r, r * 0.35, 4)), Painter::hex("#fff6c8"));
        }
        break;
    }
}

} // namespace

void drawToad(Painter& p, int n) {
    // n is not checked, so callers must keep it within the table, 0 to 6.
    const ToadLook& look = kLooks[n];
    const Colour skin = Painter::hex(look.skin), dark = Painter::hex(look.dark);
    // Painted before the body, which hides its upper part; the front leg comes after the belly and
    // lies over it.
    p.fill(Painter::ellipse(-2.6, 0.9, 1.9, 0.97), dark);                     // back leg
    p.fill(Painter::ellipse(0, 2.5, 3.6, 2.5), skin);                         // body
    p.fill(Painter::ellipse(-0.9, 3.9, 2.2, 0.9), Painter::hex("#ffffff1c")); // light on the back
    p.fill(Painter::ellipse(0.6, 1.7, 2.4, 1.28), Painter::hex(look.belly));  // belly
    p.fill(Painter::ellipse(2.4, 0.5, 1.2, 0.6), dark);                       // front leg
    p.fill(Painter::ellipse(-1.4, 3.6, 0.6, 0.38), Painter::hex(look.spots));
    p.fill(Painter::ellipse(-2.6, 2.6, 0.4, 0.29), Painter::hex(look.spots));
    // The mark goes over belly and spots but under the eyes and mouth, so it cannot cover the
    // face.
    paintMark(p, look);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0.7, 4.9}, {2.3, 4.6}}) {
        p.fill(Painter::circle(x, y, 1.05), skin); // eye bumps
    }
    const Colour white = Painter::hex("#f7f3dc"), pupil = Painter::hex("#1b1b1b");
    p.fill(Painter::circle(0.8, 5.1, 0.7), white);
    p.fill(Painter::circle(2.4, 4.8, 0.7), white);
    // Pupils sit 0.25 right of the centre of the whites, so the toad looks the way it faces. Their
    // edge, at 0.25 + 0.33 = 0.58, stays inside the white's 0.7.
    p.fill(Painter::circle(1.05, 5.1, 0.33), pupil);
    p.fill(Painter::circle(2.65, 4.8, 0.33), pupil);
    p.fill(Painter::circle(1.15, 5.22, 0.1), white);
    p.fill(Painter::circle(2.75, 4.92, 0.1), white);
    p.fill(Painter::line({{1.6, 2.95}, {2.6, 2.72}, {3.5, 2.6}}, 0.1), dark); // mouth
}

namespace {

bool paintToad(const std::string& folder, int n) {
    Painter p(kToadWidth, kToadHeight, kToadLeft, kToadBottom, kToadRight, kToadTop);
    drawToad(p, n);
    return p.save(folder + "/toad_" + std::to_string(n) + ".png");
}

// Hats are painted in their own units: (0, 0) is the hat picture's centre, the head's top near
// y = -1.
Painter hatCanvas() {
    return Painter(kHatWidth, kHatHeight, -kHatHalfWidth, -kHatHalfHeight, kHatHalfWidth, kHatHalfHeight);
}

void paintStrawHat(Painter& p) {
    p.fill(Painter::ellipse(0, -0.95, 2.3, 0.38), Painter::hex("#d9b35a"));
    // Smaller and slightly higher than the darker ellipse below it, which leaves a shaded rim
    // along the brim.
    p.fill(Painter::ellipse(0, -0.88, 2.15, 0.3), Painter::hex("#ecc96f"));
    // The full ellipse would reach down to y = -1.45, below the brim's -1.33, so it is cut at
    // -0.9, where the brim hides the cut.
    p.fill(Painter::above(Painter::ellipse(0, -0.5, 1.2, 0.95), -0.9), Painter::hex("#e6c066"));
    // Intersecting with the crown's own ellipse makes the band's ends follow the curve of its
    // sides.
    p.fill(Painter::both(Painter::ellipse(0, -0.5, 1.2, 0.95), Painter::box(-1.3, -0.72, 1.3, -0.42)),
           Painter::hex("#c0392b"));
    for (double x : {-0.7, -0.2, 0.3, 0.8}) {
        // The clip trims strands that leave the crown, such as the last one, whose top at (0.95,
        // 0.45) is outside the ellipse.
        p.fill(Painter::both(Painter::ellipse(0, -0.5, 1.2, 0.95),
                             Painter::line({{x, -0.35}, {x + 0.15, 0.45}}, 0.03)),
               Painter::hex("#c99f45"));
    }
}

void paintCowboyHat(Painter& p) {
    const Colour felt = Painter::hex("#8b5a2b"), shade = Painter::hex("#6d4420");
    p.fill(Painter::ellipse(0, -0.98, 2.2, 0.34), shade);
    p.fill(Painter::ellipse(-1.95, -0.7, 0.42, 0.36), felt);
    p.fill(Painter::ellipse(1.95, -0.7, 0.42, 0.36), felt);
    p.fill(Painter::ellipse(0, -0.92, 1.9, 0.26), felt);
    // The crown peaks at y = 0.85 and the removed ellipse reaches down to 0.65, which makes a dent
    // 0.2 deep in the top.
    p.fill(Painter::without(Painter::above(Painter::ellipse(0, -0.35, 1.1, 1.2), -0.92),
                            Painter::ellipse(0, 0.95, 0.38, 0.3)),
           felt);
    p.fill(Painter::both(Painter::ellipse(0, -0.35, 1.1, 1.2), Painter::box(-1.2, -0.78, 1.2, -0.52)),
           Painter::hex("#3d2610"));
}

void paintWizardHat(Painter& p) {
    p.fill(Painter::ellipse(0, -0.98, 2.0, 0.32), Painter::hex("#2b3a99"));
    p.fill(Painter::polygon({{-1.3, -0.95}, {1.3, -0.95}, {0.55, 0.6}, {-0.1, 1.75}, {0.05, 0.55}}),
           Painter::hex("#3b4fc4"));
    p.fill(star(-0.15, -0.3, 0.32, 0.13, 5), Painter::hex("#ffd23f"));
    p.fill(star(0.55, 0.25, 0.2, 0.08, 5), Painter::hex("#ffd23f"));
    // The smaller circle is shifted up and right, so what remains is a crescent, thickest at the
    // lower left.
    p.fill(Painter::without(Painter::circle(0.5, -0.55, 0.24), Painter::circle(0.6, -0.48, 0.2)),
           Painter::hex("#fff1a8"));
}

void paintHelmet(Painter& p) {
    p.fill(Painter::above(Painter::ellipse(0, -0.95, 1.75, 1.5), -0.95), Painter::hex("#9aa5ad"));
    p.fill(Painter::above(Painter::ellipse(-0.55, -0.2, 0.55, 0.45), -0.95), Painter::hex("#ffffff55"));
    // Painted after the dome to cover its flat cut at y = -0.95.
    p.fill(Painter::box(-1.95, -1.18, 1.95, -0.86), Painter::hex("#6f7a82"));
    for (double x : {-1.5, -0.5, 0.5, 1.5}) {
        p.fill(Painter::circle(x, -1.02, 0.08), Painter::hex("#d6dde2"));
    }
    // Starts at 0.5, just under the dome's top at 0.55, so that no gap shows between them.
    p.fill(Painter::box(-0.12, 0.5, 0.12, 0.9), Painter::hex("#6f7a82"));
    p.fill(Painter::circle(0, 0.95, 0.16), Painter::hex("#c0392b"));
}

void paintCrown(Painter& p) {
    const Colour gold = Painter::hex("#f2c230");
    p.fill(
        Painter::polygon(
            {{-1.3, -1.0}, {1.3, -1.0}, {1.3, 0.45}, {0.65, -0.1}, {0, 0.65}, {-0.65, -0.1}, {-1.3, 0.45}}),
        gold);
    // Covers the polygon's base, so it must come before the jewels set on it.
    p.fill(Painter::box(-1.3, -1.0, 1.3, -0.62), Painter::hex("#d9a41e"));
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{-1.3, 0.5}, {0, 0.72}, {1.3, 0.5}}) {
        p.fill(Painter::circle(x, y, 0.16), Painter::hex("#fff1a8"));
    }
    p.fill(Painter::circle(0, -0.81, 0.16), Painter::hex("#c0392b"));
    p.fill(Painter::circle(-0.75, -0.81, 0.12), Painter::hex("#2e86de"));
    p.fill(Painter::circle(0.75, -0.81, 0.12), Painter::hex("#27ae60"));
}

bool paintHats(const std::string& folder) {
    // The order fixes the number in each hat's file name, and the loop bound must match the number
    // of entries.
    void (*const painters[])(Painter&) = {paintStrawHat, paintCowboyHat, paintWizardHat, paintHelmet,
                                          paintCrown};
    for (int n = 0; n < 5; ++n) {
        // A fresh canvas on each pass; a shared one would carry the previous hat along.
        Painter p = hatCanvas();
        painters[n](p);
        if (!p.save(folder + "/hat_" + std::to_string(n) + ".png")) {
            return false;
        }
    }
    return true;
}

// A grey hat under a red "no" sign: what the toad wears when it wears nothing.
bool paintNoHat(const std::string& folder) {
    Painter p(120, 120, -1.5, -1.5, 1.5, 1.5);
    p.fill(Painter::ellipse(0, -0.55, 1.1, 0.2), Painter::hex("#b0a89a"));
    p.fill(Painter::above(Painter::ellipse(0, -0.55, 0.6, 0.85), -0.55), Painter::hex("#b0a89a"));
    p.fill(Painter::without(Painter::circle(0, 0, 1.35), Painter::circle(0, 0, 1.1)),
           Painter::hex("#d64541"));
    // The slash is clipped at radius 1.2, inside the ring's 1.1 to 1.35, so its ends merge with
    // the ring and do not stick out.
    p.fill(Painter::both(Painter::circle(0, 0, 1.2), Painter::line({{-0.85, -0.85}, {0.85, 0.85}}, 0.13)),
           Painter::hex("#d64541"));
    return p.save(folder + "/no_hat.png");
}

bool paintPadlock(const std::string& folder) {
    Painter p(128, 128, -1.6, -1.6, 1.6, 1.6);
    // Two half ellipses cut at the same height leave an arch, 0.27 wide at the sides and 0.25 at
    // the top.
    p.fill(Painter::without(Painter::above(Painter::ellipse(0, 0.2, 0.82, 1.05), 0.2),
                            Painter::above(Painter::ellipse(0, 0.2, 0.55, 0.8), 0.2)),
           Painter::hex("#c7ccd1"));
    // The legs run from 0.0 to 0.25, overlapping both the arch's cut and the body's top at 0.2, so
    // no seam shows.
    p.fill(Painter::box(-0.82, 0.0, -0.55, 0.25), Painter::hex("#c7ccd1"));
    p.fill(Painter::box(0.55, 0.0, 0.82, 0.25), Painter::hex("#c7ccd1"));
    p.fill(Painter::box(-1.15, -1.35, 1.15, 0.2), Painter::hex("#e0a526"));
    p.fill(Painter::box(-1.15, -1.35, 1.15, -1.1), Painter::hex("#b7801a"));
    p.fill(Painter::circle(0, -0.45, 0.24), Painter::hex("#3b2a12"));
    p.fill(Painter::polygon({{-0.12, -0.5}, {0.12, -0.5}, {0.2, -0.95}, {-0.2, -0.95}}),
           Painter::hex("#3b2a12"));
    return p.save(folder + "/padlock.png");
}

} // namespace

bool paintRosterPictures(const std::string& folder) {
    // The bound must equal the number of rows in kLooks, as the index goes unchecked into the
    // table.
    for (int n = 0; n < 7; ++n) {
        if (!paintToad(folder, n)) {
            return false;
        }
    }
    return paintHats(folder) && paintNoHat(folder) && paintPadlock(folder);
}
