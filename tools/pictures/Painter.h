#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A picture painted from filled regions in its own coordinates (y up, as in the game's world),
// each region smoothed at its edge by sampling every pixel 4 x 4 times.
class Painter {
  public:
    struct Colour {
        double r, g, b, a = 1;
    };
    // True for the points inside a region.
    using Region = std::function<bool(double x, double y)>;

    // A picture of `width` x `height` pixels showing the area from (left, bottom) to (right, top).
    Painter(int width, int height, double left, double bottom, double right, double top);

    void fill(const Region& region, Colour colour);
    // Writes the picture as PNG; false (with the reason on stderr) when it cannot.
    bool save(const std::string& path) const;

    // Regions.
    static Region ellipse(double cx, double cy, double rx, double ry);
    static Region circle(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }
    static Region polygon(std::vector<std::pair<double, double>> points);
    static Region box(double left, double bottom, double right, double top);
    // Within `halfWidth` of the line through the points.
    static Region line(std::vector<std::pair<double, double>> points, double halfWidth);
    static Region both(Region a, Region b);
    static Region without(Region a, Region b);
    static Region above(Region a, double y);

    // "#rrggbb" or "#rrggbbaa".
    static Colour hex(const char* text);

  private:
    int m_width, m_height;
    double m_left, m_bottom, m_right, m_top;
    std::vector<double> m_rgba; // straight colour over transparent, row by row from the top
};
