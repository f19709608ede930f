#pragma once

#include <QByteArray>

class RgbImage;

// Converts pixels described by an embedded ICC colour profile to sRGB. Invalid when the
// profile cannot be read or describes another colour space than the pixels are in; the
// caller then takes the pixels as sRGB.
class SrgbConversion {
public:
    enum class Input { Rgb, Cmyk, InvertedCmyk };

    SrgbConversion() = default;
    SrgbConversion(const QByteArray &iccProfile, Input input);
    // RGB with the given CIE xy primaries and white point and the sRGB tone curve, as a
    // HEIF picture describes its colours without a profile.
    static SrgbConversion fromPrimaries(const double primaries[6], const double white[2]);
    ~SrgbConversion();
    SrgbConversion(SrgbConversion &&other) noexcept;
    SrgbConversion &operator=(SrgbConversion &&other) noexcept;
    SrgbConversion(const SrgbConversion &) = delete;
    SrgbConversion &operator=(const SrgbConversion &) = delete;

    bool isValid() const { return m_transform != nullptr; }
    // Converts pixels (3 or 4 bytes each, as the input says) into 3-byte sRGB pixels.
    void convert(const unsigned char *input, unsigned char *rgb, int pixels) const;
    // Converts an RGB picture in place.
    void convert(RgbImage &image) const;

private:
    void *m_transform = nullptr;
};
