#pragma once

#include <string>

namespace icongen {

// The scalable icon: the 16 x 16 map as one path per colour, each a union of the map's runs of that colour.
std::string SvgText();

}  // namespace icongen
