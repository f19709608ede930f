/*
 * Builds the German message from the file and reason, and keeps both for callers to read back.
 */
#include "store/PictureError.h"

PictureError::PictureError(const QString &file, const QString &reason)
    : AppError(QStringLiteral("Das Bild %1 kann nicht übernommen werden: %2").arg(file, reason)), m_file(file),
      m_reason(reason)
{
}
