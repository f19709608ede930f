/*
 * Turns checked values into a stored row and writes it together with its pictures. rowFor maps the
 * values to columns. save stages each occupied picture slot under a hidden, randomly prefixed name
 * in the picture folder, and hands the store's insert or update a callback that renames the staged
 * files into place. After the write, it deletes the row's former pictures that no row uses any
 * more. A scope guard removes any staged file still left when save ends, including when it throws.
 */
#include "listing/ListingSave.h"

#include "core/AppError.h"
#include "listing/ListingCheck.h"
#include "listing/ListingEditor.h"
#include "store/PictureFolder.h"
#include "store/PictureNames.h"
#include "store/PreparedListings.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QScopeGuard>

const QString ListingSave::AssignmentFailed = QStringLiteral("Fehler bei der Zuweisung der Datenfelder");

namespace {

// A stored picture that is already small enough is copied as it is: scaling it again would
// lose quality at every save.
bool storedAsItIs(const QString &source, const PictureFolder &folder)
{
    // Only a file already in the picture folder can be copied unchanged; the folder is found as
    // the directory of the name "x". A picture from elsewhere is always scaled.
    if (QFileInfo(source).absolutePath() != QFileInfo(folder.filePath(QStringLiteral("x"))).absolutePath())
        return false;
    const QSize size = QImageReader(source).size();
    // An unreadable image gives an invalid size and goes the scaling way; for example, a stored
    // image 380 pixels high is copied, and one 600 high is scaled.
    return size.isValid() && size.height() <= 400;
}

} // namespace

ListingSave::ListingSave(ListingEditor &editor, const ListingDraft &draft, const ListingValues &values)
    : m_editor(editor), m_draft(draft), m_values(values)
{
}

int ListingSave::listKind(Target target)
{
    switch (target) {
    case ArticleMaster:
        return ListKinds::ArticleMaster;
    case MultiUser:
        return ListKinds::MultiUser;
    case TransferList:
        break;
    }
    return ListKinds::TransferList;
}

PreparedListing ListingSave::rowFor(Target target) const
{
    const AccountSession &session = m_editor.session();
    PreparedListing row;
    bool categoryRead = false;
    // The conversion flag is checked only outside the multi-user target.
    row.kategorie = m_draft.categoryId.trimmed().toInt(&categoryRead);
    if (target != MultiUser) {
        const std::optional<int> days = m_editor.daysAt(m_values.durationIndex);
        // Outside multi-user, both a known duration and a numeric category are required; for
        // example, durationIndex -1 raises AssignmentFailed.
        if (!days || !categoryRead)
            throw AppError(AssignmentFailed);
        row.dauer = *days;
    } else {
        // The multi-user rows keep the duration chosen at their auction house, if any.
        row.dauer = m_editor.daysAt(m_values.durationIndex).value_or(0);
    }
    row.userID = session.userID;
    row.aukID = m_editor.editorAukId();
    row.artliste = listKind(target);
    row.status = ListingStatus::Ready;
    row.titel = m_values.title;
    row.beschreibung = m_values.description;
    row.startpreis = m_values.startPrice;
    row.ort = m_values.town;
    row.plz = m_values.postcode;
    row.versandtrager = m_values.buyerPays ? 1 : 0;
    row.zahlungsmethode = m_values.paymentText;
    row.versand_int = m_values.international ? 1 : 0;
    row.fett = m_values.bold;
    row.marker = m_values.highlight;
    row.topkat = m_values.topCategory;
    row.zustand = m_values.conditionIndex;
    row.artnr = m_values.ownArticleNo;
    row.sofortkaufpreis = m_values.buyNowPrice;
    // The cost field is stored whether or not the seller said the costs are given.
    const std::optional<double> shippingCost = ListingCheck::readAmount(m_draft.shippingCost);
    if (!shippingCost)
        throw AppError(AssignmentFailed);
    row.versandkosten = *shippingCost;
    row.versandkostenoption = m_values.insuranceCost;
    row.versandoption = m_draft.shippingMethod;
    row.anzahl = m_values.quantity;
    row.galerie = m_values.gallery;
    row.startseite = m_values.frontPage;
    row.minpreis = m_values.minPrice;
    row.auktionstyp = m_values.auctionTypeCode;
    row.wiederholung = m_values.repetitions;
    // A country is stored only for houses of TypWithCountry and never for multi-user rows;
    // otherwise it is empty.
    row.land = session.house.typ == AuctionHouse::TypWithCountry && target != MultiUser ? m_draft.country : QString();
    row.fsk = m_values.fsk;
    row.mwst = m_values.taxIndex;
    return row;
}

QString ListingSave::stagePicture(int slot, const QString &prefix, int listingId, const QString &stagingPrefix) const
{
    PictureSlots &pictures = m_editor.pictures();
    if (!pictures.occupied(slot))
        return {};
    const AccountSession &session = m_editor.session();
    const PictureFolder folder(session.ProgramDir);
    const QString name = PictureNames::editorPictureName(prefix, slot, listingId, session.usern);
    const QString source = pictures.path(slot);
    if (storedAsItIs(source, folder)) {
        if (!QFile::copy(source, stagingPrefix + name))
            throw AppError(QStringLiteral("Das Bild konnte nicht gespeichert werden: ") + source);
        return name;
    }
    pictures.storeScaled(slot, stagingPrefix + name);
    return name;
}

int ListingSave::save(Target target, bool update, int listingId)
{
    const AccountSession &session = m_editor.session();
    PreparedListings listings(m_editor.database());
    PreparedListing row = rowFor(target);
    const int id = update ? listingId : listings.nextId();
    // The row's picture names before the update are read before anything is written, so they can
    // be deleted afterwards.
    const std::array<QString, 3> before = update ? listings.pictureNames(id, row.aukID) : std::array<QString, 3>{};
    if (update)
        row.id = id;

    const PictureFolder folder(session.ProgramDir);
    folder.ensureExists();
    // New picture files wait in the folder under hidden names until the row is committed
    // (a staging directory made and removed for every save would cost more than all the
    // rest of it); whatever is still staged when the save ends is removed.
    const QString stagingPrefix
        = folder.filePath(QStringLiteral(".staging-%1-").arg(QRandomGenerator::global()->generate64(), 0, 36));
    // Runs on every way out; after a successful rename the staged name no longer exists, and the
    // removal finds nothing.
    const auto removeStaged = qScopeGuard([&row, &stagingPrefix] {
        for (const QString &name : {row.pic1, row.pic2, row.pic3}) {
            if (!name.isEmpty())
                QFile::remove(stagingPrefix + name);
        }
    });
    const QString prefix = target == MultiUser ? QStringLiteral("Stammart") : QStringLiteral("save");
    // An unoccupied slot gives an empty name, and its column stays empty.
    for (int slot = 1; slot <= PictureSlots::Count; ++slot)
        row.picture(slot) = stagePicture(slot, prefix, id, stagingPrefix);

    // Called from within insert or update. An existing file of the same name is removed first,
    // because QFile::rename does not overwrite. An AppError thrown here leaves the store call.
    const auto movePictures = [&] {
        for (const QString &name : {row.pic1, row.pic2, row.pic3}) {
            if (name.isEmpty())
                continue;
            QFile::remove(folder.filePath(name));
            if (!QFile::rename(stagingPrefix + name, folder.filePath(name)))
                throw AppError(QStringLiteral("Das Bild konnte nicht gespeichert werden: ") + name);
        }
    };
    const int written = update ? listings.update(row, movePictures) : listings.insert(row, movePictures);
    // Old pictures go only after the write, and only when no row uses their name any more; a name
    // the updated row took again is still in use and stays.
    for (const QString &old : before) {
        if (PictureNames::isPictureName(old) && !listings.pictureInUse(old))
            QFile::remove(folder.filePath(old));
    }
    return written;
}
