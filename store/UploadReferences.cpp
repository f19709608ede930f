#include "store/UploadReferences.h"

#include "store/Statement.h"
#include "store/Transaction.h"

#include <QUuid>

UploadReferences::UploadReferences(Database &db) : m_db(db) {}

QString UploadReferences::of(int listingId)
{
    if (m_key.isEmpty())
        m_key = databaseKey();
    return m_key + QLatin1Char('-') + QString::number(listingId);
}

QString UploadReferences::databaseKey()
{
    Transaction unit(m_db);
    Statement::run(m_db, QStringLiteral("CREATE TABLE IF NOT EXISTS `datenbank` (`schluessel` TEXT NOT NULL)"));
    Statement::run(m_db,
                   QStringLiteral("INSERT INTO `datenbank` (`schluessel`) SELECT :key "
                                  "WHERE NOT EXISTS (SELECT 1 FROM `datenbank`)"),
                   {{QStringLiteral(":key"), QUuid::createUuid().toString(QUuid::Id128)}});
    const QString key = Statement::scalar(m_db, QStringLiteral("SELECT `schluessel` FROM `datenbank` LIMIT 1")).toString();
    unit.commit();
    return key;
}
