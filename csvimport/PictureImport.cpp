/*
 * Stores one picture per call in the picture folder under the given name. Web addresses are
 * downloaded through HttpClient with a size limit and a check for cancellation; local paths are
 * resolved against the base folder. Both kinds end in JpegScaler at Height. Errors are returned as
 * false with an optional reason instead of being thrown. removeLeftovers clears temporary
 * downloads and numbered pictures at or above the first free id. The cancel flag is shared with
 * the caller and may be null.
 */
#include "csvimport/PictureImport.h"

#include "core/AppError.h"
#include "exchange/HttpClient.h"
#include "exchange/PictureDownloadPool.h"
#include "store/JpegScaler.h"
#include "store/PictureDecoder.h"
#include "store/PictureError.h"
#include "store/PictureNames.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

const QString DownloadSuffix = QStringLiteral(".download");

// Lets every caller pass a null reason.
bool failed(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

} // namespace

PictureImport::PictureImport(QString pictureFolder, QString baseFolder, const std::atomic<bool> *cancelled)
    : m_pictureFolder(std::move(pictureFolder)), m_baseFolder(std::move(baseFolder)), m_cancelled(cancelled),
      m_connectMs(PictureDownloadPool::DefaultConnectTimeoutMs), m_stallMs(PictureDownloadPool::DefaultStallTimeoutMs)
{
}

PictureImport::Source PictureImport::kindOf(const QString &source)
{
    // A blank source is None, and ImportPicture then returns false without setting any reason.
    if (source.trimmed().isEmpty())
        return Source::None;
    for (const char *scheme : {"http://", "https://", "ftp://"}) {
        if (source.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return Source::Address;
    }
    return Source::LocalFile;
}

void PictureImport::removeLeftovers(const QString &pictureFolder, int firstFreeId)
{
    const QDir folder(pictureFolder);
    for (const QString &name : folder.entryList({QStringLiteral("save_*")}, QDir::Files)) {
        const std::optional<int> number = PictureNames::csvPictureNumber(name);
        // A temporary download goes whatever its number. Any other save_* file goes only when its
        // number is at or above firstFreeId; one without a number stays.
        if (name.endsWith(DownloadSuffix) || (number && *number >= firstFreeId))
            QFile::remove(folder.filePath(name));
    }
}

void PictureImport::setTimeouts(int connectMs, int stallMs)
{
    m_connectMs = connectMs;
    m_stallMs = stallMs;
}

bool PictureImport::ImportPicture(const QString &source, const QString &name, QString *reason) const
{
    const QString target = QDir(m_pictureFolder).filePath(name);
    switch (kindOf(source)) {
    case Source::None:
        return false;
    case Source::Address:
        // Only addresses are trimmed; a local source is resolved exactly as written.
        return download(source.trimmed(), target, reason);
    case Source::LocalFile:
        return scale(localPath(source), target, reason);
    }
    return false;
}

QString PictureImport::localPath(const QString &source) const
{
    if (source.startsWith(QLatin1String("file://"), Qt::CaseInsensitive))
        return QUrl(source).toLocalFile();
    return QDir(m_baseFolder).absoluteFilePath(source);
}

bool PictureImport::scale(const QString &source, const QString &target, QString *reason) const
{
    try {
        JpegScaler::ScaleJpegToHeight(source, target, Height);
        return true;
    } catch (const PictureError &error) {
        return failed(reason, error.reason());
    } catch (const AppError &error) {
        return failed(reason, error.text());
    } catch (const std::exception &error) {
        return failed(reason, QString::fromLocal8Bit(error.what()));
    }
}

bool PictureImport::download(const QString &url, const QString &target, QString *reason) const
{
    // The reply is kept in memory up to its limit and only a picture reaches
    // the disk, under a temporary name that the scaled copy replaces.
    const QString partPath = target + DownloadSuffix;
    try {
        HttpClient client(HttpClient::Kind::ExchangeWindow);
        client.setAllowedProtocols("http,https,ftp");
        client.setFollowRedirects(true);
        client.setConnectTimeout(m_connectMs);
        client.setStallTimeout(m_stallMs);
        // Throwing from the hook aborts the transfer, and the catch blocks below turn the
        // exception into a reason. A size the server announces in advance stops the download
        // before the data arrives. Cancellation is noticed only while progress is reported.
        client.setProgressHook([this](qint64 received, qint64 expected) {
            if (received > MaxDownloadBytes || expected > MaxDownloadBytes)
                throw AppError(QStringLiteral("Das Bild ist größer als 20 MB."));
            if (m_cancelled && m_cancelled->load())
                throw AppError(QStringLiteral("Abgebrochen"));
        });
        const QByteArray bytes = client.get(url);
        // The complete reply is checked once more against the limit.
        if (bytes.size() > MaxDownloadBytes)
            return failed(reason, QStringLiteral("Das Bild ist größer als 20 MB."));
        // Only the first 16 bytes are examined to recognise a picture format.
        if (PictureDecoder::formatOf(bytes.left(16)) == PictureDecoder::Format::Unknown)
            return failed(reason, QStringLiteral("Der Server hat kein Bild geliefert."));
        QFile part(partPath);
        // A partial temporary file is removed before reporting, so no temporary file is left
        // behind.
        if (!part.open(QIODevice::WriteOnly) || part.write(bytes) != bytes.size() || !part.flush()) {
            part.remove();
            return failed(reason, QStringLiteral("Das Bild kann nicht zwischengespeichert werden."));
        }
        part.close();
        const bool scaled = scale(partPath, target, reason);
        // The temporary file goes whether scaling succeeded or not; only the scaled copy remains.
        QFile::remove(partPath);
        return scaled;
    } catch (const AppError &error) {
        QFile::remove(partPath);
        return failed(reason, error.text());
    } catch (const std::exception &error) {
        QFile::remove(partPath);
        return failed(reason, QString::fromLocal8Bit(error.what()));
    }
}
