/*
 * fromApp1 reads the Exif orientation value, from 1 to 8, out of a JPEG APP1 payload. It checks
 * the Exif signature, the TIFF byte-order mark and the number 42, then scans the first IFD for tag
 * 0x0112. Every malformed or missing case yields 1. Tiff::has guards each read against the buffer
 * size.
 */
#include "store/ExifOrientation.h"

#include <cstring>

namespace ExifOrientation {

namespace {

constexpr unsigned OrientationTag = 0x0112;
constexpr size_t EntrySize = 12;

struct Tiff {
    const unsigned char *data;
    size_t size;
    bool bigEndian;

    // Written as length <= size − offset after checking offset <= size, so the sum offset + length
    // cannot overflow.
    bool has(size_t offset, size_t length) const { return offset <= size && length <= size - offset; }
    unsigned u16(size_t offset) const
    {
        // The bytes 01 12 read as 0x0112 in big-endian order and as 0x1201 in little-endian order.
        return bigEndian ? (data[offset] << 8) | data[offset + 1] : data[offset] | (data[offset + 1] << 8);
    }
    unsigned long u32(size_t offset) const
    {
        const unsigned long high = u16(offset), low = u16(offset + 2);
        // The two 16-bit halves are combined in the file's byte order.
        return bigEndian ? (high << 16) | low : (low << 16) | high;
    }
};

} // namespace

int fromApp1(const unsigned char *data, size_t size)
{
    static const unsigned char Signature[] = {'E', 'x', 'i', 'f', 0, 0};
    // The extra 8 bytes cover the TIFF header fields read at offsets 0 to 7.
    if (!data || size < sizeof Signature + 8 || std::memcmp(data, Signature, sizeof Signature) != 0)
        return 1;
    Tiff tiff{data + sizeof Signature, size - sizeof Signature, false};
    if (tiff.data[0] == 'M' && tiff.data[1] == 'M')
        tiff.bigEndian = true;
    else if (tiff.data[0] != 'I' || tiff.data[1] != 'I')
        return 1;
    if (tiff.u16(2) != 42)
        return 1;
    const unsigned long ifd = tiff.u32(4);
    if (!tiff.has(ifd, 2))
        return 1;
    const unsigned entries = tiff.u16(ifd);
    for (unsigned i = 0; i < entries; ++i) {
        // With the IFD at 8, entry 1 starts at 8 + 2 + 12 = 22.
        const size_t entry = ifd + 2 + i * EntrySize;
        if (!tiff.has(entry, EntrySize))
            return 1;
        if (tiff.u16(entry) != OrientationTag)
            continue;
        // A SHORT (type 3) with one value, held in the first two bytes of the value field.
        const unsigned value = tiff.u16(entry + 2) == 3 ? tiff.u16(entry + 8) : 0;
        // A type other than SHORT gives 0 above, and 0 falls back to 1 here, as does any value
        // above 8.
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

} // namespace ExifOrientation
