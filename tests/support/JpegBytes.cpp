/*
 * Each filler segment takes length + 2 bytes. Start, first marker and tail add 11, so size 100
 * gives one segment of length 89 and exactly 100 bytes.
 */
#include "tests/support/JpegBytes.h"

#include <algorithm>

QByteArray jpegBytes(int size, char filler)
{
    QByteArray bytes("\xFF\xD8", 2);
    for (int left = size - 11; left > 0; left -= 65537) {
        const int length = std::clamp(left, 2, 65535);
        bytes += "\xFF\xE0" + QByteArray(1, char(length >> 8)) + QByteArray(1, char(length & 0xFF))
            + QByteArray(length - 2, filler);
    }
    return bytes + QByteArray("\xFF\xDA\x00\x02\x2A\xFF\xD9", 7);
}
