// The check that a downloaded picture is a whole JPEG file: linear on any bytes, and what
// it takes for whole stays whole with anything after it.
#include "exchange/JpegSignature.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    if (!isWholeJpeg(bytes))
        return 0;
    FuzzInput::require(startsLikeJpeg(bytes), "a whole picture starts like one");
    FuzzInput::require(isWholeJpeg(bytes + "nach dem Ende"), "bytes after the end marker do not matter");
    return 0;
}
