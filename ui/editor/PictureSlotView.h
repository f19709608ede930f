#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class PictureSlots;
class RgbImage;

// One picture slot of the editor: the preview, read at the size it is shown at (never the
// whole photo), and the buttons "Links drehen" and "Rechts drehen". The turn itself is
// the slot's (PictureSlots); the view asks for it with turnRequested.
class PictureSlotView : public QWidget {
    Q_OBJECT
public:
    explicit PictureSlotView(int slot, QWidget *parent = nullptr);

    // The preview label ("Image1" to "Image3"), which the window watches for clicks.
    QLabel *image() const { return m_image; }
    QPushButton *leftButton() const { return m_left; }
    QPushButton *rightButton() const { return m_right; }

    // Reads the picture of a file about to be chosen for the slot; raises PictureError
    // naming the file when it cannot be taken. The next show() of it reuses the preview.
    void check(const QString &path);
    // Shows the slot's picture, turned as the slot says, or emptyText for an empty slot;
    // returns the preview (null when empty), which the window also shows small.
    QImage show(const PictureSlots &pictures, const QString &emptyText);

    static QImage toImage(const RgbImage &picture);

signals:
    // Quarter turns clockwise: -1 for "Links drehen", 1 for "Rechts drehen".
    void turnRequested(int quarterTurns);

private:
    QSize previewBox() const;
    QImage preview(const QString &path, int turns, const PictureSlots *pictures);

    int m_slot;
    QLabel *m_image;
    QPushButton *m_left;
    QPushButton *m_right;
    // The last preview read and what it shows.
    QString m_shownPath;
    int m_shownTurns = 0;
    QImage m_shown;
};
