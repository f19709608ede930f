#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>

// A control of a window, found by its form name as the seller's tests name it.
template <typename T> T *control(const QObject &form, const char *name)
{
    T *found = form.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "no control " << name;
    return found;
}

template <typename T> T *control(const QObject &form, const QString &name)
{
    return control<T>(form, name.toLatin1().constData());
}

template <typename T> QList<T *> controls(const QObject &form, std::initializer_list<const char *> names)
{
    QList<T *> found;
    for (const char *name : names)
        found << control<T>(form, name);
    return found;
}
