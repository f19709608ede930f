#pragma once

#include <QDateTime>
#include <QString>

// How dates are kept in the database file: written as "yyyy-MM-dd HH:mm:ss"; a bare
// "yyyy-MM-dd" reads as midnight.
namespace DbValues {

inline constexpr const char *DateTimeFormat = "yyyy-MM-dd HH:mm:ss";

QString dateTimeText(const QDateTime &dateTime);
QDateTime parseDateTime(const QString &stored);

} // namespace DbValues
