/*
 * Decodes the source through PictureDecoder straight to the upright target size, encodes the RGB
 * pixels to JPEG in memory with libjpeg, then puts the bytes in place through a temporary file
 * renamed over the target. libjpeg errors inside encode leave by longjmp to its setjmp branch,
 * which turns them into a false result and a message.
 */
#include "store/JpegScaler.h"

#include "core/AppError.h"
#include "store/JpegErrorJump.h"
#include "store/PictureDecoder.h"
#include "store/RgbImage.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace JpegScaler {

namespace {

bool encode(const RgbImage &image, QByteArray *out, char *message)
{
    jpeg_compress_struct info;
    JpegErrorJump errors;
    info.err = errors.install();
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // setjmp returns 0 on the way in; after JpegErrorJump::exit jumps back it returns 1, and this
    // branch destroys the compressor, frees the output buffer and copies the library's message.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour fields must be set before it.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg takes non-const row pointers but only reads them while compressing.
        JSAMPROW rows[1] = {const_cast<unsigned char *>(image.row(static_cast<int>(info.next_scanline)))};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    out->append(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return true;
}

void writeTarget(const QString &path, const QByteArray &bytes)
{
    // Written beside the target and renamed over it, so the source may be the target and
    // a failed write leaves no half picture. No sync to disk: a picture is a copy that
    // can be made again, and waiting for the disk would dominate the whole operation.
    const QFileInfo target(path);
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.scaled-XXXXXX.part"));
    // QTemporaryFile creates the file for its owner only; the permissions widen it to owner
    // read-write and read for group and others.
    const bool written = file.open() && file.write(bytes) == bytes.size() && file.flush()
        && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther);
    if (!written || std::rename(QFile::encodeName(file.fileName()).constData(),
                                QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw AppError(QStringLiteral("Die Bilddatei %1 kann nicht geschrieben werden.").arg(path));
    // Turned off only after the rename succeeded; on a throw the temporary file is still removed.
    file.setAutoRemove(false);
}

} // namespace

QSize targetSize(const QSize &source, int maxHeight)
{
    // Example: 4000 by 3000 at maxHeight 600 gives 800 by 600; 1 by 3000 gives a width of 0.2,
    // rounded to 0 and raised to 1. Pictures no taller than the limit keep their size.
    if (source.height() <= maxHeight || source.height() <= 0)
        return source;
    const double width = static_cast<double>(source.width()) / source.height() * maxHeight;
    return QSize(std::max(1, static_cast<int>(std::nearbyint(width))), maxHeight);
}

QString ScaleJpegToHeight(const QString &sourcePath, const QString &targetPath, int maxHeight, int quarterTurns)
{
    if (maxHeight <= 0)
        throw AppError(QStringLiteral("Ungültige Bildhöhe %1.").arg(maxHeight));
    const RgbImage scaled = PictureDecoder::read(
        sourcePath, [maxHeight](const QSize &upright) { return targetSize(upright, maxHeight); }, quarterTurns);
    QByteArray encoded;
    char message[JMSG_LENGTH_MAX] = {};
    if (!encode(scaled, &encoded, message))
        throw AppError(QStringLiteral("Die Bilddatei %1 kann nicht geschrieben werden (%2).")
                           .arg(targetPath, QString::fromLocal8Bit(message)));
    writeTarget(targetPath, encoded);
    return QStringLiteral("OK");
}

} // namespace JpegScaler
