#pragma once

#include "core/AppError.h"

// A picture that cannot be taken. The text names the file and the reason; the reason
// alone goes into lists that name the file themselves.
class PictureError : public AppError {
public:
    PictureError(const QString &file, const QString &reason);
    QString file() const { return m_file; }
    QString reason() const { return m_reason; }

private:
    QString m_file;
    QString m_reason;
};
