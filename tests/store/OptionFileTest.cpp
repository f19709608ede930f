/*
 * Tests OptionFile, which reads and writes the [uebertragung] section of option.ini in the program
 * folder. It covers the defaults when the file is missing, how broken or foreign values are read,
 * and what save writes. The path check shows that loginContext().ProgramDir points at the folder
 * made by TempProgramDir.
 */
#include "store/OptionFile.h"
#include "core/LoginContext.h"
#include "tests/support/TempProgramDir.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

TEST(OptionFile, DefaultsWithoutFile)
{
    TempProgramDir dir;
    const OptionFile options{loginContext().ProgramDir};
    EXPECT_EQ(options.path(), dir.file(QStringLiteral("option.ini")));
    // Without a file, load is 1, so auction data is loaded, for 60 days.
    EXPECT_EQ(options.load(), 1);
    EXPECT_TRUE(options.loadsAuctionData());
    EXPECT_EQ(options.loadDaysText(), QStringLiteral("60"));
    EXPECT_EQ(options.loadDays(), 60);
}

TEST(OptionFile, ReadsStoredAndBrokenValues)
{
    TempProgramDir dir;
    const struct {
        const char *file;
        int load;
        bool loadsAuctionData;
        const char *daysText;
        int days;
    } cases[] = {
        {"[uebertragung]\nload=0\nload_days=14\n", 0, false, "14", 14},
        {"[uebertragung]\nload=2\n", 2, false, "60", 60},
        {"[uebertragung]\nload=abc\nload_days=zehn\n", 1, true, "zehn", 60},
        {"[anderes]\nload=0\nload_days=5\n", 1, true, "60", 60},
        {"[uebertragung]\nload_days=-3\n", 1, true, "-3", -3},
    };
    // Only load=1 counts as loading auction data; 0 and 2 do not, and text that is no number falls
    // back to 1. The day count keeps its text as written, reads as 60 when it is no number, and
    // passes -3 on unchanged. Keys in any other section are ignored.
    for (const auto &c : cases) {
        // The file is rewritten for each case, and a new OptionFile reads it.
        dir.writeFile(QStringLiteral("option.ini"), c.file);
        const OptionFile options{loginContext().ProgramDir};
        EXPECT_EQ(options.load(), c.load) << c.file;
        EXPECT_EQ(options.loadsAuctionData(), c.loadsAuctionData) << c.file;
        EXPECT_EQ(options.loadDaysText(), QString::fromLatin1(c.daysText)) << c.file;
        EXPECT_EQ(options.loadDays(), c.days) << c.file;
    }
}

TEST(OptionFile, SaveWritesTheSectionAsTyped)
{
    TempProgramDir dir;
    OptionFile options{loginContext().ProgramDir};
    options.save(true, QStringLiteral("60"));
    QFile file(options.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("[uebertragung]"));
    EXPECT_TRUE(text.contains("load=1"));
    EXPECT_TRUE(text.contains("load_days=60"));

    // "007" is kept as typed and read as the number 7. The same object reports the values it has
    // just saved.
    options.save(false, QStringLiteral("007"));
    EXPECT_EQ(options.load(), 0);
    EXPECT_EQ(options.loadDaysText(), QStringLiteral("007"));
    EXPECT_EQ(options.loadDays(), 7);
}
