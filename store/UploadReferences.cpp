/*
 * Builds a listing's upload reference from the database key, read on first use and cached in
 * m_key, plus the listing id.
 */
#include "store/UploadReferences.h"

#include "store/Statement.h"

UploadReferences::UploadReferences(Database &db) : m_db(db) {}

QString UploadReferences::of(int listingId)
{
    if (m_key.isEmpty())
        m_key = databaseKey();
    return m_key + QLatin1Char('-') + QString::number(listingId);
}

QString UploadReferences::databaseKey()
{
    return Statement::scalar(m_db, QStringLiteral("SELECT `schluessel` FROM `datenbank` LIMIT 1")).toString();
}
