/*
 * Builds the labels, line edits, drop-downs, red notes and framed panels that the editor pages
 * share, giving each an object name so a page can find it again. Also converts a combo box choice
 * to and from text or a position, and picks the first local file out of dropped data.
 */
#include "ui/editor/EditorControls.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

namespace EditorControls {

QLabel *label(const QString &text, const char *name)
{
    auto *result = new QLabel(text);
    // A null name leaves the label without an object name.
    if (name)
        result->setObjectName(QString::fromLatin1(name));
    return result;
}

QLabel *buddyLabel(const QString &text, QWidget *buddy, const char *name)
{
    QLabel *result = label(text, name);
    result->setBuddy(buddy);
    return result;
}

QLineEdit *lineEdit(const char *name, const QString &text)
{
    return named(new QLineEdit(text), name);
}

QComboBox *dropDown(const char *name, bool editable)
{
    auto *box = named(new QComboBox, name);
    box->setEditable(editable);
    // AdjustToMinimumContentsLengthWithIcon sizes the box for at least twelve characters plus an
    // icon, whatever the items hold.
    box->setMinimumContentsLength(12);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

QLabel *redNote(const QString &text, const char *name)
{
    QLabel *note = label(text, name);
    note->setStyleSheet(QStringLiteral("color: red;"));
    note->setWordWrap(true);
    return note;
}

QFrame *shape(const char *name, QWidget *content)
{
    auto *frame = named(new QFrame, name);
    frame->setFrameShape(QFrame::StyledPanel);
    // The selector carries this frame's object name, so only the frame gets the background and
    // border, not the widgets inside it.
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: #fffbe6; border: 1px solid #c8b97a; }").arg(QString::fromLatin1(name)));
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(content);
    return frame;
}

void setShown(std::initializer_list<QWidget *> widgets, bool shown)
{
    for (QWidget *widget : widgets)
        widget->setVisible(shown);
}

QString chosenEntry(const QComboBox *list)
{
    // Index -1 means nothing is chosen and gives an empty string instead of an item lookup.
    return list->currentIndex() >= 0 ? list->itemText(list->currentIndex()) : QString();
}

void chooseEntry(QComboBox *list, const QString &text)
{
    // findText gives -1 for a text the list lacks, so an empty text and an unknown text both clear
    // the choice.
    list->setCurrentIndex(text.isEmpty() ? -1 : list->findText(text));
}

void choosePosition(QComboBox *list, int position)
{
    // On a list of three entries, position 5 becomes -1 and clears the choice.
    list->setCurrentIndex(position < list->count() ? position : -1);
}

QString firstLocalFile(const QMimeData *mime)
{
    // Missing data or an empty URL list gives an empty string. Only the first URL is looked at,
    // and one that is not a local file also gives an empty string.
    if (!mime || !mime->hasUrls() || mime->urls().isEmpty())
        return {};
    const QUrl url = mime->urls().first();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace EditorControls
