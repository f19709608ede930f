#pragma once

#include <vector>

// A plain 8-bit RGB picture, three bytes a pixel, rows without padding.
class RgbImage {
public:
    RgbImage() = default;
    RgbImage(int width, int height);

    void resize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    unsigned char *row(int y);
    const unsigned char *row(int y) const;

    // A copy at the given size. Shrinking averages each target pixel over the source
    // area it covers; growing interpolates linearly.
    RgbImage resampled(int width, int height) const;
    // The picture shown upright as an EXIF orientation (1 to 8) says it is stored:
    // turned, mirrored or both. Other values leave it as it is.
    RgbImage oriented(int orientation) const;
    // The picture turned clockwise by the given number of quarter turns (negative: anticlockwise).
    RgbImage turned(int quarterTurns) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_pixels;
};
