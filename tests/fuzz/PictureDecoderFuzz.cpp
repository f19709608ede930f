// Reading a picture of any kind from bytes: a damaged or hostile file is refused with a
// PictureError, never read out of bounds, and what is taken has the size asked for.
#include "store/PictureDecoder.h"
#include "store/PictureError.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    const QSize box(64, 48);
    for (const int turns : {0, 1}) {
        try {
            const RgbImage image = PictureDecoder::readBytes(
                bytes, QStringLiteral("fuzz"), [&box](const QSize &size) { return PictureDecoder::fitInto(size, box); },
                turns);
            FuzzInput::require(image.width() >= 1 && image.height() >= 1, "a taken picture has pixels");
            FuzzInput::require(image.width() <= box.width() && image.height() <= box.height(),
                "a taken picture fits the box it was asked for");
        } catch (const PictureError &error) {
            FuzzInput::require(!error.reason().isEmpty(), "a refusal says why");
        }
    }
    return 0;
}
