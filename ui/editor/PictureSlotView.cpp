/*
 * Builds one slot's preview label and turn buttons, and caches the last preview it read. show()
 * and check() both go through preview(), which rereads the file only when the path or turn count
 * has changed. A check() before set() can therefore spare show() a second read.
 */
#include "ui/editor/PictureSlotView.h"

#include "listing/PictureSlots.h"
#include "store/PictureDecoder.h"
#include "store/PictureError.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <cstring>

PictureSlotView::PictureSlotView(int slot, QWidget *parent)
    : QWidget(parent), m_slot(slot), m_image(new QLabel), m_left(new QPushButton(QStringLiteral("Links drehen"))),
      m_right(new QPushButton(QStringLiteral("Rechts drehen")))
{
    setObjectName(QStringLiteral("PictureSlotView%1").arg(slot));
    m_image->setObjectName(QStringLiteral("Image%1").arg(slot));
    m_image->setFixedSize(180, 135);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setFrameShape(QFrame::Box);
    m_image->setCursor(Qt::PointingHandCursor);
    m_image->setToolTip(QStringLiteral("Klicken, um ein Bild zu wählen"));
    m_left->setObjectName(QStringLiteral("TurnLeft%1").arg(slot));
    m_right->setObjectName(QStringLiteral("TurnRight%1").arg(slot));
    m_left->setToolTip(QStringLiteral("Das Bild um eine Vierteldrehung nach links drehen"));
    m_right->setToolTip(QStringLiteral("Das Bild um eine Vierteldrehung nach rechts drehen"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_image, 0, 0, 1, 2);
    layout->addWidget(m_left, 1, 0);
    layout->addWidget(m_right, 1, 1);
    connect(m_left, &QPushButton::clicked, this, [this] { emit turnRequested(-1); });
    connect(m_right, &QPushButton::clicked, this, [this] { emit turnRequested(1); });
    m_left->setEnabled(false);
    m_right->setEnabled(false);
}

QSize PictureSlotView::previewBox() const
{
    // Asks for the preview in device pixels. On a screen with ratio 2.0, the fixed 180×135 label
    // requests a 360×270 picture, so it stays sharp.
    return m_image->size() * m_image->devicePixelRatioF();
}

QImage PictureSlotView::preview(const QString &path, int turns, const PictureSlots *pictures)
{
    if (path == m_shownPath && turns == m_shownTurns && !m_shown.isNull())
        return m_shown;
    PictureSlots single;
    // check() passes no slots, so a local PictureSlots holding only this path is read, and the
    // editor's slots stay untouched.
    if (!pictures) {
        single.set(m_slot, path);
        pictures = &single;
    }
    // The cache fields are assigned only after the read returns, so a PictureError thrown here
    // leaves the previous cache as it was.
    m_shown = toImage(pictures->preview(m_slot, previewBox()));
    m_shown.setDevicePixelRatio(m_image->devicePixelRatioF());
    m_shownPath = path;
    m_shownTurns = turns;
    return m_shown;
}

void PictureSlotView::check(const QString &path)
{
    preview(path, 0, nullptr);
}

QImage PictureSlotView::show(const PictureSlots &pictures, const QString &emptyText)
{
    QImage shown;
    // An unreadable picture leaves shown null, so the label falls back to emptyText while its
    // tooltip carries the error text.
    if (pictures.occupied(m_slot)) {
        try {
            shown = preview(pictures.path(m_slot), pictures.turns(m_slot), &pictures);
        } catch (const PictureError &error) {
            m_image->setToolTip(error.text());
        }
    }
    m_left->setEnabled(pictures.occupied(m_slot));
    m_right->setEnabled(pictures.occupied(m_slot));
    if (shown.isNull()) {
        m_image->clear();
        m_image->setText(emptyText);
    } else {
        m_image->setPixmap(QPixmap::fromImage(shown));
    }
    return shown;
}

QImage PictureSlotView::toImage(const RgbImage &picture)
{
    // Copies row by row, width × 3 bytes each, because QImage pads each scan line to four bytes: a
    // 5-pixel row carries 15 bytes of data in a 16-byte line.
    QImage image(picture.width(), picture.height(), QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(image.scanLine(y), picture.row(y), static_cast<size_t>(picture.width()) * 3);
    return image;
}
