#pragma once

#include <string>

// The cargo's pictures, one per item of the world (item_water .. item_crown), as the item rows'
// picture table names them by the items' img_name.
bool paintItemPictures(const std::string& folder);
