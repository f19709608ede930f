#pragma once

#include <QString>
#include <atomic>

// Brings one picture of an imported row into the picture folder, 400 pixels high at
// most: a web or FTP address is downloaded, anything else is a local file. A picture
// that cannot be had leaves no file and a reason for the import's findings.
class PictureImport {
public:
    enum class Source { None, Address, LocalFile };

    static constexpr int Height = 400;
    static constexpr qint64 MaxDownloadBytes = 20 * 1024 * 1024;

    // Relative local paths are taken relative to baseFolder (the CSV file's folder).
    // Downloads stop soon after cancelled becomes true.
    PictureImport(QString pictureFolder, QString baseFolder, const std::atomic<bool> *cancelled = nullptr);

    // An address only when it starts with "http://", "https://" or "ftp://", in any case.
    static Source kindOf(const QString &source);
    // Removes what an import that was killed midway left in the picture folder: its
    // temporary downloads, and the pictures of the rows it never stored, which carry ids
    // from firstFreeId on that no row has.
    static void removeLeftovers(const QString &pictureFolder, int firstFreeId);

    void setTimeouts(int connectMs, int stallMs);
    // True when the picture now lies in the picture folder under name; otherwise reason
    // (when given) says why, in German. Never raises.
    bool ImportPicture(const QString &source, const QString &name, QString *reason = nullptr) const;

private:
    bool download(const QString &url, const QString &target, QString *reason) const;
    bool scale(const QString &source, const QString &target, QString *reason) const;
    QString localPath(const QString &source) const;

    QString m_pictureFolder;
    QString m_baseFolder;
    const std::atomic<bool> *m_cancelled;
    int m_connectMs;
    int m_stallMs;
};
