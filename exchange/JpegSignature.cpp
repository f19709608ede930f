/*
 * Checks whether bytes hold a JPEG. startsLikeJpeg looks only at the first three bytes.
 * isWholeJpeg walks the marker segments from the start, skipping each one by its length. After a
 * start-of-scan segment, it uses afterCompressedData to jump over the compressed bytes to the next
 * real marker. It succeeds only on reaching the end-of-image marker after at least one scan. The
 * file variants read the file first and return false when it cannot be opened.
 */
#include "exchange/JpegSignature.h"

#include <QFile>

#include <cstring>

namespace {

constexpr unsigned char Marker = 0xFF;
constexpr unsigned char EndOfImage = 0xD9;
constexpr unsigned char StartOfScan = 0xDA;

bool isRestart(unsigned char code)
{
    // RST0 to RST7 may appear inside compressed data and carry no length.
    return code >= 0xD0 && code <= 0xD7;
}

// The position of the next marker after compressed data that starts at pos: an FF that is
// neither a stuffed FF 00 nor a restart marker. size when there is none.
qsizetype afterCompressedData(const unsigned char *data, qsizetype size, qsizetype pos)
{
    while (pos + 1 < size) {
        // Searching only size - pos - 1 bytes ensures a found FF always has its code byte at pos +
        // 1. For example, size 10 and pos 5 search bytes 5 to 8.
        const void *found = std::memchr(data + pos, Marker, static_cast<size_t>(size - pos - 1));
        if (!found)
            return size;
        pos = static_cast<const unsigned char *>(found) - data;
        const unsigned char code = data[pos + 1];
        if (code != 0x00 && !isRestart(code))
            return pos;
        pos += 2;
    }
    return size;
}

} // namespace

bool startsLikeJpeg(const QByteArray &head)
{
    return head.startsWith(QByteArrayLiteral("\xFF\xD8\xFF"));
}

bool fileStartsLikeJpeg(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && startsLikeJpeg(file.read(3));
}

bool isWholeJpeg(const QByteArray &bytes)
{
    if (!startsLikeJpeg(bytes))
        return false;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    // Starts after FF D8; the FF that follows it opens the first segment.
    qsizetype pos = 2;
    bool scanned = false;
    while (pos + 1 < size) {
        if (data[pos] != Marker)
            return false;
        const unsigned char code = data[pos + 1];
        // Any number of FF fill bytes may precede a code: in FF FF D9, pos moves one byte and then
        // reads D9.
        if (code == Marker) { // fill byte before a marker
            ++pos;
            continue;
        }
        pos += 2;
        if (code == EndOfImage)
            return scanned;
        if (code == 0x01 || isRestart(code)) // markers without a length
            continue;
        if (pos + 1 >= size)
            return false;
        // The big-endian length counts its own two bytes, so pos + length lands on the next
        // marker; for example, FF E0 00 10 skips 16 bytes from the length field. A length below 2
        // is rejected, since it could not cover its own field.
        const int length = (data[pos] << 8) | data[pos + 1];
        if (length < 2)
            return false;
        pos += length;
        if (code == StartOfScan) {
            scanned = true;
            // The scan header has been skipped; the compressed data that follows has no length, so
            // it is searched for the next marker instead.
            pos = afterCompressedData(data, size, pos);
        }
    }
    // The bytes ran out before FF D9, as they do for a picture cut short.
    return false;
}

bool fileIsWholeJpeg(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && isWholeJpeg(file.readAll());
}
