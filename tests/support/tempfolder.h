#pragma once

#include "qtprint.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

// What a test left read-only below the folder opened again for its owner:
// every folder gets its owner's read, write and search permission, so that
// a plain user can remove the folder as well. A link is never followed; an
// entry of another user stays as it is.
inline void OpenVoorVerwijderen(const std::filesystem::path &map)
{
    namespace fs = std::filesystem;
    std::error_code fout;
    if (!fs::is_directory(fs::symlink_status(map, fout)))
        return;
    fs::permissions(map, fs::perms::owner_all, fs::perm_options::add, fout);
    for (const fs::directory_entry &e : fs::directory_iterator(map, fout))
        OpenVoorVerwijderen(e.path());
}

// The folder and all below it removed, also what a test left read-only.
inline void VerwijderMap(const std::filesystem::path &map)
{
    OpenVoorVerwijderen(map);
    std::filesystem::remove_all(map);
}

// A fresh folder for one test, made the current folder (the program folder)
// while the test runs and removed afterwards, also where the test left it
// read-only. Made below the temporary folder, or after the template of a
// QTemporaryDir.
class TempProgramFolder
{
public:
    explicit TempProgramFolder(const QString &sjabloon = {})
        : m_dir(sjabloon.isEmpty() ? QTemporaryDir() : QTemporaryDir(sjabloon)), m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
    }
    ~TempProgramFolder()
    {
        QDir::setCurrent(m_previous);
        if (m_dir.isValid())
            OpenVoorVerwijderen(QFile::encodeName(m_dir.path()).toStdString());
    }

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
