#pragma once

#include <string>

// The game's icon at the sizes desktops and home screens ask for (icon_16.png to icon_512.png, 192 for the web app):
// the first toad on a dune under the desert's evening sky, on a rounded square. Every size is
// painted from the shapes themselves, so the small ones stay sharp.
bool paintIcons(const std::string& folder);
