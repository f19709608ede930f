// The body of a description document: always a part of the document, and any text put
// between a body's tags comes back unchanged.
#include "store/DescriptionText.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString document = FuzzInput::texts(data, size, 1).join(QChar());
    const QString body = DescriptionText::extractBody(document);
    FuzzInput::require(document.contains(body), "the body is a part of the document");
    const QString wrapped = QStringLiteral("<html><head></head><body>") + document + QStringLiteral("</body></html>");
    FuzzInput::require(DescriptionText::extractBody(wrapped) == document, "a body's text comes back unchanged");
    return 0;
}
