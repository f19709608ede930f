/*
 * Builds sample pictures for tests. JPEGs are encoded with libjpeg from a row callback into a file
 * or into memory, and APP segments can be spliced in right after the start marker. exifOrientation
 * and withIccProfile make the payloads for orientation and colour-profile segments, and Little CMS
 * builds two ICC profiles, one a CMYK profile that swaps red and blue. gifQuadrants writes a
 * two-frame GIF by hand, and most samples use the quadrant pattern so a test can see how a picture
 * was turned or coloured.
 */
#include "tests/support/PictureSamples.h"

#include <QFile>
#include <QPoint>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>

namespace PictureSamples {

namespace {

// The compress struct and its error manager live together, so the err pointer the callers set
// stays valid for the whole job.
struct Job {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
};

// Expects err set and a destination attached; the callback fills one row of width × components
// bytes at a time into a buffer reused for each line.
void encode(Job &job, int width, int height, const RowSource &rows, int components, int quality)
{
    job.info.image_width = static_cast<JDIMENSION>(width);
    job.info.image_height = static_cast<JDIMENSION>(height);
    job.info.input_components = components;
    job.info.in_color_space = components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&job.info);
    jpeg_set_quality(&job.info, quality, TRUE);
    jpeg_start_compress(&job.info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * static_cast<size_t>(components));
    while (job.info.next_scanline < job.info.image_height) {
        rows(static_cast<int>(job.info.next_scanline), row.data());
        // Four-component rows arrive as plain CMYK and are stored inverted, as 255 minus the
        // value.
        if (components == 4) {
            for (unsigned char &value : row)
                value = static_cast<unsigned char>(255 - value);
        }
        JSAMPROW pointers[1] = {row.data()};
        jpeg_write_scanlines(&job.info, pointers, 1);
    }
    jpeg_finish_compress(&job.info);
}

// Writes the two bytes of value in the chosen order: 0x0112 gives 01 12 big-endian and 12 01
// little-endian.
void putShort(QByteArray &bytes, unsigned value, bool bigEndian)
{
    const char high = static_cast<char>(value >> 8), low = static_cast<char>(value & 0xFF);
    bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
}

// A long is two shorts, the high half first in big-endian: 38 becomes 00 00 00 26.
void putLong(QByteArray &bytes, unsigned long value, bool bigEndian)
{
    putShort(bytes, bigEndian ? value >> 16 : value & 0xFFFF, bigEndian);
    putShort(bytes, bigEndian ? value & 0xFFFF : value >> 16, bigEndian);
}

// The first call only asks for the size and the second writes the bytes; the profile is closed
// here, so callers must not use its handle afterwards.
QByteArray saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// CMYK (0..65535, not inverted) to Lab through the plain formula, red and blue exchanged.
cmsInt32Number swappedCmykToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void *transform)
{
    // k is 1 − K, and each channel is (1 − ink) × k, but red reads Y and blue reads C: pure cyan
    // (C = 65535) comes out as the yellow RGB (1, 1, 0).
    const double k = 1.0 - in[3] / 65535.0;
    const double rgb[3] = {(1.0 - in[2] / 65535.0) * k, (1.0 - in[1] / 65535.0) * k, (1.0 - in[0] / 65535.0) * k};
    cmsUInt16Number rgb16[3];
    for (int c = 0; c < 3; ++c)
        rgb16[c] = static_cast<cmsUInt16Number>(rgb[c] * 65535.0 + 0.5);
    // The transform passed in as cargo turns the 16-bit sRGB triple into the Lab output.
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform), rgb16, out, 1);
    return TRUE;
}

} // namespace

QColor quadrantColour(int x, int y, int width, int height)
{
    // Halves come from integer division: with width 5, columns 2 to 4 are the right half. Top-left
    // is red, top-right green, bottom-left blue and bottom-right near white.
    const bool right = x >= width / 2, bottom = y >= height / 2;
    if (!bottom)
        return right ? QColor(30, 200, 40) : QColor(220, 30, 30);
    return right ? QColor(240, 240, 240) : QColor(30, 40, 210);
}

bool writeJpeg(const QString &path, int width, int height, const RowSource &rows, int components, int quality)
{
    // QFile::encodeName gives fopen the path in the file system's encoding.
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    Job job;
    job.info.err = jpeg_std_error(&job.errors);
    jpeg_create_compress(&job.info);
    jpeg_stdio_dest(&job.info, file);
    encode(job, width, height, rows, components, quality);
    jpeg_destroy_compress(&job.info);
    // True only if the file also closes without error, since fclose writes out what is still
    // buffered.
    return std::fclose(file) == 0;
}

QByteArray encodeJpeg(int width, int height, const RowSource &rows, int components, int quality)
{
    Job job;
    job.info.err = jpeg_std_error(&job.errors);
    jpeg_create_compress(&job.info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest supplies the buffer and sets its size when compression finishes; the bytes are
    // copied into the QByteArray before the buffer is freed.
    jpeg_mem_dest(&job.info, &buffer, &size);
    encode(job, width, height, rows, components, quality);
    jpeg_destroy_compress(&job.info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

QByteArray orientedQuadrants(int orientation, int w, int h)
{
    // Which upright pixel the stored pixel (c, r) shows: row 0 and column 0 of the stored
    // picture lie along the upright picture's sides as the tag names them.
    const auto upright = [orientation, w, h](int c, int r) -> QPoint {
        switch (orientation) {
        case 2:
            return {w - 1 - c, r};
        case 3:
            return {w - 1 - c, h - 1 - r};
        case 4:
            return {c, h - 1 - r};
        case 5:
            return {r, c};
        case 6:
            // For orientation 6 with w = 4 and h = 2, the stored picture is 2 × 4, and its pixel
            // (0, 0) shows upright (3, 0), the green top-right quadrant.
            return {w - 1 - r, c};
        case 7:
            return {w - 1 - r, h - 1 - c};
        case 8:
            return {r, h - 1 - c};
        default:
            return {c, r};
        }
    };
    // Orientations 5 to 8 turn the picture by a quarter, so the stored picture is h wide and w
    // high.
    const bool swap = orientation >= 5;
    const int storedWidth = swap ? h : w, storedHeight = swap ? w : h;
    const QByteArray jpeg = encodeJpeg(
        storedWidth, storedHeight,
        [&](int r, unsigned char *row) {
            for (int c = 0; c < storedWidth; ++c, row += 3) {
                const QPoint p = upright(c, r);
                const QColor colour = quadrantColour(p.x(), p.y(), w, h);
                row[0] = static_cast<unsigned char>(colour.red());
                row[1] = static_cast<unsigned char>(colour.green());
                row[2] = static_cast<unsigned char>(colour.blue());
            }
        },
        3, 95);
    // The orientation goes into an APP1 segment right after the start marker, in exifOrientation's
    // default byte order.
    return withSegment(jpeg, 0xE1, exifOrientation(orientation));
}

QByteArray exifOrientation(int orientation, bool bigEndian)
{
    // Offsets count from the byte-order mark. 8 bytes of header lead to the directory, whose
    // count, two 12-byte entries and next-directory offset end at 38, where the 72/1 resolution
    // value is stored.
    QByteArray bytes("Exif\0\0", 6);
    bytes.append(bigEndian ? "MM" : "II");
    putShort(bytes, 42, bigEndian);
    putLong(bytes, 8, bigEndian);
    putShort(bytes, 2, bigEndian); // two entries: a resolution tag, then the orientation
    putShort(bytes, 0x011A, bigEndian);
    putShort(bytes, 5, bigEndian);
    putLong(bytes, 1, bigEndian);
    putLong(bytes, 38, bigEndian);
    putShort(bytes, 0x0112, bigEndian);
    putShort(bytes, 3, bigEndian);
    putLong(bytes, 1, bigEndian);
    // A short value fills the first two bytes of the entry's four-byte value field, and the rest
    // is padded with zeros.
    putShort(bytes, static_cast<unsigned>(orientation), bigEndian);
    putShort(bytes, 0, bigEndian);
    // A next-directory offset of 0 ends the chain; the rational 72/1 follows at offset 38.
    putLong(bytes, 0, bigEndian);
    putLong(bytes, 72, bigEndian);
    putLong(bytes, 1, bigEndian);
    return bytes;
}

QByteArray withSegment(const QByteArray &jpeg, int marker, const QByteArray &payload)
{
    QByteArray segment;
    segment.append('\xFF').append(static_cast<char>(marker));
    // The length field counts its own two bytes but not the marker, so a 100-byte payload gets
    // length 102; the payload must fit that 16-bit field.
    putShort(segment, static_cast<unsigned>(payload.size() + 2), true);
    segment.append(payload);
    // The segment goes in after the first two bytes, the start marker, so it comes before every
    // segment already there.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray withIccProfile(const QByteArray &jpeg, const QByteArray &profile)
{
    // 65519 is the 65535 a segment length allows minus its own 2 bytes, the 12-byte name and the 2
    // bytes of sequence number and count; a 140000-byte profile takes 3 chunks.
    constexpr qsizetype Chunk = 65519;
    const int count = static_cast<int>((profile.size() + Chunk - 1) / Chunk);
    QByteArray result = jpeg;
    // Each chunk is inserted right after the start marker, so inserting the last chunk first
    // leaves them in the order 1, 2, 3.
    for (int i = count - 1; i >= 0; --i) {
        QByteArray payload("ICC_PROFILE\0", 12);
        payload.append(static_cast<char>(i + 1)).append(static_cast<char>(count));
        payload.append(profile.mid(i * Chunk, Chunk));
        result = withSegment(result, 0xE2, payload);
    }
    return result;
}

QByteArray adobeRgbProfile()
{
    // A D65 white point and the given primaries, with one gamma of 563/256 (about 2.2) shared by
    // all three channels.
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve *curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    return saved(profile);
}

QByteArray swappingCmykProfile()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_16, lab, TYPE_Lab_16, INTENT_PERCEPTUAL, 0);
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline *pipeline = cmsPipelineAlloc(nullptr, 4, 3);
    // A table with 9 grid points on each of the 4 inputs has 9^4 = 6561 nodes of 3 outputs, each
    // filled by swappedCmykToLab through the sRGB-to-Lab transform.
    cmsStage *table = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(table, swappedCmykToLab, toLab, 0);
    // The form the tag's type needs: curves (here straight), the table, curves again.
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    cmsPipelineInsertStage(pipeline, cmsAT_END, table);
    cmsPipelineInsertStage(pipeline, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    // The pipeline becomes the A2B0 tag, the CMYK-to-Lab direction; after writing, the pipeline,
    // the transform and the helper profiles are freed.
    cmsWriteTag(profile, cmsSigAToB0Tag, pipeline);
    cmsPipelineFree(pipeline);
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return saved(profile);
}

QByteArray gifQuadrants(int width, int height)
{
    // A 128-colour table and 8-bit codes: a clear code before every 126 pixels keeps the
    // code table from growing to 9 bits, so each code is one byte.
    const QColor colours[]
        = {QColor(220, 30, 30), QColor(30, 200, 40), QColor(30, 40, 210), QColor(240, 240, 240), QColor(0, 0, 0)};
    QByteArray gif("GIF89a");
    // Logical screen width and height follow as little-endian shorts.
    putShort(gif, static_cast<unsigned>(width), false);
    putShort(gif, static_cast<unsigned>(height), false);
    gif.append('\xF6').append('\0').append('\0'); // global table of 2^(6+1) colours
    // Indices 0 to 3 hold the quadrant colours in the order red, green, blue, white; index 4 and
    // every later entry are black.
    for (int i = 0; i < 128; ++i) {
        const QColor c = colours[std::min(i, 4)];
        gif.append(static_cast<char>(c.red())).append(static_cast<char>(c.green())).append(static_cast<char>(c.blue()));
    }
    for (int frame = 0; frame < 2; ++frame) {
        // Each frame gets a graphic control extension with a delay of 10 hundredths of a second.
        gif.append(QByteArray("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8)); // 0.1 s, no transparency
        gif.append(',');
        putShort(gif, 0, false);
        putShort(gif, 0, false);
        putShort(gif, static_cast<unsigned>(width), false);
        putShort(gif, static_cast<unsigned>(height), false);
        // The image covers the whole screen from 0, 0 with no local table; 7 is the LZW minimum
        // code size, which makes 128 the clear code and 129 the end code.
        gif.append('\0').append('\x07');
        QByteArray codes;
        for (int i = 0; i < width * height; ++i) {
            if (i % 126 == 0)
                codes.append('\x80');
            const int x = i % width, y = i / width;
            // Left top is 0, right top 1, left bottom 2 and right bottom 3, matching the table's
            // red, green, blue and white; the second frame is all index 4, black.
            const int quadrant = (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0);
            codes.append(static_cast<char>(frame == 0 ? quadrant : 4));
        }
        codes.append('\x81');
        // The codes go out in sub-blocks of at most 255 bytes, each led by its length, and a
        // zero-length block ends the image.
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            gif.append(static_cast<char>(block.size())).append(block);
        }
        gif.append('\0');
    }
    // ';' is the trailer that ends the GIF.
    return gif.append(';');
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace PictureSamples
