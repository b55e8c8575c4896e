/*
 * Paints one picture for each item the game carries, from flat shapes laid over one another. The
 * table at the end pairs an item's name with its painter; each painter gets a fresh canvas, puts
 * the shadow down first and then works from back to front, so the order of the fills decides what
 * hides what. Shapes that must not spill over an outline are intersected with it. A new item needs
 * a painter and a row in the table.
 */
#include "ItemPictures.h"

#include "Painter.h"

#include <tuple>
#include <utility>
#include <vector>

namespace {

using Region = Painter::Region;
using Colour = Painter::Colour;

// Every item is painted in the same square of units around (0, 0), so rows show them alike.
constexpr int kSize = 128;
// The canvas spans 3.2 units over 128 pixels, 40 pixels to a unit, so 0.05 is two pixels. Shapes
// have to stay within 1.6 of the centre or the picture's edge cuts them.
constexpr double kHalf = 1.6;

Painter itemCanvas() {
    return Painter(kSize, kSize, -kHalf, -kHalf, kHalf, kHalf);
}

// A soft shadow on the sand under the item.
void shadow(Painter& p, double width) {
    // The width is a radius: 0.8 gives a shadow from -0.8 to 0.8. It is centred at -1.35, near
    // where the items stand, and has to be painted before them to lie behind.
    p.fill(Painter::ellipse(0, -1.35, width, 0.14), Painter::hex("#00000040"));
}

void paintWater(Painter& p) {
    shadow(p, 0.8);
    // The ellipse rounds the sides and the box cuts it flat at -1.35, where it is still about 0.4
    // wide on either side, so the bottle has a base to stand on.
    const Region glass =
        Painter::both(Painter::box(-0.6, -1.35, 0.6, 0.35), Painter::ellipse(0, -0.45, 0.6, 1.2));
    const Region bottle = Painter::both(glass, Painter::box(-0.6, -1.35, 0.6, 0.3));
    p.fill(Painter::ellipse(0, 0.3, 0.6, 0.35), Painter::hex("#bfe4f2cc"));
    p.fill(Painter::box(-0.22, 0.3, 0.22, 1.05), Painter::hex("#bfe4f2cc")); // neck
    p.fill(bottle, Painter::hex("#bfe4f2cc"));
    // Only the box's top edge matters here: it sets the water level at -0.1, while the bottle's
    // own outline shapes the sides and the bottom.
    p.fill(Painter::both(bottle, Painter::box(-0.7, -1.4, 0.7, -0.1)), Painter::hex("#3fa7d6"));
    p.fill(Painter::box(-0.26, 1.0, 0.26, 1.35), Painter::hex("#a0703c")); // cork
    p.fill(Painter::box(-0.45, -0.95, 0.45, -0.35), Painter::hex("#f3ead2"));
    // The cactus on the label.
    p.fill(Painter::box(-0.06, -0.9, 0.06, -0.42), Painter::hex("#3f8f3a"));
    p.fill(Painter::line({{-0.22, -0.52}, {-0.22, -0.68}, {-0.06, -0.68}}, 0.05), Painter::hex("#3f8f3a"));
    p.fill(Painter::line({{0.2, -0.48}, {0.2, -0.62}, {0.06, -0.62}}, 0.05), Painter::hex("#3f8f3a"));
    p.fill(Painter::box(-0.42, -0.35, -0.3, 0.2), Painter::hex("#ffffff66")); // gleam
}

void paintPearls(Painter& p) {
    shadow(p, 1.2);
    p.fill(Painter::ellipse(0, -0.75, 1.3, 0.6), Painter::hex("#8a5a8c")); // cushion
    p.fill(Painter::ellipse(0, -0.62, 1.18, 0.46), Painter::hex("#a873aa"));
    // The lower three pearls come first, so the upper two overlap them and seem to rest on top.
    for (const auto& [x, y, r] : std::vector<std::tuple<double, double, double>>{{-0.62, -0.3, 0.34},
                                                                                 {0.0, -0.2, 0.4},
                                                                                 {0.62, -0.3, 0.34},
                                                                                 {-0.3, 0.35, 0.3},
                                                                                 {0.34, 0.35, 0.3}}) {
        p.fill(Painter::circle(x, y, r), Painter::hex("#f4efe6"));
        // Shade and highlight scale with the radius, so pearls of each size look alike. The
        // shade's far edge lies about 0.21r + 0.7r = 0.91r from the centre, which keeps it inside
        // the pearl without a cut.
        p.fill(Painter::circle(x + r * 0.15, y - r * 0.15, r * 0.7), Painter::hex("#e4dccf"));
        p.fill(Painter::circle(x - r * 0.35, y + r * 0.35, r * 0.22), Painter::hex("#ffffff"));
    }
}

void paintMap(Painter& p) {
    shadow(p, 1.3);
    const Region sheet = Painter::polygon({{-1.3, -1.05}, {1.25, -1.2}, {1.35, 1.0}, {-1.2, 1.15}});
    p.fill(sheet, Painter::hex("#e8d3a2"));
    // The big box minus the inner one is a frame, and the sheet trims its outside. The big box has
    // to reach beyond the sheet on every side. As the inner edge is straight and the sheet is
    // skewed, the border varies in width.
    p.fill(Painter::both(sheet,
                         Painter::without(Painter::box(-2, -2, 2, 2), Painter::box(-1.05, -0.95, 1.1, 0.95))),
           Painter::hex("#c9ab6c"));
    const Colour ink = Painter::hex("#7a5230");
    // Three dashes climb from the lower left towards the cross, with a gap of 0.15 in x between
    // the first two.
    for (const auto& [a, b] : std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>>{
             {{-0.9, -0.7}, {-0.55, -0.35}}, {{-0.4, -0.2}, {-0.05, 0.05}}, {{0.1, 0.2}, {0.4, 0.45}}}) {
        p.fill(Painter::line({a, b}, 0.05), ink); // the dashed route
    }
    p.fill(Painter::line({{0.55, 0.4}, {0.9, 0.75}}, 0.08), Painter::hex("#c0392b"));
    p.fill(Painter::line({{0.55, 0.75}, {0.9, 0.4}}, 0.08), Painter::hex("#c0392b"));
    p.fill(Painter::polygon({{-0.2, -0.7}, {0.35, -0.75}, {0.05, -0.35}}), Painter::hex("#b99a5e")); // a dune
}

void paintMelon(Painter& p) {
    shadow(p, 1.2);
    const Region melon = Painter::ellipse(0, -0.2, 1.3, 1.0);
    p.fill(melon, Painter::hex("#5c9e31"));
    for (double x : {-0.9, -0.45, 0.0, 0.45, 0.9}) {
        // The ends sit at 0.6x and the middle at 1.1x, so stripes bow outwards more the further
        // they are from the centre: 0.9 runs 0.54, 0.99, 0.54, while 0 stays straight. The ends
        // reach the melon's top and bottom height, beyond its curved edge there, so the
        // intersection trims them.
        p.fill(Painter::both(melon, Painter::line({{x * 0.6, 0.8}, {x * 1.1, -0.2}, {x * 0.6, -1.2}}, 0.09)),
               Painter::hex("#3c7420"));
    }
    p.fill(Painter::both(melon, Painter::ellipse(-0.45, 0.25, 0.45, 0.3)), Painter::hex("#ffffff33"));
    p.fill(Painter::line({{0.0, 0.75}, {0.1, 1.05}, {0.3, 1.15}}, 0.07), Painter::hex("#7a5230")); // stem
}

void paintLantern(Painter& p) {
    shadow(p, 0.9);
    const Colour iron = Painter::hex("#3b3b42");
    // Taking the smaller circle out leaves a band 0.11 thick with an open hole.
    p.fill(Painter::without(Painter::circle(0, 1.2, 0.28), Painter::circle(0, 1.2, 0.17)), iron); // ring
    p.fill(Painter::polygon({{-0.7, 0.55}, {0.7, 0.55}, {0.35, 0.95}, {-0.35, 0.95}}), iron);     // roof
    p.fill(Painter::box(-0.55, -1.0, 0.55, 0.55), Painter::hex("#ffcf5a"));                       // glass
    p.fill(Painter::ellipse(0, -0.25, 0.3, 0.5), Painter::hex("#fff3c4")); // flame's glow
    p.fill(Painter::ellipse(0, -0.35, 0.1, 0.22), Painter::hex("#f28c28"));
    // Painted after the flame, so the bars stand in front of it. The middle bar is 0.06 to either
    // side and the flame 0.1, which leaves a sliver of flame showing on both sides; the outer bars
    // straddle the edges of the glass.
    for (double x : {-0.55, 0.0, 0.55}) {
        p.fill(Painter::box(x - 0.06, -1.0, x + 0.06, 0.55), iron); // bars
    }
    p.fill(Painter::box(-0.75, -1.3, 0.75, -1.0), iron); // base
}

void paintPot(Painter& p) {
    shadow(p, 1.2);
    const Region body = Painter::ellipse(0, -0.35, 1.2, 0.95);
    p.fill(Painter::line({{-1.05, 0.2}, {-1.45, 0.35}, {-1.3, 0.7}}, 0.09),
           Painter::hex("#8c4a22")); // handle
    p.fill(Painter::line({{1.05, 0.2}, {1.45, 0.35}, {1.3, 0.7}}, 0.09), Painter::hex("#8c4a22"));
    // The body is cut flat at 0.45, the height on which the rim is centred. The cut is about 0.65
    // to either side and the rim 1.05, so the rim hides it.
    p.fill(Painter::both(body, Painter::box(-2, -2, 2, 0.45)), Painter::hex("#c8692c"));
    // This shade reaches x = 1.35, past the body's 1.2, so it needs the intersection to stay on
    // the pot.
    p.fill(Painter::both(body, Painter::ellipse(0.45, -0.5, 0.9, 0.75)), Painter::hex("#a85420"));
    p.fill(Painter::ellipse(0, 0.45, 1.05, 0.2), Painter::hex("#8c4a22")); // rim
    // Smaller than the rim and 0.02 higher, so the lip looks thicker in front (0.10) than at the
    // back (0.06).
    p.fill(Painter::ellipse(0, 0.47, 0.9, 0.12), Painter::hex("#4a2612")); // inside
    p.fill(Painter::both(body, Painter::ellipse(-0.55, -0.05, 0.22, 0.45)), Painter::hex("#f2a66a88"));
}

void paintScarf(Painter& p) {
    shadow(p, 1.2);
    const Colour silk = Painter::hex("#b04ac0"), fold = Painter::hex("#8a3597");
    // The long drape comes first and the two hanging ends go over it, the right one in the darker
    // fold colour.
    p.fill(Painter::line({{-1.2, 0.8}, {-0.5, 0.4}, {0.3, 0.8}, {1.1, 0.3}}, 0.28), silk);
    p.fill(Painter::line({{1.1, 0.3}, {0.6, -0.4}, {0.9, -1.0}}, 0.26), fold);
    p.fill(Painter::line({{-0.5, 0.4}, {-0.3, -0.3}, {-0.7, -0.95}}, 0.26), silk);
    // The trim follows the drape's points raised by 0.15, except the last, which is set by hand;
    // move both lines together.
    p.fill(Painter::line({{-1.2, 0.95}, {-0.5, 0.55}, {0.3, 0.95}, {1.05, 0.5}}, 0.05),
           Painter::hex("#f2c230"));
    // Four threads under each hanging end. The factor 1.4 fans them out: one that starts 0.18 from
    // the middle ends 0.25 from it.
    for (double dx : {-0.18, -0.06, 0.06, 0.18}) {
        p.fill(Painter::line({{-0.7 + dx, -1.15}, {-0.7 + dx * 1.4, -1.4}}, 0.03), Painter::hex("#f2c230"));
        p.fill(Painter::line({{0.9 + dx, -1.2}, {0.9 + dx * 1.4, -1.45}}, 0.03), Painter::hex("#f2c230"));
    }
}

void paintSpice(Painter& p) {
    shadow(p, 0.8);
    const Region jar = Painter::box(-0.7, -1.3, 0.7, 0.55);
    p.fill(jar, Painter::hex("#d8eef2aa"));
    p.fill(Painter::both(jar, Painter::box(-2, -2, 2, 0.1)), Painter::hex("#d2462a"));
    // An uneven heap on top of the level fill. Its lowest points are at 0.1, where the fill stops,
    // and the colour is the same, so the two read as one mass.
    p.fill(Painter::both(jar,
                         Painter::polygon({{-0.7, 0.1}, {-0.2, 0.3}, {0.3, 0.12}, {0.7, 0.25}, {0.7, 0.1}})),
           Painter::hex("#d2462a"));
    for (const auto& [x, y] :
         std::vector<std::pair<double, double>>{{-0.4, -0.5}, {0.2, -0.9}, {0.35, -0.2}, {-0.1, -0.1}}) {
        p.fill(Painter::circle(x, y, 0.06), Painter::hex("#8e2415")); // seeds
    }
    p.fill(Painter::box(-0.8, 0.55, 0.8, 0.95), Painter::hex("#6d4420")); // lid
    p.fill(Painter::box(-0.8, 0.55, 0.8, 0.63), Painter::hex("#4a2e15"));
    p.fill(Painter::box(-0.58, -1.1, -0.46, 0.4), Painter::hex("#ffffff55"));
}

void paintDrum(Painter& p) {
    shadow(p, 1.2);
    const Region side = Painter::box(-1.05, -1.15, 1.05, 0.6);
    // Painted before the side, which covers its upper half, so just the lower curve is left as the
    // drum's rounded bottom.
    p.fill(Painter::ellipse(0, -1.15, 1.05, 0.28), Painter::hex("#8e2415"));
    p.fill(side, Painter::hex("#c0392b"));
    // Five laces of 0.42 span the drum's 2.1 exactly, and each starts where the last one ended,
    // making one zigzag. The bound is 1.0 and not 1.05 so that rounding in the repeated addition
    // cannot let a sixth lace in.
    for (double x = -1.05; x < 1.0; x += 0.42) {
        p.fill(Painter::both(side, Painter::line({{x, 0.45}, {x + 0.21, -0.95}, {x + 0.42, 0.45}}, 0.035)),
               Painter::hex("#f3ead2"));
    }
    // The bands go over the laces, so the upper ends of the zigzag finish at the edge of this one.
    p.fill(Painter::box(-1.05, 0.45, 1.05, 0.6), Painter::hex("#8e2415"));
    p.fill(Painter::box(-1.05, -1.15, 1.05, -1.0), Painter::hex("#8e2415"));
    p.fill(Painter::ellipse(0, 0.6, 1.05, 0.28), Painter::hex("#f1e3c0"));           // skin
    p.fill(Painter::line({{0.2, 0.7}, {1.1, 1.35}}, 0.05), Painter::hex("#a0703c")); // sticks
    p.fill(Painter::line({{-0.1, 0.75}, {-0.95, 1.4}}, 0.05), Painter::hex("#a0703c"));
    p.fill(Painter::circle(1.1, 1.35, 0.1), Painter::hex("#f3ead2"));
    p.fill(Painter::circle(-0.95, 1.4, 0.1), Painter::hex("#f3ead2"));
}

void paintTelescope(Painter& p) {
    shadow(p, 1.1);
    const Colour wood = Painter::hex("#7a5230");
    p.fill(Painter::line({{0.0, -0.1}, {-0.75, -1.35}}, 0.05), wood); // tripod
    p.fill(Painter::line({{0.0, -0.1}, {0.75, -1.35}}, 0.05), wood);
    p.fill(Painter::line({{0.0, -0.1}, {0.1, -1.35}}, 0.05), wood);
    p.fill(Painter::polygon({{-1.3, -0.1}, {-1.2, -0.45}, {0.2, 0.2}, {0.1, 0.55}}), Painter::hex("#b08d3a"));
    // The front tube is painted over the end of the narrow one, so it seems to slide out of it.
    // The next shape is a darker collar that shares this tube's rear edge and has to follow it.
    p.fill(Painter::polygon({{0.05, 0.1}, {0.15, 0.68}, {1.35, 1.2}, {1.45, 0.5}}), Painter::hex("#d9b44a"));
    p.fill(Painter::polygon({{0.05, 0.1}, {0.15, 0.68}, {0.3, 0.74}, {0.2, 0.16}}), Painter::hex("#8c6a22"));
    // Centred on the middle of the front tube's slanted end and nearly as tall as it; it reaches x
    // = 1.51, close to the canvas edge.
    p.fill(Painter::ellipse(1.41, 0.85, 0.1, 0.36), Painter::hex("#9fd3e8")); // lens
    // The pivot comes last to cover the point where the three legs meet and the tube rests.
    p.fill(Painter::circle(0.0, -0.1, 0.12), Painter::hex("#3b3b42"));
}

void paintTea(Painter& p) {
    shadow(p, 1.2);
    p.fill(Painter::polygon({{-1.15, -1.3}, {1.15, -1.3}, {1.15, 0.5}, {-1.15, 0.5}}),
           Painter::hex("#2f7a5a"));
    p.fill(Painter::box(-1.25, 0.45, 1.25, 0.85), Painter::hex("#245e45")); // lid
    p.fill(Painter::box(-1.15, -1.3, 1.15, -1.12), Painter::hex("#245e45"));
    // Two circles of the same radius, their centres 0.3 apart across and 0.1 in height, overlap in
    // a pointed leaf. Its middle is (0, -0.4), and the vein below runs through that point in the
    // tin's own colour, as if cut out.
    const Region leaf =
        Painter::both(Painter::ellipse(-0.15, -0.35, 0.6, 0.6), Painter::ellipse(0.15, -0.45, 0.6, 0.6));
    p.fill(leaf, Painter::hex("#f2c230"));
    p.fill(Painter::line({{-0.3, -0.7}, {0.3, -0.1}}, 0.04), Painter::hex("#2f7a5a"));
    p.fill(Painter::box(-1.25, 0.62, 1.25, 0.68), Painter::hex("#f2c230"));
}

void paintJug(Painter& p) {
    shadow(p, 1.0);
    const Colour clay = Painter::hex("#c5743a");
    // A ring 0.2 thick, painted before the body so that the clay covers its inner side where they
    // overlap and the rest reads as a handle.
    p.fill(Painter::without(Painter::ellipse(0.85, 0.05, 0.5, 0.6), Painter::ellipse(0.85, 0.05, 0.3, 0.4)),
           Painter::hex("#a85d2c")); // handle
    p.fill(Painter::ellipse(0, -0.45, 0.95, 0.9), clay);
    p.fill(Painter::polygon({{-0.45, 0.2}, {0.45, 0.2}, {0.32, 0.95}, {-0.32, 0.95}}), clay); // neck
    p.fill(Painter::ellipse(0, 0.98, 0.45, 0.14), Painter::hex("#a85d2c"));
    p.fill(Painter::ellipse(0, 1.0, 0.3, 0.07), Painter::hex("#4a2612"));
    // The stripe is cut by a copy of the body's ellipse, so a change to the body's shape has to be
    // made here as well.
    p.fill(Painter::both(Painter::ellipse(0, -0.45, 0.95, 0.9), Painter::box(-1, -0.55, 1, -0.38)),
           Painter::hex("#f3ead2"));
    p.fill(Painter::ellipse(-0.45, -0.15, 0.18, 0.35), Painter::hex("#ffffff33"));
}

void paintCrown(Painter& p) {
    shadow(p, 1.1);
    // The outline runs along the base and then back over three points, with dips at 0.65 on either
    // side. The balls painted later sit 0.05 above those tips.
    const Region band = Painter::polygon(
        {{-1.2, -1.0}, {1.2, -1.0}, {1.3, 0.6}, {0.65, 0.0}, {0, 0.9}, {-0.65, 0.0}, {-1.3, 0.6}});
    p.fill(band, Painter::hex("#f2c230"));
    // Slightly wider than the outline beneath it, so the base band stands out at both ends.
    p.fill(Painter::box(-1.25, -1.0, 1.25, -0.55), Painter::hex("#d9a41e"));
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{-1.3, 0.65}, {0, 0.95}, {1.3, 0.65}}) {
        p.fill(Painter::circle(x, y, 0.16), Painter::hex("#fff1a8"));
    }
    p.fill(Painter::circle(0, -0.78, 0.17), Painter::hex("#c0392b"));
    p.fill(Painter::circle(-0.72, -0.78, 0.13), Painter::hex("#2e86de"));
    p.fill(Painter::circle(0.72, -0.78, 0.13), Painter::hex("#27ae60"));
    p.fill(Painter::both(band, Painter::line({{-0.9, -0.35}, {-0.6, 0.2}}, 0.07)), Painter::hex("#ffffff66"));
}

} // namespace

bool paintItemPictures(const std::string& folder) {
    const std::vector<std::pair<const char*, void (*)(Painter&)>> items = {
        {"water", paintWater},         {"pearls", paintPearls},   {"map", paintMap},
        {"melon", paintMelon},         {"lantern", paintLantern}, {"pot", paintPot},
        {"scarf", paintScarf},         {"spice", paintSpice},     {"drum", paintDrum},
        {"telescope", paintTelescope}, {"tea", paintTea},         {"jug", paintJug},
        {"crown", paintCrown}};
    for (const auto& [name, paint] : items) {
        Painter p = itemCanvas();
        paint(p);
        // The first failed save stops the run; pictures already saved stay in the folder.
        if (!p.save(folder + "/item_" + name + ".png")) {
            return false;
        }
    }
    return true;
}
