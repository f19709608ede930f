#pragma once

#include <QByteArray>
#include <vector>

// Contents of a database.sqlite that a disk fault, a sync tool or a copy cut short leaves.
struct DamagedDatabaseFile {
    const char *what;
    QByteArray bytes;
};

// Random bytes, the first half of a real database with rows, and an empty file.
std::vector<DamagedDatabaseFile> damagedDatabaseFiles();
