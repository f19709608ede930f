#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// Copies a picture scaled to at most a given height as an upright sRGB JPEG without
// orientation tag. The source may be any format PictureDecoder reads; a JPEG is decoded
// at the DCT scale of the smallest size not below the target, then an area filter brings
// it to the exact size; the copy is written with the encoder's defaults.
namespace JpegScaler {

// The size a picture of the given size is stored at: the height limited to maxHeight,
// the width following in proportion, rounded to the nearest integer (halves to even).
QSize targetSize(const QSize &source, int maxHeight);

// Writes the scaled copy, turned clockwise by quarterTurns after its own orientation, and
// returns "OK". The height limit applies to the upright, turned picture. Raises
// PictureError when the source is missing, damaged or no picture, AppError when the
// target cannot be written. Source and target may be the same path.
QString ScaleJpegToHeight(const QString &sourcePath, const QString &targetPath, int maxHeight, int quarterTurns = 0);

} // namespace JpegScaler
