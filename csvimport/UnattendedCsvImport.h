#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

// The CSV import without a window, for shop systems that export every night: the same
// table, target fields and import as the wizard, for a stored account, holding the
// transfer lock while it writes. Every message becomes one German line.
class UnattendedCsvImport {
public:
    struct Options {
        QString file;
        QString user;
        std::optional<int> house;
        // "Tab" or one character.
        QString separator = QStringLiteral(";");
        QString decimalSeparator = QStringLiteral(",");
        // 1 "Höchstpreis", 2 "Festpreis", 3 "Höchst/Festpreis", 4 "Shop-Artikel"
        int auctionType = 1;
        // FIELD=COLUMN: a target field's name and a header of the file.
        QList<QPair<QString, QString>> assignments;
        // FIELD=VALUE: a fixed value for every row.
        QList<QPair<QString, QString>> values;
        int lockWaitMs = 30 * 60 * 1000;
    };

    using LineSink = std::function<void(const QString &line)>;

    // programDir ends with "/".
    UnattendedCsvImport(QString programDir, LineSink sink);

    // 0 imported; 1 refused or failed (nothing stored); 2 a wrong call or an unknown account.
    int run(const Options &options);

private:
    // The options that need no file or database; an empty text when they are fine.
    static QString wrongOption(const Options &options);

    QString m_programDir;
    LineSink m_sink;
};
