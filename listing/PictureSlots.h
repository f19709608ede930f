#pragma once

#include "store/RgbImage.h"

#include <QSize>
#include <QString>
#include <array>

// The three picture slots of a listing. A slot holds the full path of its picture file and
// the quarter turns the seller gave it; slots are filled in order, so slot 2 only while
// slot 1 is, slot 3 only while slot 2 is.
class PictureSlots {
public:
    static constexpr int Count = 3;
    static constexpr int StoredHeight = 400;

    // The message that forbids choosing a picture for the slot (1 to 3); empty when allowed.
    QString refusalToChoose(int slot) const;
    // The message that forbids emptying the slot; empty when allowed.
    QString refusalToRemove(int slot) const;

    // Choosing or removing a picture starts it unturned.
    void set(int slot, const QString &path);
    void remove(int slot);
    // Turns the slot's picture by quarter turns, clockwise for positive numbers; applied
    // to the preview and when the picture is stored.
    void turn(int slot, int quarterTurns);
    // The slot's quarter turns clockwise, 0 to 3.
    int turns(int slot) const;
    QString path(int slot) const;
    bool occupied(int slot) const;
    // "Keine Bilder vorhanden" stands while the first slot is empty.
    bool noPicturesNote() const { return !occupied(1); }

    // Whether the file holds a picture of a kind that is taken (JPEG, PNG, WebP, TIFF,
    // BMP, GIF, HEIC), by its content; by dialog or by drop.
    static bool isPictureFile(const QString &path);
    // The file dialog's filter for those kinds.
    static QString fileFilter();

    // The slot's picture upright and turned, fitted into box, read at a reduced size.
    // Raises PictureError naming the file when it cannot be taken.
    RgbImage preview(int slot, const QSize &box) const;
    // The folder part of a chosen file with its trailing "/", where the next dialog starts.
    static QString folderOf(const QString &path);

    // Writes the picture of a slot scaled to at most 400 pixels high into the program's
    // picture folder and returns its name; an empty slot gives an empty name. Raises
    // AppError when the picture cannot be read or written.
    QString StorePicture(const QString &prefix, int slot, int listingId, const QString &usern,
                         const QString &programDir) const;
    // Writes the picture of an occupied slot scaled to at most 400 pixels high into the
    // file targetPath. Raises AppError when the picture cannot be read or written.
    void storeScaled(int slot, const QString &targetPath) const;

private:
    std::array<QString, Count> m_paths;
    std::array<int, Count> m_turns{};
};
