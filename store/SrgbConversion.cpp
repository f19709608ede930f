/*
 * Builds a Little CMS transform from a source colour profile to sRGB with 8-bit RGB output and
 * perceptual intent, and owns it through an untyped pointer that is cast back at each use. The
 * constructor takes an embedded profile only when its colour space fits the pixel input;
 * fromPrimaries builds an RGB profile from chromaticities instead. In every other case the object
 * stays invalid.
 */
#include "store/SrgbConversion.h"

#include "store/RgbImage.h"

#include <lcms2.h>

#include <utility>

namespace {

cmsHTRANSFORM toSrgb(cmsHPROFILE source, cmsUInt32Number inputFormat)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(source, inputFormat, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    // The transform no longer needs the profiles once it is made, so they are closed at once; a
    // failed creation returns null and leaves the object invalid.
    cmsCloseProfile(srgb);
    return transform;
}

} // namespace

SrgbConversion::SrgbConversion(const QByteArray &iccProfile, Input input)
{
    if (iccProfile.isEmpty())
        return;
    cmsHPROFILE source = cmsOpenProfileFromMem(iccProfile.constData(), static_cast<cmsUInt32Number>(iccProfile.size()));
    if (!source)
        return;
    const cmsColorSpaceSignature space = cmsGetColorSpace(source);
    // Rgb input with a CMYK profile, or CMYK input with an RGB profile, matches neither branch and
    // leaves the conversion invalid.
    if (input == Input::Rgb && space == cmsSigRgbData)
        m_transform = toSrgb(source, TYPE_RGB_8);
    else if (input != Input::Rgb && space == cmsSigCmykData)
        m_transform = toSrgb(source, input == Input::InvertedCmyk ? TYPE_CMYK_8_REV : TYPE_CMYK_8);
    cmsCloseProfile(source);
}

SrgbConversion SrgbConversion::fromPrimaries(const double primaries[6], const double white[2])
{
    const cmsCIExyY whitePoint{white[0], white[1], 1.0};
    const cmsCIExyYTRIPLE xyY{
        {primaries[0], primaries[1], 1.0}, {primaries[2], primaries[3], 1.0}, {primaries[4], primaries[5], 1.0}};
    // The sRGB tone curve: linear near black, power 2.4 above.
    const cmsFloat64Number curve[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve *tone = cmsBuildParametricToneCurve(nullptr, 4, curve);
    cmsToneCurve *tones[3] = {tone, tone, tone};
    cmsHPROFILE source = cmsCreateRGBProfile(&whitePoint, &xyY, tones);
    cmsFreeToneCurve(tone);
    SrgbConversion conversion;
    if (source) {
        conversion.m_transform = toSrgb(source, TYPE_RGB_8);
        cmsCloseProfile(source);
    }
    return conversion;
}

SrgbConversion::~SrgbConversion()
{
    if (m_transform)
        cmsDeleteTransform(static_cast<cmsHTRANSFORM>(m_transform));
}

SrgbConversion::SrgbConversion(SrgbConversion &&other) noexcept : m_transform(std::exchange(other.m_transform, nullptr))
{
}

SrgbConversion &SrgbConversion::operator=(SrgbConversion &&other) noexcept
{
    // The swap hands this object's old transform to other, whose destructor then deletes it.
    std::swap(m_transform, other.m_transform);
    return *this;
}

void SrgbConversion::convert(const unsigned char *input, unsigned char *rgb, int pixels) const
{
    cmsDoTransform(static_cast<cmsHTRANSFORM>(m_transform), input, rgb, static_cast<cmsUInt32Number>(pixels));
}

void SrgbConversion::convert(RgbImage &image) const
{
    // Works in place only because RGB input and sRGB output both take 3 bytes per pixel, so it
    // fits only an Rgb-input conversion.
    for (int y = 0; y < image.height(); ++y)
        convert(image.row(y), image.row(y), image.width());
}
