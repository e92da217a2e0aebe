// Starting on a data directory and opening a company of a few thousand
// rows, then closing it: the figure a user waits for at each start.
#include "core/errors/ErrorHooks.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"
#include "schema/writer/TemplateWriter.h"
#include "company/lifecycle/CreationDossier.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "shell/start/ChercheRepertoireDonnees.h"
#include "support/Pairs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCustomers = 3000;
constexpr int kEstimates = 2000;

// Adds the 5,000 rows in one transaction, so they share a single commit, then closes the database
// before the company is opened.
void fill(const QString& database)
{
    auto db = dao::OpenDatabase(database);
    db->BeginTrans();
    auto clients = db->OpenRecordset("Client", dao::dbOpenTable);
    for (int i = 0; i < kCustomers; ++i) {
        clients->AddNew();
        // Zero-padded to a fixed width: row 42 becomes C000042, and an estimate below D0000042.
        clients->Fields("Code").SetValue(QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')));
        clients->Fields("Nom").SetValue(QStringLiteral("Client %1").arg(i));
        clients->Update();
    }
    auto devis = db->OpenRecordset("Devis", dao::dbOpenTable);
    for (int i = 0; i < kEstimates; ++i) {
        devis->AddNew();
        devis->Fields("Code").SetValue(QStringLiteral("D%1").arg(i, 7, 10, QLatin1Char('0')));
        devis->Update();
    }
    auto ste = db->OpenRecordset("DefSte", dao::dbOpenTable);
    // Edits the row when there is one and adds it only when the table is empty, so DefSte does not
    // gain a second row here.
    ste->Eof() ? ste->AddNew() : ste->Edit();
    ste->Fields("RS").SetValue(QStringLiteral("Entreprise de mesure"));
    ste->Fields("DecQte").SetValue(3);
    ste->Update();
    db->CommitTrans();
    db->Close();
}

// The order of the setup matters: the files are written before ChercheRepertoireDonnees runs, and
// the company folder is created before fill opens its database.
struct DataDirectory {
    QTemporaryDir dir;
    QString company;

    DataDirectory()
    {
        const QString data = dir.path() + QLatin1Char('/');
        schema::writeTemplates(data);
        company::writeReferenceIdentity(data + "Pradel.Dat", QStringLiteral("Dossier à définir"));
        // Leaves an empty file: the temporary QFile creates it and closes it at the end of the
        // statement.
        QFile(data + "Pradel.ini").open(QIODevice::WriteOnly);
        errors::setCommandLine({"/CH:" + data});
        ChercheRepertoireDonnees();
        InscritUtilisateur(60);
        company = createCompanyFolder();
        company::forgetCurrentFolder();
        fill(company::companyFolderPath(company) + "Pradel.mdb");
    }
};

void BM_StartAndOpenCompany(benchmark::State& state)
{
    // Static, so the setup runs once, before the clock starts, even when the library calls this
    // function several times to settle the number of iterations.
    static DataDirectory data;
    for (auto _ : state) {
        ChercheRepertoireDonnees();
        setCurrentFolderName(data.company);
        if (OuvreSociete() != 0)
            state.SkipWithError("the company did not open");
        FermeSociete();
        company::forgetCurrentFolder();
    }
}
BENCHMARK(BM_StartAndOpenCompany)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which loads its platform plugin while being built; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int status = bench::runBenchmarks(argc, argv);
    // Comes before the static data directory is destroyed, which happens after main returns and
    // deletes the folder.
    FermeFichierTaches();
    return status;
}
