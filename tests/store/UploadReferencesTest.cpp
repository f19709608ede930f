#include "store/Database.h"
#include "store/UploadReferences.h"
#include "tests/support/TempProgramDir.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(UploadReferences, StablePerListingAndDatabaseUniqueAcrossDatabases)
{
    QString first;
    {
        TempProgramDir dir;
        Database db;
        db.open();
        first = UploadReferences(db).of(7);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}-7$")).match(first).hasMatch()) << first.toStdString();
        db.close();
        Database again;
        again.open();
        UploadReferences references(again);
        EXPECT_EQ(references.of(7), first) << "the same listing keeps its reference";
        EXPECT_EQ(references.of(8), first.chopped(1) + QLatin1Char('8'));
    }
    TempProgramDir other;
    Database db;
    db.open();
    const QString fromOther = UploadReferences(db).of(7);
    EXPECT_NE(fromOther, first) << "a new database, whose ids start again, has another key";
}
