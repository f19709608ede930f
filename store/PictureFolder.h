#pragma once

#include <QString>
#include <QStringList>

// The folder "pictures" in the program directory, where every listing picture lives.
class PictureFolder {
public:
    // Uses the login context's program directory unless another is given.
    explicit PictureFolder(QString programDir = {});

    // ProgramDir + "pictures"
    QString folderPath() const;
    // ProgramDir + "pictures/" + name
    QString filePath(const QString &name) const;
    bool contains(const QString &name) const;
    // Creates the folder when it is missing; raises AppError with the folder's path when it cannot.
    void ensureExists() const;
    // Removes the pictures named by the values that name one; failures are ignored.
    void removeQuietly(const QStringList &values) const;

    // Gives a picture file a second name target (which must not exist), byte for byte: a
    // hard link where the file system has them, so no byte is written and removing the
    // old name later frees nothing; otherwise a copy. False when neither works; then no
    // target file is left. Picture files are only ever replaced, never written in place,
    // so two names of one file never see each other's changes.
    static bool linkOrCopy(const QString &source, const QString &target);

private:
    QString m_programDir;
};
