/*
 * Checks isWholeJpeg, which the test expects to accept bytes only when they run from a JPEG start
 * marker through a scan to an end marker, ignoring anything after that end. Pictures that Qt
 * encodes as baseline and as progressive are tested whole, with trailing text, and cut short at
 * several points.
 */
#include "exchange/JpegSignature.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A photo-like JPEG picture, so that its compressed data holds stuffed FF bytes.
QByteArray jpeg(bool progressive)
{
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            painter.fillRect(x, y, 4, 4, QColor::fromHsv((x * 7 + y * 13) % 360, 200 + (x + y) % 56, (x * y) % 256));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(95);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

} // namespace

TEST(JpegSignature, OnlyAPictureUpToItsEndMarkerIsWhole)
{
    for (const bool progressive : {false, true}) {
        const QByteArray whole = jpeg(progressive);
        // Without stuffed FF 00 pairs in the data, the test could not show that an FF inside scan
        // data is not taken for a marker.
        ASSERT_TRUE(whole.contains(QByteArray("\xFF\x00", 2))) << "the data holds stuffed bytes";
        EXPECT_TRUE(isWholeJpeg(whole)) << progressive;
        EXPECT_TRUE(isWholeJpeg(whole + "Anhang nach dem Ende")) << progressive;
        for (const qsizetype cut : {qsizetype(3), qsizetype(40), whole.size() / 3, whole.size() / 2, whole.size() - 2,
                                    whole.size() - 1}) {
            EXPECT_FALSE(isWholeJpeg(whole.left(cut))) << progressive << " cut at " << cut;
            EXPECT_FALSE(isWholeJpeg(whole.left(cut) + "<kaputt")) << progressive << " cut at " << cut;
        }
    }
    // FF D8 FF D9 has a start and an end marker but no scan, so it does not count as whole either.
    for (const char *other : {"", "ERROR", "\xFF\xD8", "\xFF\xD8\xFF\xD9", "<html><body>404</body></html>"})
        EXPECT_FALSE(isWholeJpeg(QByteArray(other))) << other;
    EXPECT_FALSE(isWholeJpeg(QByteArray("\xFF\xD8\xFF\xE0\x00\x02\xFF\xD9", 8))) << "no scan";
    // The smallest accepted shape: a start marker, a scan header, then scan data holding a stuffed
    // FF 00, a restart marker FF D0 and an FF fill byte, then the end marker.
    EXPECT_TRUE(isWholeJpeg(QByteArray("\xFF\xD8\xFF\xDA\x00\x02\x01\xFF\x00\xFF\xD0\x02\xFF\xFF\xD9", 15)));
}
