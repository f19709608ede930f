/*
 * Asks the update server whether a newer version exists and, when it names a file, downloads that
 * file and its detached signature into the update folder. run sends the version check, and any
 * reply other than "0" is taken as a file name and handed to download. download checks the name,
 * writes to a hidden temporary file, verifies it through signatureVerifies and renames it onto its
 * final name. Every failure after the download started deletes the temporary file.
 */
#include "exchange/SoftwareUpdate.h"

#include "core/AppError.h"
#include "core/ProgramInfo.h"
#include "exchange/HttpClient.h"
#include "exchange/HttpError.h"
#include "exchange/UpdateSignature.h"
#include "exchange/UrlEncode.h"
#include "store/Cp1252.h"
#include "store/PictureNames.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    // An unreadable file yields empty content, which then goes to the signature check as it is.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces target in one step, so an earlier copy stays until the new one is complete.
bool moveIntoPlace(const QString &from, const QString &target)
{
    // std::rename replaces an existing target; both names lie in the update folder.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(target).constData()) == 0;
}

} // namespace

SoftwareUpdate::SoftwareUpdate(HttpClient &client, const QString &programDir, const QString &houseName,
                               const QByteArray &publicKey)
    : m_client(client), m_programDir(programDir), m_houseName(houseName), m_publicKey(publicKey)
{
}

QString SoftwareUpdate::updateFolder() const
{
    // Relies on programDir ending with "/".
    return m_programDir + QStringLiteral("update");
}

void SoftwareUpdate::ensureUpdateFolder() const
{
    const QString folder = updateFolder();
    // The isDir check also refuses a path that is not a folder.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        throw AppError(folder);
}

QString SoftwareUpdate::versionCheckUrl(const QString &houseName)
{
    return ProgramInfo::updateServerUrl() + QStringLiteral("/veltrano/version_check.php?soft=") + UrlEncode(houseName)
        + QStringLiteral("&version=") + ProgramInfo::version();
}

QString SoftwareUpdate::updateFileUrl(const QString &fileName) const
{
    return ProgramInfo::updateServerUrl() + QStringLiteral("/veltrano/") + UrlEncode(m_houseName) + QLatin1Char('/')
        + UrlEncode(fileName);
}

SoftwareUpdate::Result SoftwareUpdate::run(const WorkProgress &progress)
{
    // The check cannot be stopped half way: the answer is not asked for.
    const auto reach = [&progress](int percent) {
        if (progress)
            progress(percent, 100, QString());
    };
    reach(0);
    QString reply;
    try {
        // The reply is decoded from Windows-1252 and trimmed, so a trailing line break does not
        // spoil the comparison with "0".
        reply = Cp1252::decode(m_client.get(versionCheckUrl(m_houseName))).trimmed();
    } catch (const HttpError &error) {
        reach(10);
        return {Outcome::ConnectionFailed, {}, error.text()};
    }
    reach(30);
    if (reply == QLatin1String("0")) {
        reach(100);
        return {Outcome::Current, {}, {}};
    }
    // Any other reply, an empty one included, is treated as the name of the update file.
    const Result result = download(reply);
    reach(result.outcome == Outcome::Ready ? 75 : 10);
    return result;
}

SoftwareUpdate::Result SoftwareUpdate::download(const QString &fileName)
{
    if (!PictureNames::isSafeServerName(fileName))
        return {Outcome::BadFileName, {}, fileName};
    // A folder that cannot be made is reported as ConnectionFailed, with the folder's path as
    // detail.
    if (!QDir().mkpath(updateFolder()))
        return {Outcome::ConnectionFailed, {}, updateFolder()};
    const QString target = updateFolder() + QLatin1Char('/') + fileName;
    // The received copy gets a leading dot and an ".unverified" suffix in the same folder, so the
    // final name never holds unverified data; for "setup.exe" it is ".setup.exe.unverified".
    const QString received = updateFolder() + QStringLiteral("/.") + fileName + QStringLiteral(".unverified");
    const QString url = updateFileUrl(fileName);
    try {
        m_client.download(url, received);
    } catch (const HttpError &error) {
        QFile::remove(received);
        return {Outcome::ConnectionFailed, {}, error.text()};
    }
    if (!signatureVerifies(url, received)) {
        QFile::remove(received);
        return {Outcome::Unverified, {}, {}};
    }
    if (!moveIntoPlace(received, target)) {
        QFile::remove(received);
        return {Outcome::ConnectionFailed, {}, target};
    }
    return {Outcome::Ready, target, {}};
}

bool SoftwareUpdate::signatureVerifies(const QString &fileUrl, const QString &filePath)
{
    QByteArray signature;
    try {
        // A missing or unreachable signature counts as not verifying.
        signature = m_client.get(fileUrl + QStringLiteral(".sig"));
    } catch (const HttpError &) {
        return false;
    }
    return UpdateSignature::verify(readWhole(filePath), signature, m_publicKey);
}
