/*
 * Holds the path and quarter turns of slots 1 to 3 in two arrays indexed by slot minus one, and
 * gives the refusal messages that keep slots filled in order. It reads or scales a slot's file
 * through the picture decoder and the JPEG scaler, with the slot's turns applied. Slot numbers
 * outside 1 to 3 read as empty and unturned, and set ignores them.
 */
#include "listing/PictureSlots.h"

#include "store/JpegScaler.h"
#include "store/PictureDecoder.h"
#include "store/PictureFolder.h"
#include "store/PictureNames.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool inRange(int slot)
{
    return slot >= 1 && slot <= PictureSlots::Count;
}

} // namespace

QString PictureSlots::refusalToChoose(int slot) const
{
    if (slot == 2 && !occupied(1))
        return QStringLiteral("Bitte wähle ersteinmal das 1. Bild aus");
    if (slot == 3 && !occupied(2))
        return QStringLiteral("Bitte wähle ersteinmal das 1. bzw 2. Bild aus");
    return {};
}

QString PictureSlots::refusalToRemove(int slot) const
{
    if (slot == 1 && occupied(2))
        return QStringLiteral("Bitte lösche ersteinmal das 2. bzw 3. Bild!");
    if (slot == 2 && occupied(3))
        return QStringLiteral("Bitte lösche ersteinmal das 3. Bild!");
    return {};
}

void PictureSlots::set(int slot, const QString &path)
{
    if (!inRange(slot))
        return;
    m_paths[static_cast<size_t>(slot - 1)] = path;
    // A new or removed picture starts unturned, so a turn never carries over to the next picture
    // in the slot.
    m_turns[static_cast<size_t>(slot - 1)] = 0;
}

void PictureSlots::turn(int slot, int quarterTurns)
{
    if (occupied(slot)) {
        int &turns = m_turns[static_cast<size_t>(slot - 1)];
        // The double modulo keeps the count in 0 to 3 for negative turns too: 0 plus -1 gives -1 %
        // 4 = -1, then (-1 + 4) % 4 = 3. Empty or out-of-range slots are left alone, as occupied
        // is false for them, so the array is never indexed outside its range.
        turns = ((turns + quarterTurns) % 4 + 4) % 4;
    }
}

int PictureSlots::turns(int slot) const
{
    return inRange(slot) ? m_turns[static_cast<size_t>(slot - 1)] : 0;
}

void PictureSlots::remove(int slot)
{
    set(slot, QString());
}

QString PictureSlots::path(int slot) const
{
    return inRange(slot) ? m_paths[static_cast<size_t>(slot - 1)] : QString();
}

bool PictureSlots::occupied(int slot) const
{
    return !path(slot).isEmpty();
}

bool PictureSlots::isPictureFile(const QString &path)
{
    QFile file(path);
    // The file is opened only when it is a regular file, and its kind is judged from its first 16
    // bytes, not its extension.
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)
        && PictureDecoder::formatOf(file.read(16)) != PictureDecoder::Format::Unknown;
}

QString PictureSlots::fileFilter()
{
    return QStringLiteral("Bilder (*.jpg *.jpeg *.png *.webp *.tif *.tiff *.bmp *.gif *.heic *.heif "
                          "*.JPG *.JPEG *.PNG *.WEBP *.TIF *.TIFF *.BMP *.GIF *.HEIC *.HEIF);;Alle Dateien (*)");
}

RgbImage PictureSlots::preview(int slot, const QSize &box) const
{
    // The decoder calls the lambda with the picture's upright size to get the reduced size it
    // reads at.
    return PictureDecoder::read(
        path(slot), [&box](const QSize &upright) { return PictureDecoder::fitInto(upright, box); }, turns(slot));
}

QString PictureSlots::folderOf(const QString &path)
{
    // absolutePath has no trailing slash, so one is appended.
    return QFileInfo(path).absolutePath() + QLatin1Char('/');
}

QString PictureSlots::StorePicture(const QString &prefix, int slot, int listingId, const QString &usern,
                                   const QString &programDir) const
{
    // An empty slot writes nothing and yields an empty name.
    if (!occupied(slot))
        return {};
    const QString name = PictureNames::editorPictureName(prefix, slot, listingId, usern);
    const PictureFolder folder(programDir);
    folder.ensureExists();
    storeScaled(slot, folder.filePath(name));
    return name;
}

void PictureSlots::storeScaled(int slot, const QString &targetPath) const
{
    // StoredHeight and the slot's turns go to the scaler, so the stored file is turned as in the
    // preview.
    JpegScaler::ScaleJpegToHeight(path(slot), targetPath, StoredHeight, turns(slot));
}
