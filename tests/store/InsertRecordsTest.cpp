/*
 * Tests InsertRecords. It writes rows of text fields into a table, converts each field by the
 * ColumnType of its column and reports whether the last row was stored. The fixture opens a fresh
 * database with a table probe, and storeOne stores a single field to show how it converts. The
 * tests cover conversions and their fallbacks, and the filling of columns beyond the fields. They
 * also cover the undoing of a whole call after a bad date or a database error, even inside an open
 * transaction, a fault callback for an unknown type, and one call of 5000 rows.
 */
#include "store/InsertRecords.h"

#include "core/AppError.h"
#include "core/LoginContext.h"
#include "core/Prompter.h"
#include "store/Database.h"
#include "store/DatabaseError.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramDir.h"

#include <gtest/gtest.h>

namespace {

class InsertRecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db.open();
        // The tests store into t as text, n as a whole number, a as an amount, f as a flag and d
        // as a date; x takes a text or an unknown type.
        Statement::run(m_db, "CREATE TABLE probe (t TEXT, n INTEGER, a REAL, f INTEGER, d TEXT, x TEXT)");
    }

    QVariant stored(const QString &column, const QString &where = "1=1")
    {
        // The SQL is joined from the arguments, so column and where come only from the tests
        // themselves.
        return Statement::scalar(m_db, "SELECT " + column + " FROM probe WHERE " + where);
    }

    int probeRows() { return Statement::scalar(m_db, "SELECT COUNT(*) FROM probe").toInt(); }

    // One record with one field, stored in column `column` of the given type.
    QVariant storeOne(const QString &column, ColumnType type, const QString &text)
    {
        // Clearing the table first makes stored() read the row just inserted.
        Statement::run(m_db, "DELETE FROM probe");
        InsertRecords(m_db, "probe", {}, {{text, ""}}, {{column, type}});
        return stored(column);
    }

    ScriptedPrompter m_prompts;
    TempProgramDir m_dir;
    // m_db is built from m_dir.path(), so m_dir must stay declared above it to be constructed
    // first.
    Database m_db{m_dir.path()};
};

struct ConversionCase {
    const char *column;
    ColumnType type;
    const char *text;
    QVariant expected;
};

} // namespace

TEST_F(InsertRecordsTest, ConvertsEachValueByTheTypeOfItsColumn)
{
    // A whole number that does not parse fully or exceeds 32 bits, such as '12.5' or 99999999999,
    // stores 0. Amounts accept a point or a comma. A date without a time gets 00:00:00, and
    // single-digit parts are padded.
    const ConversionCase cases[] = {
        {"t", ColumnType::Text, "O'Brien \"x\"", QStringLiteral("O'Brien \"x\"")},
        {"t", ColumnType::Text, "007", QStringLiteral("007")},
        {"n", ColumnType::WholeNumber, "42", 42},
        {"n", ColumnType::WholeNumber, " -7 ", -7},
        {"n", ColumnType::WholeNumber, "abc", 0},
        {"n", ColumnType::WholeNumber, "", 0},
        {"n", ColumnType::WholeNumber, "12.5", 0},
        {"n", ColumnType::WholeNumber, "99999999999", 0},
        {"a", ColumnType::Amount, "12.50", 12.5},
        {"a", ColumnType::Amount, "12,50", 12.5},
        {"a", ColumnType::Amount, "", 0.0},
        {"a", ColumnType::Amount, "zwölf", 0.0},
        {"f", ColumnType::Flag, "1", 1},
        {"f", ColumnType::Flag, "0", 0},
        {"d", ColumnType::DateTime, "2010-01-05 14:03:07", QStringLiteral("2010-01-05 14:03:07")},
        {"d", ColumnType::DateTime, "2010-01-05", QStringLiteral("2010-01-05 00:00:00")},
        {"d", ColumnType::DateTime, "2010-1-5 4:03:07", QStringLiteral("2010-01-05 04:03:07")},
    };
    for (const ConversionCase &c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " " + c.text);
        EXPECT_EQ(storeOne(c.column, c.type, QString::fromUtf8(c.text)), c.expected);
    }
}

TEST_F(InsertRecordsTest, ColumnsTakeFieldsThenExtraValuesThenZero)
{
    const QList<QStringList> rows = {{"1", "eins", ""}, {"2", "zwei", ""}};
    // The final empty entry of each row is not taken as a field. n and t take '2' and 'zwei', f
    // takes the extra value 7, and x, with nothing left, takes '0'.
    EXPECT_TRUE(InsertRecords(m_db, "probe", {"7"}, rows,
        {{"n", ColumnType::WholeNumber}, {"t", ColumnType::Text}, {"f", ColumnType::WholeNumber},
            {"x", ColumnType::Text}}));
    ASSERT_EQ(probeRows(), 2);
    EXPECT_EQ(stored("t", "n=2"), QStringLiteral("zwei"));
    EXPECT_EQ(stored("f", "n=2"), 7);
    EXPECT_EQ(stored("x", "n=2"), QStringLiteral("0"));
}

TEST_F(InsertRecordsTest, DateThatDoesNotConvertStoresNothingOfTheCall)
{
    const QList<QStringList> rows = {{"2010-01-05", ""}, {"05.01.2010", ""}, {"2010-01-07", ""}};
    // The bad date sits in the middle row, after a good first row, and a count of 0 shows that row
    // was undone too.
    for (const QString &bad : {QString("05.01.2010"), QString("2010-13-01"), QString("2010-01-05 25:00:00")}) {
        SCOPED_TRACE(bad.toStdString());
        QList<QStringList> withBad = rows;
        withBad[1][0] = bad;
        EXPECT_THROW(InsertRecords(m_db, "probe", {}, withBad, {{"d", ColumnType::DateTime}}), AppError);
        EXPECT_EQ(probeRows(), 0);
    }
}

TEST_F(InsertRecordsTest, AMissingDateStoresNone)
{
    EXPECT_TRUE(InsertRecords(m_db, "probe", {}, {{"", ""}, {"  ", ""}}, {{"d", ColumnType::DateTime}}));
    EXPECT_EQ(probeRows(), 2);
    EXPECT_EQ(Statement::scalar(m_db, "SELECT COUNT(*) FROM probe WHERE d IS NULL").toInt(), 2);
}

TEST_F(InsertRecordsTest, InsideATransactionAFailureLeavesTheTransactionUsable)
{
    Transaction transaction(m_db);
    EXPECT_TRUE(InsertRecords(m_db, "probe", {}, {{"kept", ""}}, {{"t", ColumnType::Text}}));
    // The failing call undoes only its own rows, and the outer transaction stays open, so 'kept'
    // is still committed.
    EXPECT_THROW(InsertRecords(m_db, "probe", {}, {{"2010-01-01", ""}, {"kaputt", ""}}, {{"d", ColumnType::DateTime}}),
        AppError);
    transaction.commit();
    EXPECT_EQ(probeRows(), 1);
    EXPECT_EQ(stored("t"), QStringLiteral("kept"));
}

TEST_F(InsertRecordsTest, DatabaseErrorStoresNothingOfTheCall)
{
    // The trigger aborts the second insert after the first has succeeded.
    Statement::run(m_db,
        "CREATE TRIGGER refuse BEFORE INSERT ON probe WHEN NEW.t = 'bad' "
        "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END");
    EXPECT_THROW(
        InsertRecords(m_db, "probe", {}, {{"good", ""}, {"bad", ""}}, {{"t", ColumnType::Text}}), DatabaseError);
    EXPECT_EQ(probeRows(), 0);
}

TEST_F(InsertRecordsTest, ReportsWhetherTheLastRowWasStored)
{
    Statement::run(m_db,
        "CREATE TRIGGER skip BEFORE INSERT ON probe WHEN NEW.t = 'skip' "
        "BEGIN SELECT RAISE(IGNORE); END");
    // RAISE(IGNORE) skips a row without an error, and the result reflects only the last row: false
    // when that row was skipped.
    EXPECT_FALSE(InsertRecords(m_db, "probe", {}, {{"a", ""}, {"skip", ""}}, {{"t", ColumnType::Text}}));
    EXPECT_TRUE(InsertRecords(m_db, "probe", {}, {{"skip", ""}, {"b", ""}}, {{"t", ColumnType::Text}}));
    EXPECT_EQ(probeRows(), 2);
}

TEST_F(InsertRecordsTest, TypeOutsideTheEnumerationLeavesTheValueEmptyAndStoresTheRow)
{
    m_prompts.expectMessage("Parameterobjekt kann nicht zugewiesen werden, da keine Felddefinition vorhanden ist!");
    // The callback hands the fault text to the scripted prompter, which expects exactly this
    // message.
    const auto shown = [](const QString &fault) { prompter().showMessage(fault, {}, Prompter::Kind::Error); };
    EXPECT_TRUE(InsertRecords(
        m_db, "probe", {}, {{"x", "y", ""}}, {{"t", ColumnType::Text}, {"x", static_cast<ColumnType>(9)}}, shown));
    EXPECT_EQ(stored("t"), QStringLiteral("x"));
    EXPECT_TRUE(stored("x").isNull());
}

TEST_F(InsertRecordsTest, ManyRowsGoThroughInOneCall)
{
    QList<QStringList> rows;
    for (int i = 0; i < 5000; ++i)
        rows.append({QString::number(i), ""});
    EXPECT_TRUE(InsertRecords(m_db, "probe", {}, rows, {{"n", ColumnType::WholeNumber}}));
    EXPECT_EQ(probeRows(), 5000);
    // 0 + 1 + … + 4999 = 12497500, so the sum confirms every row's number.
    EXPECT_EQ(Statement::scalar(m_db, "SELECT SUM(n) FROM probe").toLongLong(), 4999LL * 5000 / 2);
}
