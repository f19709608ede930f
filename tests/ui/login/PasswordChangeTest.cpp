/*
 * Drives the password-change dialog through a table of scripted answers. For each row it checks
 * which prompts appear, which closing message is shown and whether the stored password changed.
 * Each row gets a fresh program directory, prompter and account store, so no row sees the password
 * a previous row stored. The expected script follows the dialog's order: intro, old password, then
 * the new password and its repetition only when the old one matched.
 */
#include "ui/login/PasswordChange.h"
#include "core/LoginContext.h"
#include "store/Accounts.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempProgramDir.h"

#include <gtest/gtest.h>

namespace {

const QString Intro = QStringLiteral("Hier können Sie Ihr Passwort ändern! Allerdings ist es erforderlich im "
                                     "Auktionshaus ebenfalls das Passwort zu ändern!");
const QString OldLabel = QStringLiteral("Bitte geben Sie ihr altes Passwort ein: ");
const QString NewLabel = QStringLiteral("Bitte geben Sie ihr neues Passwort ein: ");
const QString RepeatLabel = QStringLiteral("Bitte wiederholen Sie das neue Passwort: ");

} // namespace

TEST(PasswordChange, StoresTheNewPasswordOnlyWhenTheOldOneMatchesAndBothNewOnesAgree)
{
    // An empty optional stands for the user cancelling that prompt.
    const std::optional<QString> cancel;
    const struct {
        const char *what;
        std::optional<QString> old, first, second;
        // A lastMessage equal to Intro is the table's marker for "no closing message after the
        // prompts".
        QString lastMessage;
        bool stored;
    } cases[] = {
        {"cancelled at the old one", cancel, cancel, cancel, Intro, false},
        {"wrong old one", QStringLiteral("falsch"), cancel, cancel, QStringLiteral("Das Passwort ist falsch!"), false},
        {"cancelled at the new one", QStringLiteral("alt"), cancel, cancel, Intro, false},
        {"cancelled at the repetition", QStringLiteral("alt"), QStringLiteral("neu"), cancel, Intro, false},
        {"different new ones", QStringLiteral("alt"), QStringLiteral("neu"), QStringLiteral("neu2"),
         QStringLiteral("Die neuen Passwörter waren unterschiedlich!"), false},
        {"changed", QStringLiteral("alt"), QStringLiteral("neu & 'x'"), QStringLiteral("neu & 'x'"),
         QStringLiteral("Das Passwort wurde erfolgreich geändert!"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramDir dir;
        ScriptedPrompter prompts;
        Accounts accounts{loginContext().ProgramDir};
        Accounts::NewUser user;
        user.usern = QStringLiteral("anna");
        user.password = QStringLiteral("alt");
        user.aukid = 11;
        const int id = accounts.addUser(user);
        // ownAccounts().at(0) relies on the freshly added user being the only own account in the
        // new directory.
        const AccountEntry account = accounts.ownAccounts().at(0);

        prompts.expectMessage(Intro).expectInput(OldLabel, c.old);
        // Comparing the optional with "alt" is false for a cancelled answer, so the new-password
        // prompts are scripted only after the correct old password, and the repetition only when a
        // first new one was given.
        if (c.old == QStringLiteral("alt")) {
            prompts.expectInput(NewLabel, c.first);
            if (c.first)
                prompts.expectInput(RepeatLabel, c.second);
        }
        // The Intro marker must not be scripted a second time, so only real closing messages are
        // added here.
        if (c.lastMessage != Intro)
            prompts.expectMessage(c.lastMessage);
        // The return value must be true only in the changed row; every other row must report
        // nothing stored.
        EXPECT_EQ(PasswordChange(accounts).run(account), c.stored);
        prompts.verify();
        // The id must stay the same, so a change updates the existing row instead of adding
        // another.
        EXPECT_EQ(accounts.ownAccounts().at(0).id, id);
        // In the changed row the expected value holds an ampersand and single quotes, so this also
        // checks that the password is stored exactly as typed.
        EXPECT_EQ(accounts.ownAccounts().at(0).password, c.stored ? *c.first : QStringLiteral("alt"));
    }
}
