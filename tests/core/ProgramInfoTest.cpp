/*
 * Checks three ProgramInfo helpers. The version must have the digits-dot-digits form.
 * withTrailingSeparator must leave exactly one slash on the end. resolveProgramDir must take the
 * executable's directory when it is writable, and otherwise create and take the fallback.
 */
#include "core/ProgramInfo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProgramInfo, VersionIsMajorDotMinorAsTheUpdateServerComparesIt)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]+$")).match(ProgramInfo::version()).hasMatch())
        << ProgramInfo::version().toStdString();
}

TEST(ProgramInfo, ProgramDirEndsWithExactlyOneSeparator)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"/opt/veltrano", "/opt/veltrano/"},
        {"/opt/veltrano/", "/opt/veltrano/"},
        {"/opt/veltrano//", "/opt/veltrano/"},
        {"/", "/"},
        {"/a/very/long/path/with/many/levels/of/folders/below/the/root/of/the/disk",
            "/a/very/long/path/with/many/levels/of/folders/below/the/root/of/the/disk/"},
    };
    // Repeated trailing slashes collapse to one, and the root "/" stays "/" rather than becoming
    // empty or "//".
    for (const auto &c : cases)
        EXPECT_EQ(ProgramInfo::withTrailingSeparator(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(ProgramInfo, WritableExecutableDirectoryIsTheProgramDir)
{
    QTemporaryDir dir;
    // The fallback does not exist, so a match shows the writable directory was taken without the
    // fallback being consulted.
    EXPECT_EQ(
        ProgramInfo::resolveProgramDir(dir.path(), QStringLiteral("/nonexistent")), dir.path() + QLatin1Char('/'));
}

TEST(ProgramInfo, ReadOnlyExecutableDirectoryFallsBackToUserData)
{
    QTemporaryDir dir;
    const QString readOnly = dir.filePath(QStringLiteral("installed"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    // The owner may read and enter the folder but not write to it.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString fallback = dir.filePath(QStringLiteral("data/veltrano"));
    // A process running as root can write whatever the mode bits say, so the expected result
    // follows what the file system actually reports.
    const bool rootIgnoresModes = QFileInfo(readOnly).isWritable();
    const QString resolved = ProgramInfo::resolveProgramDir(readOnly, fallback);
    if (rootIgnoresModes) {
        EXPECT_EQ(resolved, readOnly + QLatin1Char('/'));
    } else {
        EXPECT_EQ(resolved, fallback + QLatin1Char('/'));
        // resolveProgramDir created the fallback, including its missing parent folder "data".
        EXPECT_TRUE(QFileInfo(fallback).isDir());
    }
    // Gives write permission back before the temporary directory is cleaned up.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
