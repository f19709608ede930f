/*
 * Builds and checks the file names of listing pictures. Editor and CSV names are made from a
 * prefix, slot, listing number and account text. Names a server sends are checked so that they
 * stay relative. For TypApiServer houses the folder slash at index 6 is then dropped, giving a
 * flat local name.
 */
#include "store/PictureNames.h"

#include "core/AuctionHouse.h"

#include <QRegularExpression>

namespace PictureNames {

namespace {
// Index of the only slash an API-server name may hold, after six folder characters.
constexpr int FolderSlashPosition = 6; // "abcdef/picture.jpg"

QString fileNameSafe(const QString &text)
{
    QString result = text;
    for (QChar &ch : result) {
        // Path separators, colons and control characters become "_". Dots stay, which is why the
        // caller still replaces "..".
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':') || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    }
    return result;
}
} // namespace

bool isPictureName(const QString &value)
{
    // Only "0" and the length are checked; whether such a file exists is left to PictureFolder.
    return value != QLatin1String("0") && value.size() >= 3;
}

QString editorPictureName(const QString &prefix, int slot, int number, const QString &usern)
{
    QString name = prefix + QString::number(slot) + QLatin1Char('_') + QString::number(number) + QLatin1Char('_')
        + fileNameSafe(usern) + QStringLiteral(".jpg");
    // ".." in an account name must not let the name climb out of the folder.
    name.replace(QLatin1String(".."), QLatin1String("__"));
    return name;
}

QString csvPictureName(int number, int slot)
{
    return QStringLiteral("save_%1_%2.jpg").arg(number).arg(slot);
}

std::optional<int> csvPictureNumber(const QString &name)
{
    // The number is limited to 1 to 9 digits, so toInt cannot overflow; the slot must be 1 to 3.
    static const QRegularExpression pattern(QStringLiteral("^save_([0-9]{1,9})_[1-3]\\.jpg$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

bool isSafeServerName(const QString &name, int allowedSlashPosition)
{
    if (name.isEmpty() || name.contains(QLatin1String("..")) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('~')))
        return false;
    for (int i = 0; i < name.size(); ++i) {
        if (name.at(i).unicode() < 0x20)
            return false;
        // With the default of -1 no index matches, so any slash rejects the name.
        if (name.at(i) == QLatin1Char('/') && i != allowedSlashPosition)
            return false;
    }
    return true;
}

std::optional<QString> downloadedPictureName(const QString &received, int typ)
{
    if (typ == AuctionHouse::TypApiServer) {
        // At least one character must follow index 6: "abcdef/" (size 7) is refused.
        if (!isSafeServerName(received, FolderSlashPosition) || received.size() <= FolderSlashPosition + 1)
            return std::nullopt;
        QString local = received;
        // Example: "abcdef/p.jpg" becomes "abcdefp.jpg".
        local.remove(FolderSlashPosition, 1);
        return local;
    }
    if (!isSafeServerName(received))
        return std::nullopt;
    return received;
}

} // namespace PictureNames
