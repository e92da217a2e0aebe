// The zip restore on any archive: it restores a company whose database
// opens whole, or refuses and leaves the company as it was; no file is
// ever written outside the company folder.
#include "FuzzInput.h"

#include "company/files/DataDirectory.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "utilities/backup/BackupHooks.h"
#include "utilities/backup/BackupZip.h"
#include "utilities/backup/CompanySnapshot.h"
#include "utilities/backup/RestoreSwap.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

using fuzzinput::check;

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under `root`, relative to it, but the engine's lock files,
// which opening a database leaves.
QStringList filesUnder(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QDir(root).relativeFilePath(it.next());
        if (!backup::estFichierVerrou(file))
            found << file;
    }
    found.sort();
    return found;
}

// A data directory holding the company Soc1 (its database and settings)
// and, beside it, the folder the archives come from.
struct Company {
    Company()
    {
        data = dir.filePath(QStringLiteral("Donnees")) + QLatin1Char('/');
        folder = data + QStringLiteral("Soc1/");
        QDir().mkpath(folder);
        QDir().mkpath(dir.filePath(QStringLiteral("Archives")));
        company::useDataDirectory(data);
        setSharedSettingsPath(data + QStringLiteral("Pradel.ini"));
        auto db = dao::CreateDatabase(folder + QStringLiteral("Pradel.mdb"));
        db->Execute(QStringLiteral("CREATE TABLE Client (Code TEXT(10))"));
        db->Execute(QStringLiteral("INSERT INTO Client (Code) VALUES ('CL1')"));
        db->Close();
        database = contentOf(folder + QStringLiteral("Pradel.mdb"));
        backup::backupHooks() = backup::BackupHooks{};
        modal::Seam<messages::MessageRequest>::pushResponder([](const messages::MessageRequest&) { return 1; });
    }
    // Back as it was before a restore changed it.
    void reset()
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("Pradel.mdb"));
        if (!f.open(QIODevice::WriteOnly) || f.write(database) != database.size())
            std::abort();
    }

    QTemporaryDir dir;
    QString data;
    QString folder;
    QByteArray database;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Company company;
    const QString archive = company.dir.filePath(QStringLiteral("Archives/Soc1.zip"));
    {
        QFile f(archive);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QStringList before = filesUnder(company.dir.path());
    const int result = backup::GetZip(archive, company.folder);
    if (result == 0) {
        check(backup::baseInvalide(company.folder, backup::basesParmi(filesUnder(company.folder))).isEmpty());
    } else {
        check(filesUnder(company.dir.path()) == before);
        check(contentOf(company.folder + QStringLiteral("Pradel.mdb")) == company.database);
    }
    // Whatever the archive held, it went into the company folder only.
    for (const QString& file : filesUnder(company.dir.path()))
        check(before.contains(file) || file.startsWith(QStringLiteral("Donnees/Soc1/")));
    company.reset();
    return 0;
}
