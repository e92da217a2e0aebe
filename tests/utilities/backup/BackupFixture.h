#pragma once

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"
#include "platform/files/Paths.h"
#include "utilities/backup/BackupHooks.h"
#include "utilities/backup/BackupTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>

// Records every message and answers from a queue of button numbers (1
// once the queue is empty).
class Answers {
public:
    // Answers are used up in order: with {2}, the first message gets 2 and the following ones 1.
    explicit Answers(std::deque<int> answers = {})
        : answers_(std::move(answers)),
          scope_([this](const messages::MessageRequest& r) {
              texts << r.text();
              titles << r.title;
              if (answers_.empty())
                  return 1;
              const int a = answers_.front();
              answers_.pop_front();
              return a;
          })
    {
    }
    QStringList texts;
    QStringList titles;

private:
    std::deque<int> answers_;
    // Declared last, so it is built after the lists and the queue its function uses, and destroyed
    // before them.
    modal::ScopedResponder<messages::MessageRequest> scope_;
};

// A failed ASSERT leaves only this function; the calling test goes on, marked as failed.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, so a test that must tell the two apart has to check
// that it exists.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same size and seed give the same bytes, and being random they hardly compress.
inline QByteArray noise(int size, quint32 seed = 1)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator g(seed);
    for (char& c : bytes)
        c = static_cast<char>(g.bounded(256));
    return bytes;
}

// A data directory with the open company Soc1: its database holding the
// backup table, its settings and two more files. Closing and reopening go
// through counters.
class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The closing slash matters, as names are appended directly to this path.
        data = dir.filePath(QStringLiteral("Donnees")) + QLatin1Char('/');
        QDir().mkpath(data + QStringLiteral("Soc1"));
        company::useDataDirectory(data);
        setSharedSettingsPath(data + QStringLiteral("Pradel.ini"));
        setCurrentFolderName(QStringLiteral("Soc1"));
        societe = company::companyFolderPath(QStringLiteral("Soc1"));
        setCompanySettingsPath(societe + QStringLiteral("Ste.ini"));
        {
            // The block releases the database before open() takes the same file below.
            auto db = dao::CreateDatabase(societe + QStringLiteral("Pradel.mdb"));
            backup::CreeTableSauvegarde(*db);
            db->Close();
        }
        {
            auto layouts = dao::CreateDatabase(societe + QStringLiteral("PrmEdt.mdb"));
            layouts->Execute(QStringLiteral("CREATE TABLE Modele (Nom TEXT(50))"));
            for (int i = 0; i < 200; ++i)
                layouts->Execute(QStringLiteral("INSERT INTO Modele (Nom) VALUES ('Modèle %1')").arg(i));
            layouts->Close();
        }
        writeFile(societe + QStringLiteral("Ste.ini"), "[Sauvegarde]\r\n");
        open();
        backup::BackupHooks& h = backup::backupHooks();
        // h refers to the global hooks, so the copy must be taken before the assignments that
        // follow. The new functions hold this and must not outlive the fixture, which is why
        // TearDown restores the copy.
        saved = h;
        h.fermeSociete = [this](bool) {
            ++closings;
            close();
        };
        h.ouvreSociete = [this](bool) {
            ++openings;
            open();
        };
        // Read at each call, so a test may set folderAnswer after SetUp; until then the answer is
        // empty.
        h.saisieDossier = [this]() -> std::optional<QString> { return folderAnswer; };
    }
    void TearDown() override
    {
        backup::backupHooks() = saved;
        close();
        files::clearDriveFolders();
        setCompanySettingsPath(QString());
        setSharedSettingsPath(QString());
        setCurrentFolderName(QString());
    }

    void open()
    {
        base = OuvreBase({societe + QStringLiteral("Pradel.mdb")});
        setCompanyDatabase(base);
    }
    void close()
    {
        // Lets TearDown run after a test or a hook has already closed the company.
        if (!base)
            return;
        setCompanyDatabase(nullptr);
        FermeBase(base);
        base.reset();
    }
    bool companyOpen() const { return base != nullptr; }

    QStringList companyFiles() const
    {
        return QDir(societe).entryList(QDir::Files, QDir::Name);
    }

    // The rows of `table`, read from a copy of `database` so that nothing
    // is left beside it.
    static QStringList rows(const QString& database, const QString& table)
    {
        QTemporaryDir scratch;
        const QString copy = scratch.filePath(QStringLiteral("lu.mdb"));
        // A database that cannot be copied gives this one row, so it is not mistaken for an empty
        // table. Otherwise only the first column of each row is returned.
        if (!QFile::copy(database, copy))
            return {QStringLiteral("(absent)")};
        QStringList found;
        auto db = dao::OpenDatabase(copy);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM ") + table, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            found << rs->Fields(0).Value().toString();
        rs->Close();
        db->Close();
        return found;
    }

    // Returns 0 for an archive that unzip reads through without error, and -1 when unzip cannot be
    // started or does not finish in time.
    static int unzipTest(const QString& archive)
    {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-tqq"), archive});
        return p.waitForFinished() ? p.exitCode() : -1;
    }

    QTemporaryDir dir;
    QString data;
    QString societe;
    std::shared_ptr<dao::Database> base;
    backup::BackupHooks saved;
    int closings = 0;
    int openings = 0;
    std::optional<QString> folderAnswer;
};
