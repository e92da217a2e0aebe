/*
 * Prepares the fax being sent and connects it to the print engine. installFaxOutput gives the
 * engine its functions: beginFax fills the shared record of currentFax and sees to the fax
 * printer, and queueFax adds a row to `ListeFax`. The mailing switch, turned by ActiveSortieFax
 * and DesactiveSortieFax, decides whether the printer stays in place between editions and whether
 * the addressee window is asked.
 */
#include "fax/FaxServices.h"

#include "company/files/DataDirectory.h"
#include "core/startup/DemarreApplication.h"
#include "core/taskfile/Postes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/files/TempFiles.h"
#include "printing/engine/EditionProgress.h"
#include "schema/fax/FaxDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <optional>

namespace {

bool faxOutputOn = false;
// Without a value while the fax printer is not installed. The optional keeps that state apart from
// a previous lookup that is itself an empty function.
std::optional<std::function<printing::PrinterIdentity()>> setAside;
std::function<bool(printing::FaxData&)> addresseeWindow;

QString dataDirectory() { return company::RepertoireDonnees(); }

QString faxFolder() { return QDir(dataDirectory()).filePath(QStringLiteral("FIC")); }

// Start of a fax edition: the edition's own addressee in a mailing, else
// the fax printer and the addressee window.
bool beginFax(printing::PrintEngine& engine)
{
    const printing::DescriptionEdition& e = engine.edition();
    // In a mailing ActiveSortieFax has already installed the printer, so nothing is installed or
    // asked here.
    if (faxOutputOn) {
        FormateNumeroFax(e.NumFax, e.DateEnv, e.HeureEnv, e.NomTiers, e.Titre, e.IdTiers);
        return true;
    }
    if (!InstalleImprimanteFax())
        return false;
    // Filled before the window is asked, since the window receives this same record by reference
    // and can change it.
    FormateNumeroFax(e.NumFax, e.DateEnv, e.HeureEnv, e.NomTiers, e.Titre, e.IdTiers);
    // A refusal has to undo the installation made just above, or later editions would still find
    // the fax as their printer.
    if (!addresseeWindow || !addresseeWindow(currentFax())) {
        SupprimeImprimanteFax();
        return false;
    }
    return true;
}

} // namespace

printing::FaxData& currentFax()
{
    static printing::FaxData fax;
    return fax;
}

// "01 23-45" gives the number "012345". An impossible day such as 31/02 leaves sendAt empty even
// when a time is given; with a valid date and no time, the outer trim removes the joining space.
void FormateNumeroFax(const QString& number, const QString& date, const QString& time, const QString& name,
                      const QString& title, const QString& code)
{
    printing::FaxData& f = currentFax();
    f.number.clear();
    for (const QChar c : number)
        if (c.isDigit())
            f.number += c;
    const bool isDate = QDate::fromString(date.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid();
    f.sendAt = isDate ? (date.trimmed() + QLatin1Char(' ') + time.trimmed()).trimmed() : QString();
    f.name = name;
    f.title = title;
    f.code = code;
    f.mailing = faxOutputOn;
}

// When the folder cannot be made, `file` keeps its former value.
bool NomFichierFax(QString& file, const QString& folder)
{
    const QString where = folder.isEmpty() ? dataDirectory() : folder;
    if (!QDir().mkpath(where))
        return false;
    file = files::temporaryFileName(QStringLiteral("fax"), where);
    return !file.isEmpty();
}

void ActiveSortieFax()
{
    faxOutputOn = true;
    InstalleImprimanteFax();
}

void DesactiveSortieFax()
{
    faxOutputOn = false;
    SupprimeImprimanteFax();
}

bool sortieFaxActive() { return faxOutputOn; }

bool InstalleImprimanteFax()
{
    const auto fax = [] { return printing::PrinterIdentity{QStringLiteral("Fax"), QStringLiteral("FAX:")}; };
    std::function<printing::PrinterIdentity()> previous = printing::setPrinterLookup(fax);
    // Only the first lookup is kept: on a second call in a row `previous` is the fax lookup
    // itself, and storing it would lose the real printer.
    if (!setAside)
        setAside = std::move(previous);
    return true;
}

void SupprimeImprimanteFax()
{
    if (!setAside)
        return;
    printing::setPrinterLookup(*setAside);
    setAside.reset();
}

void setFaxAddresseeWindow(std::function<bool(printing::FaxData&)> window) { addresseeWindow = std::move(window); }

bool queueFax(const printing::FaxQueueEntry& entry)
{
    const QString path = QDir(dataDirectory()).filePath(QStringLiteral("Fax.mdb"));
    // A standard exception raised while the database is made, opened or written comes back to the
    // caller as false.
    try {
        if (!QFile::exists(path))
            schema::writeDatabase(schema::faxDatabase(), path);
        auto db = dao::OpenDatabase(path);
        auto rs = db->OpenRecordset(QStringLiteral("ListeFax"), dao::dbOpenTable, 0, dao::dbOptimistic);
        rs->AddNew();
        rs->Fields(QStringLiteral("NumFax")).SetValue(entry.number.left(30));
        rs->Fields(QStringLiteral("DateHeureCreat")).SetValue(entry.created);
        rs->Fields(QStringLiteral("DateHeureEnv")).SetValue(entry.sendAt);
        rs->Fields(QStringLiteral("Concepteur")).SetValue(IdentifiantPoste().left(30));
        rs->Fields(QStringLiteral("NomTiers")).SetValue(entry.name.left(30));
        rs->Fields(QStringLiteral("TitreFax")).SetValue(entry.title.left(50));
        rs->Fields(QStringLiteral("IdTiers")).SetValue(entry.code.left(8));
        rs->Fields(QStringLiteral("FichierPCX")).SetValue(entry.file.left(50));
        rs->Fields(QStringLiteral("EnCours")).SetValue(QStringLiteral("N"));
        rs->Fields(QStringLiteral("Mailing")).SetValue(entry.mailing);
        // AddNew only prepares the row; Update is what stores it.
        rs->Update();
        rs->Close();
        db->Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void installFaxOutput()
{
    printing::FaxOutput::Services s;
    s.begin = beginFax;
    s.end = [] {
        // During a mailing the printer stays for the next edition, until DesactiveSortieFax puts
        // the former one back.
        if (!faxOutputOn)
            SupprimeImprimanteFax();
    };
    s.current = [] { return currentFax(); };
    s.diskSpace = VerifieEspaceDisque;
    s.newFile = [] {
        QString file;
        return NomFichierFax(file, faxFolder()) ? file : QString();
    };
    s.dataDirectory = dataDirectory;
    s.queue = queueFax;
    s.now = [] { return QDateTime::currentDateTime(); };
    // Kept to the end, as the engine's other outputs.
    static printing::FaxOutput* output = nullptr;
    // The static pointer owns the output: removeFaxOutput only takes it out of the driver table,
    // and the object lives on until the next installation replaces it.
    delete output;
    output = new printing::FaxOutput(s);
    printing::engineServices().drivers.insert(QLatin1Char(printing::kOutputFax), output);
}

void removeFaxOutput() { printing::engineServices().drivers.remove(QLatin1Char(printing::kOutputFax)); }
