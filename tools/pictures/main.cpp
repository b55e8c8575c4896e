// Paints the game's pictures that are easier to make than to draw by hand: the moon's eight
// phases, waxing from new to full and waning back, the roster's toads, hats and lock marker, and
// the cargo's items; and the game's icon at every size a desktop or a home screen asks for.
// Usage: toad-pictures OUTPUT_FOLDER | toad-pictures --icons OUTPUT_FOLDER

#include "IconPictures.h"
#include "ItemPictures.h"
#include "RosterPictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kSize = 128;
constexpr int kPhases = 8;
constexpr double kPi = 3.14159265358979323846;

// The lit part of the disc for a phase: the terminator is an ellipse whose half-width follows
// the cosine of the phase angle; before full moon the right side is lit, after it the left.
bool lit(double x, double y, int phase) {
    const double angle = 2 * kPi * phase / kPhases; // 0 new, pi full
    const double half = std::sqrt(std::max(0.0, 1 - y * y));
    const double terminator = half * std::cos(angle);
    return angle <= kPi ? x > terminator : x < -terminator;
}

std::uint32_t shade(SDL_PixelFormat* format, double x, double y, int phase, double coverage) {
    // A few darker seas on the lit face, so the moon reads as the moon.
    const double seas =
        std::hypot(x + 0.3, y - 0.25) < 0.22 || std::hypot(x - 0.25, y + 0.3) < 0.16 ? 0.82 : 1.0;
    const bool on = lit(x, y, phase);
    const double light = on ? 0.95 * seas : 0.22;
    const auto channel = [&](double base) {
        return static_cast<Uint8>(std::clamp(base * light * 255.0, 0.0, 255.0));
    };
    return SDL_MapRGBA(format, channel(1.0), channel(0.97), channel(0.86),
                       static_cast<Uint8>(coverage * (on ? 255 : 140)));
}

bool paintPhase(const std::string& folder, int phase) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        return false;
    }
    auto* pixels = static_cast<std::uint32_t*>(s->pixels);
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            const double x = (px + 0.5) / kSize * 2 - 1, y = 1 - (py + 0.5) / kSize * 2;
            const double r = std::hypot(x, y);
            const double coverage = std::clamp((1 - r) * kSize / 2, 0.0, 1.0); // a soft rim
            pixels[py * (s->pitch / 4) + px] = coverage > 0 ? shade(s->format, x, y, phase, coverage) : 0;
        }
    }
    const std::string path = folder + "/moon_" + std::to_string(phase) + ".png";
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) {
        std::fprintf(stderr, "toad-pictures: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons") {
        return paintIcons(argv[2]) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: toad-pictures OUTPUT_FOLDER | toad-pictures --icons OUTPUT_FOLDER\n");
        return 2;
    }
    for (int phase = 0; phase < kPhases; ++phase) {
        if (!paintPhase(argv[1], phase)) {
            return 1;
        }
    }
    return paintRosterPictures(argv[1]) && paintItemPictures(argv[1]) ? 0 : 1;
}
