/*
 * Builds two phone-style portrait photos, one with an orientation tag and one without, puts them
 * into picture slots 1 and 2 of a new listing's editor, and saves the editor and slot 2 before and
 * after that slot's right-turn button is pressed. The photos are written into the login context's
 * program directory.
 */
#include "tools/screenshots/PictureSlotShots.h"

#include "core/LoginContext.h"
#include "tests/support/PictureSamples.h"
#include "tools/auction-house-server/DemoSeed.h"
#include "ui/editor/PictureSlotView.h"
#include "ui/editor/PresentationPage.h"
#include "ui/editor/TForm8.h"

#include <QBuffer>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTransform>

namespace {

// A demo photo cut to portrait and stored as a phone's sensor holds it: turned a quarter
// to the left, so only the orientation tag (or the seller) stands it up.
QString writeSidewaysPhoto(const QString &name, int slot, bool tagged)
{
    const QImage demo = QImage::fromData(DemoSeed::makePicture(7, slot));
    // The portrait crop keeps the full height and three quarters of it as width, centred: a height
    // of 800 gives a 600-wide cut starting at (width − 600) / 2.
    const int width = demo.height() * 3 / 4;
    const QImage upright = demo.copy((demo.width() - width) / 2, 0, width, demo.height()).scaled(900, 1200);
    // Rotating by −90 degrees turns the upright portrait a quarter to the left, so the stored
    // pixels lie sideways.
    const QImage sideways = upright.transformed(QTransform().rotate(-90));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    sideways.save(&buffer, "JPEG", 90);
    if (tagged)
        jpeg = PictureSamples::withSegment(jpeg, 0xE1, PictureSamples::exifOrientation(6));
    const QString path = loginContext().ProgramDir + name;
    // An empty path comes back when the file cannot be written.
    return PictureSamples::writeFile(path, jpeg) ? path : QString();
}

} // namespace

namespace PictureSlotShots {

bool saveAll(const SaveFunction &save)
{
    TForm8 editor(loginContext().session());
    editor.NewListing = true;
    editor.setWindowState(Qt::WindowNoState);
    editor.resize(1280, 860);
    editor.show();
    editor.TabSheet3->takePicture(1, writeSidewaysPhoto(QStringLiteral("handy-hochformat.jpg"), 1, true));
    editor.TabSheet3->takePicture(2, writeSidewaysPhoto(QStringLiteral("handy-ohne-lage.jpg"), 2, false));
    editor.PageControl1->setCurrentWidget(editor.TabSheet3);
    bool ok = save(&editor, QStringLiteral("editor-bilder-handy-hochformat"));
    // Bild2 is looked up by object name inside the picture page, so only that slot is grabbed.
    ok = save(editor.TabSheet3->findChild<QWidget *>(QStringLiteral("Bild2")), QStringLiteral("bild2-vor-rechts-drehen")) && ok;
    editor.TabSheet3->slotView(2)->rightButton()->click();
    // The second picture of the same slot is taken after the click, once save has let the click's
    // events run.
    ok = save(editor.TabSheet3->findChild<QWidget *>(QStringLiteral("Bild2")), QStringLiteral("bild2-nach-rechts-drehen")) && ok;
    ok = save(&editor, QStringLiteral("editor-bilder-gedreht")) && ok;
    editor.close();
    return ok;
}

} // namespace PictureSlotShots
