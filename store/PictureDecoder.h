#pragma once

#include "store/RgbImage.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>

// Reads the pictures sellers bring: JPEG, PNG, WebP, TIFF, BMP, the first frame of a GIF
// and HEIC/HEIF, recognised by their content whatever the file is called. A picture comes
// out upright as its orientation tag says, turned by the seller's quarter turns, in sRGB
// and with transparency laid onto white, at the size the caller asks for. A JPEG is
// decoded at the smallest DCT scale that covers that size, straight from the file, so a
// photo of a hundred megapixels costs a few megabytes.
// Damaged or cut-off data, an unknown format and a missing file raise PictureError.
namespace PictureDecoder {

enum class Format { Unknown, Jpeg, Png, Gif, Bmp, WebP, Tiff, Heif };

// The format the first bytes of a file show (16 are enough).
Format formatOf(const QByteArray &head);

// Gives the wanted size for the whole picture's upright (and turned) size. The result
// is taken at most as large as the picture.
using SizeRule = std::function<QSize(const QSize &upright)>;

// The size that keeps the proportions and fits into box.
QSize fitInto(const QSize &size, const QSize &box);

RgbImage read(const QString &path, const SizeRule &sizeFor, int quarterTurns = 0);
// The same for a picture in memory; name is only for the messages.
RgbImage readBytes(const QByteArray &bytes, const QString &name, const SizeRule &sizeFor, int quarterTurns = 0);

} // namespace PictureDecoder
