#pragma once

#include <QString>

class Database;

// The reference under which a transfer-list listing travels to the server: this
// database's own random key and the listing's id, which AUTOINCREMENT never gives twice
// in one database. A server that knows the reference answers an upload sent again,
// because its reply was lost, with the listing it stored the first time; a server that
// does not know it ignores the field.
class UploadReferences {
public:
    // Reads the key over the caller's open connection.
    explicit UploadReferences(Database &db);

    QString of(int listingId);

private:
    // Made with the database, or by the upgrade of one from an earlier version.
    QString databaseKey();

    Database &m_db;
    QString m_key;
};
