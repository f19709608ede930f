#pragma once

#include <QByteArray>
#include <QString>

// Whether bytes begin like a JPEG file (FF D8 FF). A server's error text or an HTML page
// delivered instead of a picture never does.
bool startsLikeJpeg(const QByteArray &head);
// False for a missing or unreadable file as well.
bool fileStartsLikeJpeg(const QString &path);
// Whether the bytes hold a JPEG file up to its end marker: its segments are followed from
// the start marker through at least one scan of compressed data to FF D9. A picture cut
// short, or cut and followed by something else, is not whole; bytes after the end marker
// are allowed.
bool isWholeJpeg(const QByteArray &bytes);
bool fileIsWholeJpeg(const QString &path);
