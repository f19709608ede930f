#pragma once

#include <cstddef>

// The orientation tag (0x0112) of an EXIF block as a JPEG APP1 segment carries it
// ("Exif\0\0" followed by a TIFF header). 1 (upright) when the block holds none, holds a
// value outside 1 to 8, or is malformed.
namespace ExifOrientation {

int fromApp1(const unsigned char *data, size_t size);

// Whether the orientation turns the picture by a quarter, so that width and height swap.
inline bool swapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

} // namespace ExifOrientation
