#pragma once

#include <QByteArray>

// The bytes of a JPEG file as a download sees them, about size of them: the start marker,
// segments of filler, a scan and the end marker. Nothing decodes it as a picture.
QByteArray jpegBytes(int size, char filler);
