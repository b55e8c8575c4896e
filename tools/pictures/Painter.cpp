/*
 * Rasterises regions, given as point tests, into a buffer of doubles and writes that buffer out as
 * a PNG. The region builders return closures that own their data, and the combining ones wrap
 * other closures. A fill calls the finished closure at sixteen points per pixel and blends the
 * colour in, so fills made later cover those made earlier. Nothing reaches the disk until the
 * buffer is rounded to 8-bit channels and saved.
 */
#include "Painter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSamples = 4; // per axis

} // namespace

Painter::Painter(int width, int height, double left, double bottom, double right, double top)
    : m_width(width), m_height(height), m_left(left), m_bottom(bottom), m_right(right), m_top(top),
      m_rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.0) {}

void Painter::fill(const Region& region, Colour colour) {
    // Units per pixel on each axis. They should match or shapes come out stretched: 9.6 units over
    // 320 pixels and 7.2 over 240 both give 0.03.
    const double sx = (m_right - m_left) / m_width, sy = (m_top - m_bottom) / m_height;
    for (int py = 0; py < m_height; ++py) {
        for (int px = 0; px < m_width; ++px) {
            int inside = 0;
            for (int i = 0; i < kSamples; ++i) {
                for (int j = 0; j < kSamples; ++j) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel, never on its
                    // border. y is subtracted because row 0 is the top.
                    const double x = m_left + (px + (i + 0.5) / kSamples) * sx;
                    const double y = m_top - (py + (j + 0.5) / kSamples) * sy;
                    inside += region(x, y) ? 1 : 0;
                }
            }
            if (inside == 0) {
                continue;
            }
            // Paints over what is there, by the region's share of the pixel.
            const double a = colour.a * inside / (kSamples * kSamples);
            double* p = &m_rgba[(static_cast<std::size_t>(py) * m_width + px) * 4];
            // Half covering an empty pixel with an opaque colour gives a = 8/16 = 0.5 and outA =
            // 0.5. Dividing by outA then restores the full colour, so soft edges do not darken.
            const double outA = a + p[3] * (1 - a);
            const auto mix = [&](double src, double dst) {
                return outA > 0 ? (src * a + dst * p[3] * (1 - a)) / outA : 0.0;
            };
            p[0] = mix(colour.r, p[0]);
            p[1] = mix(colour.g, p[1]);
            p[2] = mix(colour.b, p[2]);
            // Written last, because mix still reads the old alpha from p[3].
            p[3] = outA;
        }
    }
}

bool Painter::save(const std::string& path) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        std::fprintf(stderr, "toad-pictures: cannot make a %dx%d picture: %s\n", m_width, m_height,
                     SDL_GetError());
        return false;
    }
    auto* pixels = static_cast<std::uint32_t*>(s->pixels);
    const auto byte = [](double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (int py = 0; py < m_height; ++py) {
        for (int px = 0; px < m_width; ++px) {
            const double* p = &m_rgba[(static_cast<std::size_t>(py) * m_width + px) * 4];
            // The pitch is in bytes and may include padding, so rows are stepped by pitch / 4 and
            // not by the width.
            pixels[py * (s->pitch / 4) + px] =
                SDL_MapRGBA(s->format, byte(p[0]), byte(p[1]), byte(p[2]), byte(p[3]));
        }
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) {
        std::fprintf(stderr, "toad-pictures: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    }
    return ok;
}

// The radii are divisors and must not be zero.
Painter::Region Painter::ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
}

// Counts the edges crossed to the right of the point; an odd count means inside. The two > tests
// count a shared corner once and skip level edges, so yj - yi is never zero. With no points the
// index j wraps, but the loop does not run.
Painter::Region Painter::polygon(std::vector<std::pair<double, double>> points) {
    return [points = std::move(points)](double x, double y) {
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
                inside = !inside;
            }
        }
        return inside;
    };
}

Painter::Region Painter::box(double left, double bottom, double right, double top) {
    return [=](double x, double y) { return x >= left && x <= right && y >= bottom && y <= top; };
}

// Projects the point on each segment and clamps t to its ends, which gives round caps.
// Neighbouring points must differ, as the squared segment length is the divisor.
Painter::Region Painter::line(std::vector<std::pair<double, double>> points, double halfWidth) {
    return [points = std::move(points), halfWidth](double x, double y) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            const auto [ax, ay] = points[i - 1];
            const auto [bx, by] = points[i];
            const double vx = bx - ax, vy = by - ay;
            const double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
            if (std::hypot(x - (ax + t * vx), y - (ay + t * vy)) <= halfWidth) {
                return true;
            }
        }
        return false;
    };
}

Painter::Region Painter::both(Region a, Region b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && b(x, y); };
}

Painter::Region Painter::without(Region a, Region b) {
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && !b(x, y); };
}

Painter::Region Painter::above(Region a, double floor) {
    return [a = std::move(a), floor](double x, double y) { return y >= floor && a(x, y); };
}

Painter::Colour Painter::hex(const char* text) {
    // Skips the '#'. For "#ffffff1c" the length is 9, so the low byte 0x1c becomes alpha 28/255,
    // about 0.11, and the rest is shifted down to the colour.
    const unsigned long v = std::strtoul(text + 1, nullptr, 16);
    const bool withAlpha = std::char_traits<char>::length(text) == 9;
    const unsigned long rgb = withAlpha ? v >> 8 : v;
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
            withAlpha ? (v & 0xff) / 255.0 : 1.0};
}
