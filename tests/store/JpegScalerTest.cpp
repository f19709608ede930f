/*
 * Checks JpegScaler::ScaleJpegToHeight on real files in a temporary program folder. It covers the
 * stored size for a target height of 400, the colours of the four quadrants after scaling, scaling
 * a file onto itself, greyscale input, and the errors raised for bad sources and targets. Every
 * test picture comes from writeQuadrants, and expectNear allows for JPEG loss with a per-channel
 * tolerance.
 */
#include "store/JpegScaler.h"
#include "tests/support/TempProgramDir.h"

#include "core/AppError.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Four coloured quadrants, so a swapped channel or a shifted picture shows.
QString writeQuadrants(const QString &path, int width, int height, const char *format = "JPEG")
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // Each right or lower part uses width - width / 2 or height - height / 2, so odd sizes are
    // fully painted: for a width of 401 the left half gets 200 columns and the right half gets
    // 201.
    painter.fillRect(0, 0, width / 2, height / 2, QColor(220, 30, 30));
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(30, 200, 40));
    painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(30, 40, 210));
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(240, 240, 240));
    painter.end();
    // The save uses quality 95, so compression changes the colours only slightly.
    EXPECT_TRUE(image.save(path, format, 95));
    return path;
}

void expectNear(QRgb actual, QColor expected)
{
    // Each channel may differ from the expected value by up to 12, which absorbs JPEG compression
    // loss.
    EXPECT_NEAR(qRed(actual), expected.red(), 12);
    EXPECT_NEAR(qGreen(actual), expected.green(), 12);
    EXPECT_NEAR(qBlue(actual), expected.blue(), 12);
}

} // namespace

TEST(JpegScaler, StoresPicturesAtTheirTargetSizes)
{
    TempProgramDir dir;
    const struct {
        int width, height, storedWidth, storedHeight;
    } cases[] = {
        {1200, 800, 600, 400}, {300, 800, 150, 400}, {800, 400, 800, 400},
        {1000, 401, 998, 400}, {640, 200, 640, 200}, {6000, 4000, 600, 400},
    };
    // Expected sizes keep the aspect ratio at a height of 400. For example, 1000 x 401 gives 1000
    // * 400 / 401 = 997.5, stored as 998. A picture already lower than 400, such as 640 x 200,
    // keeps its size, so nothing is enlarged.
    for (const auto &c : cases) {
        // The same two file names serve every case, so each case overwrites the files of the
        // previous one.
        const QString source = writeQuadrants(dir.file(QStringLiteral("in.jpg")), c.width, c.height);
        const QString target = dir.file(QStringLiteral("out.jpg"));
        EXPECT_EQ(JpegScaler::ScaleJpegToHeight(source, target, 400), QStringLiteral("OK"));
        QImageReader reader(target);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), QSize(c.storedWidth, c.storedHeight)) << c.width << "x" << c.height;
        // targetSize must predict exactly the size the written file ends up with.
        EXPECT_EQ(JpegScaler::targetSize(QSize(c.width, c.height), 400), QSize(c.storedWidth, c.storedHeight));
    }
}

TEST(JpegScaler, KeepsThePictureContent)
{
    TempProgramDir dir;
    const QString source = writeQuadrants(dir.file(QStringLiteral("in.jpg")), 1600, 1200);
    const QString target = dir.file(QStringLiteral("out.jpg"));
    JpegScaler::ScaleJpegToHeight(source, target, 400);
    const QImage scaled(target);
    // 1600 x 1200 scales to 1600 * 400 / 1200 = 533.3, stored as 533 wide. Columns 133 and 400 lie
    // near a quarter and three quarters of that width, and rows 100 and 300 do the same for the
    // height, so each probe sits in the middle of a quadrant, away from the blurred edges.
    ASSERT_EQ(scaled.size(), QSize(533, 400));
    expectNear(scaled.pixel(133, 100), QColor(220, 30, 30));
    expectNear(scaled.pixel(400, 100), QColor(30, 200, 40));
    expectNear(scaled.pixel(133, 300), QColor(30, 40, 210));
    expectNear(scaled.pixel(400, 300), QColor(240, 240, 240));
}

TEST(JpegScaler, ScalesInPlaceAndReadsGreyscale)
{
    TempProgramDir dir;
    const QString path = writeQuadrants(dir.file(QStringLiteral("same.jpg")), 900, 600);
    // Source and target are the same path, so the file is replaced by its scaled version: 900 x
    // 600 becomes 600 x 400.
    EXPECT_EQ(JpegScaler::ScaleJpegToHeight(path, path, 400), QStringLiteral("OK"));
    EXPECT_EQ(QImageReader(path).size(), QSize(600, 400));

    QImage grey(800, 800, QImage::Format_Grayscale8);
    grey.fill(128);
    const QString greyPath = dir.file(QStringLiteral("grey.jpg"));
    ASSERT_TRUE(grey.save(greyPath, "JPEG"));
    JpegScaler::ScaleJpegToHeight(greyPath, dir.file(QStringLiteral("grey-out.jpg")), 400);
    const QImage out(dir.file(QStringLiteral("grey-out.jpg")));
    EXPECT_EQ(out.size(), QSize(400, 400));
    // A uniform grey of 128 must come back within 3 after the 800 x 800 greyscale picture is
    // scaled to 400 x 400.
    EXPECT_NEAR(qGray(out.pixel(200, 200)), 128, 3);
}

TEST(JpegScaler, RaisesClearErrors)
{
    TempProgramDir dir;
    const QString good = writeQuadrants(dir.file(QStringLiteral("good.jpg")), 200, 100);
    // A text file given a picture name must be refused as a source.
    QFile text(dir.file(QStringLiteral("bild.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("kein Bild");
    text.close();
    // This file holds nothing beyond four opening bytes of a JPEG, so reading it must fail.
    QFile truncated(dir.file(QStringLiteral("cut.jpg")));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(QByteArray("\xFF\xD8\xFF\xE0", 4));
    truncated.close();

    const struct {
        QString source, target;
        const char *startOfMessage;
    } cases[] = {
        {dir.file(QStringLiteral("missing.jpg")), dir.file(QStringLiteral("o.jpg")), "Das Bild"},
        {text.fileName(), dir.file(QStringLiteral("o.jpg")), "Das Bild"},
        {truncated.fileName(), dir.file(QStringLiteral("o.jpg")), "Das Bild"},
        {good, dir.file(QStringLiteral("no/such/folder/o.jpg")), "Die Bilddatei"},
    };
    // Source failures must give a message starting with "Das Bild", and a target inside a folder
    // that does not exist must give one starting with "Die Bilddatei". Only AppError is caught, so
    // any other exception fails the test.
    for (const auto &c : cases) {
        try {
            JpegScaler::ScaleJpegToHeight(c.source, c.target, 400);
            ADD_FAILURE() << "no error for " << c.source.toStdString();
        } catch (const AppError &error) {
            EXPECT_TRUE(error.text().startsWith(QLatin1String(c.startOfMessage))) << error.text().toStdString();
        }
    }
    // None of the failed runs may leave an output file behind.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("o.jpg"))));
}
