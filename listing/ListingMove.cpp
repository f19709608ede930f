#include "listing/ListingMove.h"

#include "core/AppError.h"
#include "store/Database.h"
#include "store/ListKinds.h"
#include "store/PictureFolder.h"
#include "store/PictureNames.h"
#include "store/PreparedListings.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QFile>
#include <QScopeGuard>

ListingMove::ListingMove(AccountSession session) : m_session(std::move(session))
{
}

int ListingMove::moveToArticleMaster(const QList<int> &ids)
{
    Database db(m_session.ProgramDir);
    db.open();
    Transaction transaction(db);
    Statement move(db,
        QStringLiteral("UPDATE `auktionen` SET `artliste`=:master WHERE `id`=:id AND `userID`=:user "
                       "AND `aukID`=:house AND `artliste`=:transfer"));
    move.bind(QStringLiteral(":master"), ListKinds::ArticleMaster)
        .bind(QStringLiteral(":transfer"), ListKinds::TransferList)
        .bind(QStringLiteral(":user"), m_session.userID)
        .bind(QStringLiteral(":house"), m_session.house.aukid);
    int moved = 0;
    for (int id : ids)
        moved += move.bind(QStringLiteral(":id"), id).exec().rowsAffected();
    transaction.commit();
    return moved;
}

int ListingMove::copyToTransferList(const QList<int> &ids)
{
    Database db(m_session.ProgramDir);
    db.open();
    PreparedListings store(db);
    const PictureFolder folder(m_session.ProgramDir);
    folder.ensureExists();
    QStringList copiedFiles;
    auto removeCopies = qScopeGuard([&copiedFiles, &folder] {
        for (const QString &name : copiedFiles)
            QFile::remove(folder.filePath(name));
    });
    std::vector<PreparedListing> rows;
    int nextId = store.nextId();
    for (int id : ids) {
        std::optional<PreparedListing> row = store.load(id, m_session.house.aukid);
        if (!row || row->userID != m_session.userID || row->artliste != ListKinds::ArticleMaster)
            continue;
        row->id = nextId++;
        row->artliste = ListKinds::TransferList;
        for (int slot = 1; slot <= 3; ++slot) {
            const QString source = row->picture(slot);
            row->picture(slot).clear();
            // A picture file that is gone leaves its slot empty, as the editor's load does.
            if (!PictureNames::isPictureName(source) || !QFile::exists(folder.filePath(source)))
                continue;
            const QString name
                = PictureNames::editorPictureName(QStringLiteral("save"), slot, row->id, m_session.usern);
            QFile::remove(folder.filePath(name));
            if (!QFile::copy(folder.filePath(source), folder.filePath(name)))
                throw AppError(QStringLiteral("Das Bild konnte nicht gespeichert werden: ") + name);
            copiedFiles.append(name);
            row->picture(slot) = name;
        }
        rows.push_back(std::move(*row));
    }
    store.insertAll(rows);
    removeCopies.dismiss();
    return static_cast<int>(rows.size());
}
