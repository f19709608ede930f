#pragma once

#include <QString>
#include <initializer_list>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QWidget;

// Small builders and helpers the pages of the listing editor share.
namespace EditorControls {

template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *label(const QString &text, const char *name = nullptr);
QLabel *buddyLabel(const QString &text, QWidget *buddy, const char *name = nullptr);
QLineEdit *lineEdit(const char *name, const QString &text = {});
QComboBox *dropDown(const char *name, bool editable = false);
QLabel *redNote(const QString &text, const char *name = nullptr);
// A framed hint background around content.
QFrame *shape(const char *name, QWidget *content);
void setShown(std::initializer_list<QWidget *> widgets, bool shown);

// The text of the list's chosen entry; empty while none is chosen.
QString chosenEntry(const QComboBox *list);
// Chooses the entry with that text, or none when the list has no such entry.
void chooseEntry(QComboBox *list, const QString &text);
// Chooses a position, or none when the list is shorter.
void choosePosition(QComboBox *list, int position);

QString firstLocalFile(const QMimeData *mime);

} // namespace EditorControls
