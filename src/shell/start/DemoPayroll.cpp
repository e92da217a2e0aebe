/*
 * Builds a small payroll folder on disk, then records where it is in the open company's DefStePaye
 * table. The files come first and the settings last, so a failure on disk leaves the settings
 * already there as they were. The company database has to be open by then.
 */
#include "shell/start/DemoPayroll.h"

#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/runtime/RuntimeError.h"
#include "schema/payroll/PayrollDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QDir>
#include <QFile>

namespace shell {

namespace {

// Empty content gives 0 == 0, so an empty file counts as written.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

bool createDemoPayroll(const QString& dataDirectory)
{
    const QString folder = QDir(dataDirectory).filePath(QStringLiteral("Paye"));
    const QString dossier = folder + QStringLiteral("/SOC01");
    if (!QDir().mkpath(dossier) || !writeFile(folder + QStringLiteral("/PAYE.MDB"), {})
        || !writeFile(dossier + QStringLiteral("/Ste01.dat"), "Société Démonstration\r\n"))
        return false;
    try {
        const QString file = dossier + QStringLiteral("/PAYE01.mdb");
        schema::writeDatabase(schema::payrollDossierDatabase(), file);
        auto db = dao::OpenDatabase(file);
        db->Execute(QStringLiteral("INSERT INTO RubJournal (Code, Libelle) VALUES ('100', 'Heures normales')"));
        db->Execute(QStringLiteral("INSERT INTO RubJournal (Code, Libelle) VALUES ('110', 'Heures d''absence')"));
        db->Execute(QStringLiteral("INSERT INTO RubJournal (Code, Libelle) VALUES ('200', 'Prime de panier')"));
        db->Close();
        // The settings keep 50 characters of the folder.
        if (folder.size() > 50)
            return false;
        // Emptying the table first leaves the demonstration's row as its only one.
        companyDatabase()->Execute(QStringLiteral("DELETE FROM DefStePaye"));
        // Quotes are doubled for the SQL text alone: D:/L'Or/Paye is sent as D:/L''Or/Paye and
        // stored with one quote, so the length test above counts the undoubled text.
        companyDatabase()->Execute(QStringLiteral("INSERT INTO DefStePaye (Rep, Soc, NumSoc) VALUES ('%1', 'SOC01', '01')")
                                       .arg(QString(folder).replace(QLatin1Char('\''), QStringLiteral("''"))));
    } catch (const runtime::RuntimeError&) {
        return false;
    }
    return true;
}

} // namespace shell
