/*
 * Answers the program's prompts from a queue of expectations that the expect methods fill in
 * order. Each prompt is recorded first and then compared with the front of the queue by type and
 * text. On a match, that expectation is removed and its answer is returned. A mismatch or an empty
 * queue adds a test failure and gives the negative answer, and the queue is left as it was. The
 * constructor installs the object as the prompter, and the destructor removes it and reports any
 * expectations still left.
 */
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {
const char *typeName(ScriptedPrompter::Type type)
{
    switch (type) {
    case ScriptedPrompter::Type::Message:
        return "message";
    case ScriptedPrompter::Type::Error:
        return "error box";
    case ScriptedPrompter::Type::Question:
        return "question";
    case ScriptedPrompter::Type::Input:
        return "input box";
    case ScriptedPrompter::Type::OpenFile:
        return "file dialog";
    case ScriptedPrompter::Type::SaveFile:
        return "save dialog";
    case ScriptedPrompter::Type::OpenExternally:
        return "open externally";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

} // namespace

bool ScriptedPrompter::matches(const QString &pattern, const QString &text)
{
    // "abc*" matches "abcdef" and "abc"; a bare "*" matches any text, which the file dialog
    // expectations rely on.
    if (pattern.endsWith(QLatin1Char('*')))
        return text.startsWith(pattern.chopped(1));
    return pattern == text;
}

ScriptedPrompter::ScriptedPrompter()
{
    setPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    setPrompter(nullptr);
    // Expectations still queued at destruction fail the test, unless verify has already run.
    if (!m_verified)
        verify();
}

ScriptedPrompter &ScriptedPrompter::expectMessage(const QString &text)
{
    m_expected.append({Type::Message, text, false, std::nullopt});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectError(const QString &text)
{
    m_expected.append({Type::Error, text, false, std::nullopt});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectQuestion(const QString &text, bool answer)
{
    m_expected.append({Type::Question, text, answer, std::nullopt});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectInput(const QString &label, std::optional<QString> answer)
{
    m_expected.append({Type::Input, label, false, std::move(answer)});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectOpenFile(const QString &answer)
{
    m_expected.append({Type::OpenFile, QStringLiteral("*"), false, answer});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectSaveFile(const QString &answer)
{
    m_expected.append({Type::SaveFile, QStringLiteral("*"), false, answer});
    return *this;
}

ScriptedPrompter &ScriptedPrompter::expectOpenExternally(const QString &url)
{
    m_expected.append({Type::OpenExternally, url, false, std::nullopt});
    return *this;
}

void ScriptedPrompter::verify()
{
    m_verified = true;
    for (const Expectation &e : m_expected)
        ADD_FAILURE() << "expected " << typeName(e.type) << " did not come: " << e.text.toStdString();
    // Cleared, so a second verify, or the destructor after one, reports nothing again.
    m_expected.clear();
}

std::optional<ScriptedPrompter::Expectation> ScriptedPrompter::take(
    Type type, const QString &title, const QString &text)
{
    // Recorded before any check, so prompts() also lists unexpected and mismatched prompts.
    m_prompts.append({type, title, text});
    if (m_expected.isEmpty()) {
        ADD_FAILURE() << "unexpected " << typeName(type) << ": " << text.toStdString();
        return std::nullopt;
    }
    const Expectation next = m_expected.front();
    // On a mismatch the expectation stays at the front, so the next prompt is compared with it
    // again.
    if (next.type != type || !matches(next.text, text)) {
        ADD_FAILURE() << "expected " << typeName(next.type) << " \"" << next.text.toStdString() << "\" but got "
                      << typeName(type) << " \"" << text.toStdString() << "\"";
        return std::nullopt;
    }
    m_expected.removeFirst();
    return next;
}

void ScriptedPrompter::showMessage(const QString &text, const QString &title, Kind)
{
    take(Type::Message, title, text);
}

void ScriptedPrompter::showError(const QString &text)
{
    take(Type::Error, QString(), text);
}

bool ScriptedPrompter::askYesNo(const QString &text, const QString &title)
{
    const auto e = take(Type::Question, title, text);
    // A failed match answers no.
    return e && e->yes;
}

std::optional<QString> ScriptedPrompter::askText(const QString &title, const QString &label, const QString &, bool)
{
    const auto e = take(Type::Input, title, label);
    // A failed match gives no text, just as a cancelled box does.
    return e ? e->answer : std::nullopt;
}

QString ScriptedPrompter::chooseOpenFile(const QString &title, const QString &startDir, const QString &)
{
    // Stored before matching, so even an unexpected dialog leaves its folder behind.
    m_lastStartDir = startDir;
    // The title is passed as the text and matched against the "*" pattern stored by
    // expectOpenFile. A match without an answer yields an empty path.
    const auto e = take(Type::OpenFile, title, title);
    return e && e->answer ? *e->answer : QString();
}

QString ScriptedPrompter::chooseSaveFile(const QString &title, const QString &, const QString &)
{
    const auto e = take(Type::SaveFile, title, title);
    return e && e->answer ? *e->answer : QString();
}

bool ScriptedPrompter::openExternally(const QUrl &url)
{
    // True only when the URL was expected, matched by the same rule as the other prompts.
    return take(Type::OpenExternally, QString(), url.toString()).has_value();
}
