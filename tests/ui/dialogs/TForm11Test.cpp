/*
 * Tests the transfer options dialog: a checkbox for loading auction data and a day count in Edit1,
 * saved through OptionFile in loginContext().ProgramDir. Each test sets up a TempProgramDir, then
 * a ScriptedPrompter, then the dialog. The day count is checked when the field loses focus and
 * again by Button1Click, and every message has to match what the prompter expects.
 */
#include "ui/dialogs/TForm11.h"
#include "core/LoginContext.h"
#include "store/OptionFile.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramDir.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QString NotANumber = QStringLiteral("Datenfehler: Die Eingabe ist keine Zahl bzw. enthält Sonderzeichen!");
const QString TooMany = QStringLiteral("Es sind maximal 60 Tage erlaubt!");

// Clears the field by selecting all and pressing Backspace, types the text unless it is empty,
// then presses Tab so the field loses focus and its check runs.
void typeAndLeave(TForm11 &dialog, const QString &text)
{
    dialog.Edit1->setFocus();
    dialog.Edit1->selectAll();
    QTest::keyClick(dialog.Edit1, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::keyClicks(dialog.Edit1, text);
    QTest::keyClick(dialog.Edit1, Qt::Key_Tab);
}
} // namespace

TEST(TForm11, WithoutOptionFileShowsDefaultsAndSavesThem)
{
    TempProgramDir dir;
    ScriptedPrompter prompts;
    TForm11 dialog;
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
    EXPECT_TRUE(dialog.Edit1->isEnabled());
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("60"));
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const OptionFile options{loginContext().ProgramDir};
    // load() gives 1 for a checked box; the unchecked case below reads 0.
    EXPECT_EQ(options.load(), 1);
    EXPECT_EQ(options.loadDaysText(), QStringLiteral("60"));
}

TEST(TForm11, DayCountIsCheckedWhenTheFieldIsLeft)
{
    // Each case holds the typed text, which message is expected ("max" for TooMany, "nan" for
    // NotANumber), and what the field shows afterwards. "61" is reset to 60, while "0" and "-5"
    // stay unchanged, since only the upper bound is enforced.
    const struct {
        const char *typed;
        const char *message; // nullptr: accepted
        const char *shown;
    } cases[] = {
        {"61", "max", "60"}, {"", "nan", "60"}, {"1a", "nan", "60"},
        {"30", nullptr, "30"}, {"0", nullptr, "0"}, {"-5", nullptr, "-5"}, {"60", nullptr, "60"},
    };
    for (const auto &c : cases) {
        TempProgramDir dir;
        ScriptedPrompter prompts;
        TForm11 dialog;
        dialog.show();
        // Waits until the window is active so that focus changes from the key clicks reach the
        // field.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        if (c.message)
            prompts.expectMessage(QLatin1String(c.message) == QLatin1String("max") ? TooMany : NotANumber);
        // Typing alone never corrects the field: only leaving it does.
        dialog.Edit1->setFocus();
        dialog.Edit1->selectAll();
        QTest::keyClick(dialog.Edit1, Qt::Key_Backspace);
        EXPECT_EQ(dialog.Edit1->text(), QString());
        typeAndLeave(dialog, QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.Edit1->text(), QString::fromLatin1(c.shown)) << c.typed;
        prompts.verify();
    }
}

TEST(TForm11, SavingAWrongDayCountCorrectsItFirst)
{
    TempProgramDir dir;
    ScriptedPrompter prompts;
    TForm11 dialog;
    dialog.Edit1->setText(QStringLiteral("99"));
    prompts.expectMessage(TooMany);
    // The first click only corrects 99 to 60 and writes no file; the second click then saves the
    // corrected value.
    dialog.Button1Click();
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("60"));
    EXPECT_FALSE(QFile::exists(OptionFile(loginContext().ProgramDir).path()));
    dialog.Button1Click();
    EXPECT_EQ(OptionFile(loginContext().ProgramDir).loadDaysText(), QStringLiteral("60"));
}

TEST(TForm11, UncheckedAuctionDataDisablesTheDayCountButKeepsIt)
{
    TempProgramDir dir;
    ScriptedPrompter prompts;
    OptionFile(loginContext().ProgramDir).save(true, QStringLiteral("14"));
    TForm11 dialog;
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("14"));
    // Unchecking disables the field but keeps its value, so 14 is saved next to load 0.
    dialog.CheckBox1->click();
    EXPECT_FALSE(dialog.Edit1->isEnabled());
    dialog.Button1Click();
    const OptionFile options{loginContext().ProgramDir};
    EXPECT_EQ(options.load(), 0);
    EXPECT_EQ(options.loadDaysText(), QStringLiteral("14"));
}

TEST(TForm11, LoadOfTwoOpensUnchecked)
{
    TempProgramDir dir;
    ScriptedPrompter prompts;
    // load=2 opens unchecked; the non-numeric day count is shown as it stands, and no message is
    // expected.
    dir.writeFile(QStringLiteral("option.ini"), "[uebertragung]\nload=2\nload_days=abc\n");
    TForm11 dialog;
    EXPECT_FALSE(dialog.CheckBox1->isChecked());
    EXPECT_FALSE(dialog.Edit1->isEnabled());
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("abc"));
}
