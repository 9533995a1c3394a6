#pragma once

#include "qtprint.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A fresh folder for one test, made the current folder (the program folder)
// while the test runs and removed afterwards.
class TempProgramFolder
{
public:
    TempProgramFolder() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~TempProgramFolder() { QDir::setCurrent(m_previous); }

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
