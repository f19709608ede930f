/*
 * Holds a packed 8-bit RGB buffer and derives new images from it. resampled scales with a
 * separable filter: contributions precomputes, for one axis, the first source index and the
 * weights of each target index. resampled applies them across into a float buffer, then down into
 * bytes, rounding through toByte. oriented maps each EXIF orientation to a pixel lookup, and
 * turned expresses quarter turns as orientations.
 */
#include "store/RgbImage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Weights of source samples contributing to one target sample.
struct Contribution {
    int first = 0;
    std::vector<float> weights;
};

// Area coverage when shrinking, a triangle (linear) filter when growing.
std::vector<Contribution> contributions(int sourceSize, int targetSize)
{
    std::vector<Contribution> result(static_cast<size_t>(targetSize));
    // scale is the number of source samples per target sample: above 1 shrinks the picture, below
    // 1 grows it.
    const double scale = static_cast<double>(sourceSize) / targetSize;
    for (int t = 0; t < targetSize; ++t) {
        Contribution &c = result[static_cast<size_t>(t)];
        if (scale >= 1.0) {
            // Target t covers the source span [t*scale, (t+1)*scale), and each sample's weight is
            // the share of that span it fills. Example: 10 to 4 gives scale 2.5, so t=1 covers
            // [2.5, 5) and samples 2, 3 and 4 get 0.2, 0.4 and 0.4.
            const double begin = t * scale;
            const double end = begin + scale;
            c.first = static_cast<int>(std::floor(begin));
            // ceil(end)-1 drops a sample the span only touches at its end; the min stops the index
            // from passing the last sample.
            const int last = std::min(sourceSize - 1, static_cast<int>(std::ceil(end)) - 1);
            for (int s = c.first; s <= last; ++s) {
                const double overlap = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
                c.weights.push_back(static_cast<float>(overlap / scale));
            }
        } else {
            // Maps the centre of target t to source coordinates. Example: 2 to 4 gives scale 0.5,
            // so t=0 maps to -0.25 and t=1 to 0.25, which gives weights 0.75 and 0.25 on samples 0
            // and 1.
            const double centre = (t + 0.5) * scale - 0.5;
            const int left = static_cast<int>(std::floor(centre));
            const double fraction = centre - left;
            c.first = std::clamp(left, 0, sourceSize - 1);
            const int right = std::clamp(left + 1, 0, sourceSize - 1);
            // At an edge both neighbours clamp to the same sample, which then takes all the
            // weight; for 2 to 4, t=0 has left -1 and copies sample 0.
            if (right == c.first) {
                c.weights = {1.0f};
            } else {
                c.weights = {static_cast<float>(1.0 - fraction), static_cast<float>(fraction)};
            }
        }
    }
    return result;
}

unsigned char toByte(float value)
{
    // Adding 0.5 before truncation rounds to the nearest value; the clamp catches float sums
    // slightly outside 0 to 255.
    return static_cast<unsigned char>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

} // namespace

RgbImage::RgbImage(int width, int height)
{
    resize(width, height);
}

void RgbImage::resize(int width, int height)
{
    m_width = width;
    m_height = height;
    // Every resize zero-fills the buffer, so the old pixels are not kept.
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
}

unsigned char *RgbImage::row(int y)
{
    // Each row is width*3 bytes; y is not checked.
    return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width) * 3;
}

const unsigned char *RgbImage::row(int y) const
{
    return m_pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width) * 3;
}

RgbImage RgbImage::resampled(int width, int height) const
{
    // At the same size a plain copy is returned, without filtering or rounding.
    if (width == m_width && height == m_height)
        return *this;
    const std::vector<Contribution> across = contributions(m_width, width);
    const std::vector<Contribution> down = contributions(m_height, height);

    // Horizontal pass into floats, then the vertical pass into bytes.
    std::vector<float> between(static_cast<size_t>(width) * static_cast<size_t>(m_height) * 3);
    for (int y = 0; y < m_height; ++y) {
        const unsigned char *source = row(y);
        float *target = between.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        for (int x = 0; x < width; ++x) {
            const Contribution &c = across[static_cast<size_t>(x)];
            float sum[3] = {0, 0, 0};
            // The weights cover consecutive samples from c.first, so the pointer steps one pixel
            // per weight.
            const unsigned char *pixel = source + static_cast<size_t>(c.first) * 3;
            for (const float weight : c.weights) {
                sum[0] += weight * pixel[0];
                sum[1] += weight * pixel[1];
                sum[2] += weight * pixel[2];
                pixel += 3;
            }
            // The sums stay unrounded floats, so rounding happens only once, after the vertical
            // pass.
            std::copy(sum, sum + 3, target + static_cast<size_t>(x) * 3);
        }
    }
    RgbImage result(width, height);
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<float> sums(stride);
    for (int y = 0; y < height; ++y) {
        const Contribution &c = down[static_cast<size_t>(y)];
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (size_t k = 0; k < c.weights.size(); ++k) {
            const float weight = c.weights[k];
            // Each row of between holds width*3 floats, matching stride.
            const float *source = between.data() + (static_cast<size_t>(c.first) + k) * stride;
            for (size_t i = 0; i < stride; ++i)
                sums[i] += weight * source[i];
        }
        unsigned char *target = result.row(y);
        for (size_t i = 0; i < stride; ++i)
            target[i] = toByte(sums[i]);
    }
    return result;
}

RgbImage RgbImage::oriented(int orientation) const
{
    if (orientation < 2 || orientation > 8)
        return *this;
    // Orientations 5 to 8 transpose the picture, so width and height swap.
    const bool swap = orientation >= 5;
    const int width = swap ? m_height : m_width;
    const int height = swap ? m_width : m_height;
    RgbImage result(width, height);
    const int lastX = m_width - 1;
    const int lastY = m_height - 1;
    for (int y = 0; y < height; ++y) {
        unsigned char *target = result.row(y);
        for (int x = 0; x < width; ++x, target += 3) {
            // The stored pixel that lands on (x, y) of the upright picture.
            int sx = x, sy = y;
            switch (orientation) {
            case 2: sx = lastX - x; break;
            case 3: sx = lastX - x; sy = lastY - y; break;
            case 4: sy = lastY - y; break;
            case 5: sx = y; sy = x; break;
            // Example for orientation 6 on a 4x3 stored picture: the result is 3x4, and target
            // (0,0) reads sx=0, sy=2, the bottom-left stored pixel, so the picture turns
            // clockwise.
            case 6: sx = y; sy = lastY - x; break;
            case 7: sx = lastX - y; sy = lastY - x; break;
            case 8: sx = lastX - y; sy = x; break;
            }
            const unsigned char *source = row(sy) + static_cast<size_t>(sx) * 3;
            std::copy(source, source + 3, target);
        }
    }
    return result;
}

RgbImage RgbImage::turned(int quarterTurns) const
{
    // Clockwise by one, two or three quarters are the orientations 6, 3 and 8.
    static const int Orientation[] = {1, 6, 3, 8};
    // The double modulo maps negative counts into 0 to 3: -1 gives index 3, orientation 8, one
    // anticlockwise quarter turn.
    return oriented(Orientation[((quarterTurns % 4) + 4) % 4]);
}
