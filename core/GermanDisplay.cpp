/*
 * Makes German (Germany) the default QLocale, then calls QtGermanTexts::install.
 */
#include "core/GermanDisplay.h"

#include "core/QtGermanTexts.h"

#include <QLocale>

void GermanDisplay::apply()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QtGermanTexts::install();
}
