/*
 * Tests PictureDecoder both through JpegScaler and directly. It covers EXIF orientation and the
 * seller's quarter turns, memory use on huge photos, recognition of formats by content, GIF, HEIC,
 * transparency, ICC profiles and CMYK, refusal of damaged files, and format detection from the
 * first bytes. The test pictures come from PictureSamples and share one layout of four coloured
 * quadrants, so a wrong rotation or a swapped channel shows as a wrong colour at a quadrant's
 * middle. stored reads its results without applying any orientation tag, while decodeWhole and
 * pixelOf read PictureDecoder's RGB output directly.
 */
#include "store/PictureDecoder.h"
#include "store/JpegScaler.h"
#include "store/PictureError.h"
#include "tests/support/PictureSamples.h"
#include "tests/support/TempProgramDir.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <malloc.h>

namespace {

using namespace PictureSamples;

// fx and fy are fractions of the width and height; for example, 0.25 of a 533-pixel width is
// column 133.
QRgb at(const QImage &image, double fx, double fy)
{
    return image.pixel(static_cast<int>(fx * image.width()), static_cast<int>(fy * image.height()));
}

::testing::AssertionResult near(QRgb actual, const QColor &expected, int tolerance = 12)
{
    // All three channels must lie within the tolerance. A failure message lists the actual and the
    // expected values.
    if (std::abs(qRed(actual) - expected.red()) <= tolerance && std::abs(qGreen(actual) - expected.green()) <= tolerance
        && std::abs(qBlue(actual) - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << qRed(actual) << "," << qGreen(actual) << "," << qBlue(actual)
                                         << " expected " << expected.red() << "," << expected.green() << ","
                                         << expected.blue();
}

// The four quadrants of the upright picture, looked at in their middles.
void expectUprightQuadrants(const QImage &image, const std::string &what)
{
    // Quarter and three-quarter positions are the quadrant middles, away from the edges where
    // compression blurs colours.
    EXPECT_TRUE(near(at(image, 0.25, 0.25), QColor(220, 30, 30))) << what << " top left";
    EXPECT_TRUE(near(at(image, 0.75, 0.25), QColor(30, 200, 40))) << what << " top right";
    EXPECT_TRUE(near(at(image, 0.25, 0.75), QColor(30, 40, 210))) << what << " bottom left";
    EXPECT_TRUE(near(at(image, 0.75, 0.75), QColor(240, 240, 240))) << what << " bottom right";
}

QImage stored(const QString &source, TempProgramDir &dir, int turns = 0)
{
    // Every call writes the same stored.jpg, so each result replaces the previous one.
    const QString target = dir.file(QStringLiteral("stored.jpg"));
    JpegScaler::ScaleJpegToHeight(source, target, 400, turns);
    QImageReader reader(target);
    // Automatic transformation is off, so the picture is checked as stored. An orientation left in
    // the file would show as misplaced quadrants instead of being corrected by the reader.
    reader.setAutoTransform(false);
    return reader.read();
}

QString samplesDir()
{
    // The folder of sample files comes from a macro set at build time.
    return QStringLiteral(PICTURE_SAMPLES_DIR);
}

QImage quadrantImage(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, quadrantColour(x, y, width, height));
    }
    return image;
}

RgbImage decodeWhole(const QString &path)
{
    // The size callback returns the size it is given, so the picture is decoded at full size.
    return PictureDecoder::read(path, [](const QSize &size) { return size; });
}

QRgb pixelOf(const RgbImage &image, int x, int y)
{
    // RgbImage rows hold three bytes per pixel, in the order red, green, blue.
    const unsigned char *p = image.row(y) + x * 3;
    return qRgb(p[0], p[1], p[2]);
}

// How much memory the process has taken at its peak since the last reset, in MB.
struct PeakMemory {
    // malloc_trim(0) first returns freed heap memory to the system, which lowers the starting
    // resident size. Writing "5" to /proc/self/clear_refs then resets the peak (VmHWM) to the
    // current resident size. If that write fails, available stays false and the memory limit is
    // not checked.
    PeakMemory()
    {
        malloc_trim(0);
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        available = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
        reset.close();
        start = field("VmRSS:");
    }
    // Reads a line such as "VmRSS:  123456 kB" from /proc/self/status and divides its kB value by
    // 1024 to get MB. It returns 0 when the file or the line is missing.
    static double field(const char *name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(name))
                return line.mid(static_cast<qsizetype>(qstrlen(name))).trimmed().split(' ').first().toDouble() / 1024;
        }
        return 0;
    }
    // Gives the peak since the reset minus the resident size measured at the reset.
    double growth() const { return field("VmHWM:") - start; }
    bool available = false;
    double start = 0;
};

} // namespace

TEST(PictureDecoder, StoresEachOrientationUprightWithoutTag)
{
    TempProgramDir dir;
    // orientedQuadrants produces each of the eight EXIF orientations. After storing, every result
    // must be upright at 533 x 400, with no orientation transformation left in the output file.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QString source = dir.file(QStringLiteral("o%1.jpg").arg(orientation));
        ASSERT_TRUE(writeFile(source, orientedQuadrants(orientation, 800, 600)));
        const QImage result = stored(source, dir);
        const std::string what = "orientation " + std::to_string(orientation);
        EXPECT_EQ(result.size(), QSize(533, 400)) << what;
        expectUprightQuadrants(result, what);
        EXPECT_EQ(
            QImageReader(dir.file(QStringLiteral("stored.jpg"))).transformation(), QImageIOHandler::TransformationNone)
            << what;
    }
}

TEST(PictureDecoder, ReadsTheTagInEitherByteOrderAndIgnoresBadOnes)
{
    TempProgramDir dir;
    // Raw pixels of a 600 x 800 picture in the layout that orientation 6 expects: the pixel at (x,
    // y) takes the upright colour at (799 - y, x).
    const QByteArray plain = encodeJpeg(600, 800, [](int y, unsigned char *row) {
        for (int x = 0; x < 600; ++x, row += 3) {
            const QColor c = quadrantColour(799 - y, x, 800, 600); // orientation 6 pixels
            row[0] = static_cast<unsigned char>(c.red());
            row[1] = static_cast<unsigned char>(c.green());
            row[2] = static_cast<unsigned char>(c.blue());
        }
    });
    const QString source = dir.file(QStringLiteral("mm.jpg"));
    // The orientation goes into an APP1 segment (marker 0xE1) with the byte order the second
    // argument selects. Once turned upright, 800 x 600 is stored as 533 x 400.
    ASSERT_TRUE(writeFile(source, withSegment(plain, 0xE1, exifOrientation(6, true))));
    const QImage result = stored(source, dir);
    EXPECT_EQ(result.size(), QSize(533, 400));
    expectUprightQuadrants(result, "big-endian orientation 6");

    // A value out of range and a cut EXIF block leave the picture as stored.
    for (const QByteArray &exif : {exifOrientation(9), exifOrientation(6).left(20)}) {
        ASSERT_TRUE(writeFile(source, withSegment(plain, 0xE1, exif)));
        // Either way the picture is taken as encoded, 600 x 800, and stored as 300 x 400.
        EXPECT_EQ(stored(source, dir).size(), QSize(300, 400));
    }
}

TEST(PictureDecoder, TurnsBySellersQuarterTurnsAfterTheTag)
{
    TempProgramDir dir;
    const QString source = dir.file(QStringLiteral("o6.jpg"));
    ASSERT_TRUE(writeFile(source, orientedQuadrants(6, 800, 600)));
    // The upright picture turned right: red, formerly top left, is now top right.
    const QImage right = stored(source, dir, 1);
    // One quarter turn makes the upright 800 x 600 picture 600 x 800, which is stored as 300 x
    // 400.
    EXPECT_EQ(right.size(), QSize(300, 400));
    EXPECT_TRUE(near(at(right, 0.75, 0.25), QColor(220, 30, 30)));
    EXPECT_TRUE(near(at(right, 0.25, 0.25), QColor(30, 40, 210)));
    // A left turn moves red to the bottom left and green, formerly top right, to the top left.
    const QImage left = stored(source, dir, -1);
    EXPECT_EQ(left.size(), QSize(300, 400));
    EXPECT_TRUE(near(at(left, 0.25, 0.75), QColor(220, 30, 30)));
    EXPECT_TRUE(near(at(left, 0.25, 0.25), QColor(30, 200, 40)));
    // Four quarter turns make a full circle and leave the picture upright.
    expectUprightQuadrants(stored(source, dir, 4), "four turns");
}

TEST(PictureDecoder, TakesHugePhotosWithLittleMemory)
{
    TempProgramDir dir;
    const struct {
        int width, height;
    } photos[] = {{8000, 6000}, {12000, 9000}};
    for (const auto &photo : photos) {
        const QString source = dir.file(QStringLiteral("huge.jpg"));
        ASSERT_TRUE(writeJpeg(source, photo.width, photo.height, [&photo](int y, unsigned char *row) {
            for (int x = 0; x < photo.width; ++x, row += 3) {
                const QColor c = quadrantColour(x, y, photo.width, photo.height);
                row[0] = static_cast<unsigned char>(c.red());
                row[1] = static_cast<unsigned char>(c.green());
                row[2] = static_cast<unsigned char>(c.blue());
            }
        }));
        // The peak is reset just before reading, so the growth covers only the decode. A full
        // decode would need 8000 * 6000 * 3 = 144,000,000 bytes, about 137 MB, and 324,000,000
        // bytes for 12000 x 9000. Staying under 100 MB therefore shows the whole picture was never
        // held in memory.
        const PeakMemory memory;
        const RgbImage preview = PictureDecoder::read(
            source, [](const QSize &size) { return PictureDecoder::fitInto(size, QSize(360, 270)); });
        // The growth is read at once, before the checks below allocate memory. It stays unused in
        // builds where the address sanitizer skips the check.
        [[maybe_unused]] const double growth = memory.growth();
        EXPECT_EQ(preview.width(), 360);
        EXPECT_EQ(preview.height(), 270);
        // Point (90, 67) is the middle of the top-left quadrant of a 360 x 270 preview.
        EXPECT_TRUE(near(pixelOf(preview, 90, 67), QColor(220, 30, 30)));
#if !defined(__SANITIZE_ADDRESS__)
        if (memory.available) {
            EXPECT_LT(growth, 100.0) << photo.width << "x" << photo.height;
        }
#endif
        const QImage result = stored(source, dir);
        EXPECT_EQ(result.size(), QSize(533, 400));
        // The label gives the photo's megapixels: 48 or 108.
        expectUprightQuadrants(result, std::to_string(photo.width * photo.height / 1000000) + " MP");
    }
}

TEST(PictureDecoder, RecognisesFormatsByContent)
{
    TempProgramDir dir;
    const struct {
        const char *writerFormat;
        const char *name;
    } formats[] = {
        {"PNG", "photo.jpg"},
        {"PNG", "photo.png"},
        {"WEBP", "photo.webp"},
        {"TIFF", "photo.tif"},
        {"BMP", "photo.bmp"},
        {"JPEG", "photo.png"},
    };
    // The file name's extension does not decide the format: a PNG named .jpg and a JPEG named .png
    // must both decode.
    for (const auto &format : formats) {
        const QString path = dir.file(QString::fromLatin1(format.name));
        // Removes any file an earlier case wrote under the same name, since photo.png is written
        // twice.
        QFile::remove(path);
        QImageWriter writer(path, format.writerFormat);
        writer.setQuality(100);
        ASSERT_TRUE(writer.write(quadrantImage(160, 120, QImage::Format_RGB32))) << format.writerFormat;
        const QImage result = stored(path, dir);
        // At 160 x 120 the picture is already lower than 400, so it keeps its size.
        EXPECT_EQ(result.size(), QSize(160, 120)) << format.writerFormat;
        expectUprightQuadrants(result, format.writerFormat);
    }
}

TEST(PictureDecoder, TakesTheFirstFrameOfAGif)
{
    TempProgramDir dir;
    const QString path = dir.file(QStringLiteral("moving.gif"));
    ASSERT_TRUE(writeFile(path, gifQuadrants(160, 120)));
    const QImage result = stored(path, dir);
    EXPECT_EQ(result.size(), QSize(160, 120));
    expectUprightQuadrants(result, "GIF");
}

TEST(PictureDecoder, ReadsHeic)
{
    TempProgramDir dir;
    const QImage result = stored(samplesDir() + QStringLiteral("/quadrants.heic"), dir);
    EXPECT_EQ(result.size(), QSize(64, 48));
    expectUprightQuadrants(result, "HEIC");
}

TEST(PictureDecoder, LaysTransparencyOntoWhite)
{
    TempProgramDir dir;
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The top 50 rows become opaque blue, and the rest stays fully transparent and must turn
    // white.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x)
            image.setPixel(x, y, qRgba(0, 0, 255, 255));
    }
    // Row 75 is black at alpha 128. Laid onto white it gives 255 * 127 / 255 = 127.
    for (int x = 0; x < 100; ++x)
        image.setPixel(x, 75, qRgba(0, 0, 0, 128));
    const QString path = dir.file(QStringLiteral("alpha.png"));
    ASSERT_TRUE(image.save(path, "PNG"));
    const RgbImage decoded = decodeWhole(path);
    EXPECT_TRUE(near(pixelOf(decoded, 50, 25), QColor(0, 0, 255), 0));
    EXPECT_TRUE(near(pixelOf(decoded, 50, 90), QColor(255, 255, 255), 0));
    EXPECT_TRUE(near(pixelOf(decoded, 50, 75), QColor(127, 127, 127), 1));
}

TEST(PictureDecoder, ConvertsEmbeddedProfilesToSrgb)
{
    TempProgramDir dir;
    // Adobe RGB's pure green is a green sRGB cannot show: it comes out clipped, with red
    // pulled to nothing and blue nearly so, and mid grey stays grey.
    const QByteArray adobe = withIccProfile(encodeJpeg(
                                                64, 64,
                                                [](int y, unsigned char *row) {
                                                    for (int x = 0; x < 64; ++x, row += 3) {
                                                        const bool green = y < 32;
                                                        row[0] = green ? 0 : 128;
                                                        row[1] = green ? 255 : 128;
                                                        row[2] = green ? 0 : 128;
                                                    }
                                                },
                                                3, 100),
        adobeRgbProfile());
    const QString adobePath = dir.file(QStringLiteral("adobe.jpg"));
    ASSERT_TRUE(writeFile(adobePath, adobe));
    const RgbImage adobeDecoded = decodeWhole(adobePath);
    // The same values read through Qt's own colour management, as a second opinion.
    QImage reference(1, 2, QImage::Format_RGB32);
    reference.setPixel(0, 0, qRgb(0, 255, 0));
    reference.setPixel(0, 1, qRgb(128, 128, 128));
    reference.setColorSpace(QColorSpace::fromIccProfile(adobeRgbProfile()));
    reference.convertToColorSpace(QColorSpace::SRgb);
    EXPECT_TRUE(near(pixelOf(adobeDecoded, 32, 10), QColor::fromRgb(reference.pixel(0, 0)), 6));
    EXPECT_TRUE(near(pixelOf(adobeDecoded, 32, 50), QColor::fromRgb(reference.pixel(0, 1)), 6));
    EXPECT_LT(qRed(pixelOf(adobeDecoded, 32, 10)), 40);

    // The CMYK profile exchanges red and blue: pure cyan (0, 255, 255 plainly) becomes
    // yellow, pure yellow becomes cyan.
    const QByteArray cmyk = withIccProfile(encodeJpeg(
                                               64, 64,
                                               [](int y, unsigned char *row) {
                                                   // CMYK rows take four bytes per pixel.
                                                   for (int x = 0; x < 64; ++x, row += 4) {
                                                       const bool cyan = y < 32;
                                                       row[0] = cyan ? 255 : 0;
                                                       row[1] = 0;
                                                       row[2] = cyan ? 0 : 255;
                                                       row[3] = 0;
                                                   }
                                               },
                                               4, 100),
        swappingCmykProfile());
    const QString cmykPath = dir.file(QStringLiteral("cmyk.jpg"));
    ASSERT_TRUE(writeFile(cmykPath, cmyk));
    const RgbImage cmykDecoded = decodeWhole(cmykPath);
    // The profile's swap makes the cyan rows come out yellow and the yellow rows cyan, each within
    // 10.
    EXPECT_TRUE(near(pixelOf(cmykDecoded, 32, 10), QColor(255, 255, 0), 10));
    EXPECT_TRUE(near(pixelOf(cmykDecoded, 32, 50), QColor(0, 255, 255), 10));

    // The same CMYK pixels without a profile take the plain formula.
    const QString plainPath = dir.file(QStringLiteral("cmyk-plain.jpg"));
    ASSERT_TRUE(writeFile(plainPath,
        encodeJpeg(
            64, 64,
            [](int, unsigned char *row) {
                for (int x = 0; x < 64; ++x, row += 4) {
                    row[0] = 255;
                    row[1] = row[2] = row[3] = 0;
                }
            },
            4, 100)));
    // A full first channel with the other three at zero must come out as (0, 255, 255).
    EXPECT_TRUE(near(pixelOf(decodeWhole(plainPath), 32, 32), QColor(0, 255, 255), 6));
}

TEST(PictureDecoder, RefusesDamagedAndUnknownFilesNamingThem)
{
    TempProgramDir dir;
    const QByteArray whole = orientedQuadrants(1, 640, 480);
    // 64 bytes from the middle of a valid file are overwritten with 0xFF.
    QByteArray corrupt = whole;
    for (qsizetype i = whole.size() / 2; i < whole.size() / 2 + 64; ++i)
        corrupt[i] = static_cast<char>(0xFF);
    // The cases are a file cut at two thirds, an overwritten middle, an empty file, HTML text, a
    // PNG cut in half, a claimed size that is too large, and 12-bit samples.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"cut.jpg", whole.left(whole.size() * 2 / 3)},
        {"corrupt.jpg", corrupt},
        {"empty.jpg", QByteArray()},
        {"text.jpg", QByteArray("<html>not found</html>")},
        {"cut.png",
            [] {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                quadrantImage(200, 200, QImage::Format_RGB32).save(&buffer, "PNG");
                return png.left(png.size() / 2);
            }()},
        {"huge-header.jpg",
            [] {
                // 20000 x 20000 claimed by the frame header of a small picture.
                QByteArray jpeg = orientedQuadrants(1, 64, 64);
                const qsizetype sof = jpeg.indexOf("\xFF\xC0");
                // In a JPEG frame header the height starts 5 bytes after the marker, followed by
                // the width, two bytes each, so these 4 bytes replace both.
                jpeg.replace(sof + 5, 4, QByteArray("\x4E\x20\x4E\x20", 4));
                return jpeg;
            }()},
        {"twelve-bit.jpg",
            [] {
                QByteArray jpeg = orientedQuadrants(1, 64, 64);
                const qsizetype sof = jpeg.indexOf("\xFF\xC0");
                // The byte 4 after the marker is the sample precision, and 12 claims 12-bit
                // samples.
                jpeg[sof + 4] = 12;
                return jpeg;
            }()},
    };
    for (const auto &c : cases) {
        const QString path = dir.file(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeFile(path, c.bytes));
        try {
            stored(path, dir);
            ADD_FAILURE() << "taken: " << c.name;
        } catch (const PictureError &error) {
            // Every refusal must be a PictureError whose text names the file's path and gives a
            // non-empty reason.
            EXPECT_TRUE(error.text().contains(path)) << error.text().toStdString();
            EXPECT_FALSE(error.reason().isEmpty());
        }
    }
    try {
        // The size refusal states the claimed dimensions in its reason.
        stored(dir.file(QStringLiteral("huge-header.jpg")), dir);
    } catch (const PictureError &error) {
        EXPECT_EQ(error.reason(), QString::fromUtf8("Das Bild ist mit 20000 × 20000 Pixeln zu groß."));
    }
    try {
        // A missing file is refused with a reason of its own.
        stored(dir.file(QStringLiteral("missing.jpg")), dir);
        ADD_FAILURE() << "a missing file was taken";
    } catch (const PictureError &error) {
        EXPECT_EQ(error.reason(), QStringLiteral("Die Datei wurde nicht gefunden."));
    }
}

TEST(PictureDecoder, FormatOfFirstBytes)
{
    using F = PictureDecoder::Format;
    // Formats are recognised by their opening signatures. After "ftyp" the brand decides: heic
    // counts as HEIF and mp42 does not. Two bytes of a JPEG start, or no bytes at all, give
    // Unknown.
    const struct {
        QByteArray head;
        F format;
    } cases[] = {
        {QByteArray("\xFF\xD8\xFF\xE0", 4), F::Jpeg},
        {QByteArray("\x89PNG\r\n\x1A\n", 8), F::Png},
        {QByteArray("GIF89a"), F::Gif},
        {QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), F::WebP},
        {QByteArray("II*\0", 4), F::Tiff},
        {QByteArray("MM\0*", 4), F::Tiff},
        {QByteArray("\0\0\0\x18"
                    "ftypheic",
             12),
            F::Heif},
        {QByteArray("\0\0\0\x18"
                    "ftypmp42",
             12),
            F::Unknown},
        {QByteArray("\xFF\xD8", 2), F::Unknown},
        {QByteArray(), F::Unknown},
    };
    // The hex dump of the head labels any failing case.
    for (const auto &c : cases)
        EXPECT_EQ(PictureDecoder::formatOf(c.head), c.format) << c.head.toHex().toStdString();
}
