// The date and amount parsers.
#include "core/AmountText.h"
#include "core/ProcessLocale.h"
#include "tests/fuzz/FuzzInput.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input splits at NUL into a date text and an amount text; either one can be empty.
    const QStringList in = FuzzInput::texts(data, size, 2);
    const QDateTime when = ProcessLocale::parseDateTime(in[0]);
    if (when.isValid())
        FuzzInput::require(ProcessLocale::parseDateTime(ProcessLocale::formatDateTime(when)) == when,
                           "a parsed date reads back the same");
    double value = 0;
    // Only finite amounts are formatted back, so infinities and NaN need not read as amounts
    // again.
    if (AmountText::parse(in[1], &value) && std::isfinite(value)) {
        double again = 0;
        FuzzInput::require(AmountText::parse(AmountText::of(value), &again), "an amount's text is an amount");
    }
    return 0;
}
