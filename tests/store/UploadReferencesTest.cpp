/*
 * Checks that an upload reference is a 32-digit lowercase hex key of the database, a dash and the
 * listing id. Reopening the same database gives the same key, another listing changes only the id
 * part, and a fresh database in a new program directory gets a different key.
 */
#include "store/UploadReferences.h"
#include "core/LoginContext.h"
#include "store/Database.h"
#include "tests/support/TempProgramDir.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(UploadReferences, StablePerListingAndDatabaseUniqueAcrossDatabases)
{
    QString first;
    {
        TempProgramDir dir;
        Database db{loginContext().ProgramDir};
        db.open();
        first = UploadReferences(db).of(7);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}-7$")).match(first).hasMatch()) << first.toStdString();
        db.close();
        Database again{loginContext().ProgramDir};
        again.open();
        UploadReferences references(again);
        EXPECT_EQ(references.of(7), first) << "the same listing keeps its reference";
        EXPECT_EQ(references.of(8), first.chopped(1) + QLatin1Char('8'));
    }
    TempProgramDir other;
    Database db{loginContext().ProgramDir};
    db.open();
    const QString fromOther = UploadReferences(db).of(7);
    EXPECT_NE(fromOther, first) << "a new database, whose ids start again, has another key";
}
