#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Points the temporary folder the program writes in (TMPDIR) at a folder of
// the test for as long as this lives, so that what a run leaves there can be
// counted; the former setting comes back even when the test stops early.
class TemporaryFolderAt {
public:
    explicit TemporaryFolderAt(const QString& folder)
        : folder_(folder), hadOne_(qEnvironmentVariableIsSet("TMPDIR")), previous_(qgetenv("TMPDIR"))
    {
        QDir().mkpath(folder_);
        qputenv("TMPDIR", QFile::encodeName(folder_));
    }
    ~TemporaryFolderAt()
    {
        if (hadOne_)
            qputenv("TMPDIR", previous_);
        else
            qunsetenv("TMPDIR");
    }
    TemporaryFolderAt(const TemporaryFolderAt&) = delete;
    TemporaryFolderAt& operator=(const TemporaryFolderAt&) = delete;

    QString path() const { return folder_; }
    // The files left there, those matching `patterns` when given.
    QStringList files(const QStringList& patterns = {}) const { return QDir(folder_).entryList(patterns, QDir::Files); }

private:
    QString folder_;
    bool hadOne_;
    QByteArray previous_;
};
