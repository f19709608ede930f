#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <functional>

// Pictures as phones and cameras make them, written without the code that reads them:
// EXIF orientation tags, embedded colour profiles, CMYK, and JPEGs of any size written
// a row at a time.
namespace PictureSamples {

// Fills one row of RGB (or CMYK) bytes of a picture.
using RowSource = std::function<void(int y, unsigned char *row)>;

// The colour of the upright picture's quadrant at (x, y): red top left, green top right,
// blue bottom left, light grey bottom right.
QColor quadrantColour(int x, int y, int width, int height);

// Writes a baseline JPEG with libjpeg, row by row, so a photo of 100 megapixels needs no
// picture in memory. components is 3 (RGB) or 4 (CMYK, stored inverted as Adobe's
// programs do). Returns false when the file cannot be written.
bool writeJpeg(const QString &path, int width, int height, const RowSource &rows, int components = 3, int quality = 90);
QByteArray encodeJpeg(int width, int height, const RowSource &rows, int components = 3, int quality = 90);

// The quadrant picture as a phone stores it with the given orientation tag: the pixels
// laid out so that a viewer that applies the tag shows the upright quadrants at
// uprightWidth x uprightHeight. The JPEG carries the EXIF segment.
QByteArray orientedQuadrants(int orientation, int uprightWidth, int uprightHeight);

// An EXIF APP1 payload with only the orientation tag.
QByteArray exifOrientation(int orientation, bool bigEndian = false);
// The JPEG with the segment (marker 0xE0 to 0xEF) placed right after its start marker.
QByteArray withSegment(const QByteArray &jpeg, int marker, const QByteArray &payload);
// The JPEG with an ICC profile in APP2 segments.
QByteArray withIccProfile(const QByteArray &jpeg, const QByteArray &profile);

// An RGB profile with Adobe RGB (1998) primaries and gamma 2.2.
QByteArray adobeRgbProfile();
// A CMYK profile that does what the plain formula does, except that it exchanges red and
// blue: a reader that ignores it shows cyan where the profile says yellow.
QByteArray swappingCmykProfile();

// A GIF of two frames: the quadrants, then a black frame over all of them.
QByteArray gifQuadrants(int width, int height);

bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace PictureSamples
