/*
 * Converts a copy of the open company and puts it in the place of the original. Control goes from
 * run() to convertCopy(), which closes the company, holds its databases, copies them, opens the
 * copy and converts its files in list order; swapFolders() then exchanges the names, or abandon()
 * deletes the copy and reopens the original. The current folder name decides what OuvreSociete()
 * opens, so it is changed before each opening. The nested Rows object links the table routines to
 * the view, carrying counts out and the stop request in.
 */
#include "taxes/euroconversion/EuroConversion.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/lifecycle/CompanyFolderDeletion.h"
#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"
#include "core/errors/GereErreur.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/system/Folders.h"
#include "core/tables/Tables.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "taxes/euroconversion/ConversionFolders.h"

#include <QDir>

namespace euroconversion {

namespace {

const QString kTitle = QStringLiteral("Conversion du dossier en Euro");

// The hourglass while the conversion runs, and the status line cleared
// however it ends.
struct Busy {
    Busy() { windowhooks::busyPointer(true); }
    ~Busy()
    {
        AfficheEtat(QString());
        windowhooks::busyPointer(false);
    }
};

[[noreturn]] void fail(const QString& text)
{
    throw runtime::RuntimeError(75, text);
}

} // namespace

// The steps of one file: the poll before each row, the counts after it.
class Conversion::Rows : public RowSteps {
public:
    Rows(Conversion& c, int index) : c_(c), index_(index) {}
    bool goOn() override { return !c_.checkStop(); }
    void rowsDone(qint64 done, qint64 total) override
    {
        ConvertedFile& f = c_.files_[index_];
        // Works go through two passes: the count shown is of works priced.
        const bool works = f.kind == FileKind::Works;
        // With 50 works the total is 100: the queueing pass, 1 to 50, shows 0, and step 51 shows
        // 1. For other kinds the offset adds the earlier tables, so row 5 after a table of 30
        // shows 35.
        f.converted = offset + (works ? qMax<qint64>(0, done - total / 2) : done);
        c_.view_.showFile(index_, f);
        // Works are measured against both passes; the others against the sum of the file's tables,
        // since total covers just the table being run.
        c_.progress(offset + done, works ? total : f.existing);
    }
    qint64 offset = 0; // rows done in the file's earlier tables

private:
    Conversion& c_;
    int index_;
};

Conversion::Conversion(const Request& request, ConversionView& view)
    : request_(request), view_(view), files_(convertedFiles())
{
}

// Asks for confirmation only when the view saw a request. A confirmed stop is kept, so later polls
// answer true without asking again, and abandon() picks its message from it.
bool Conversion::checkStop()
{
    if (interrupted_)
        return true;
    if (!view_.stopRequested())
        return false;
    const int answer = AfficheMessage(QStringLiteral("!#Confirmez-vous l'interruption de la conversion ?"),
                                      QStringLiteral("Confirmation"), QStringLiteral("&Interrompre;+-&Poursuivre"));
    interrupted_ = answer == 1;
    return interrupted_;
}

void Conversion::progress(qint64 done, qint64 total)
{
    // An empty file counts as finished, and more rows than estimated stay at 100. File 7 of 13
    // gives 700 / 13, cut down to 53.
    const int percent = total <= 0 ? 100 : int(qMin<qint64>(100, done * 100 / total));
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    view_.showProgress(percent);
}

// Settles the new folder name before anything is closed, so that a refusal at this stage leaves
// the company open as it was.
Outcome Conversion::run()
{
    data_ = company::RepertoireDonnees();
    copy_ = newFolderName(data_);
    if (copy_.isEmpty()) {
        AfficheMessage(QStringLiteral("!#") + QStringLiteral("La procédure de conversion n'a pas pu déterminer")
                           + QStringLiteral("@un nouveau nom de dossier.@@Veillez à ce qu'aucun dossier ne se nomme")
                           + QStringLiteral("@'Euro' ou renommez-les."),
                       QStringLiteral("Erreur"));
        return Outcome::NoFolderName;
    }
    franc_ = currentFolderName();
    const QString action = QStringLiteral("convertir");
    if (!franc_.trimmed().isEmpty() && !folderIsFree(franc_, action, false))
        return Outcome::InUse;
    bool converted = false;
    {
        // The inner block ends the hourglass and clears the status line before any of the messages
        // below appear.
        Busy busy;
        converted = convertCopy();
        if (converted)
            swapFolders();
    }
    // Tested before the general failure, because a refused hold also makes convertCopy() answer
    // false. The company is closed by then, so abandon() reopens it, here without a message of its
    // own.
    if (inUse_) {
        refuseFolderInUse(franc_, action, stationsHoldingFolder(franc_));
        abandon(false);
        return Outcome::InUse;
    }
    if (!converted)
        return abandon();
    AfficheMessage(QStringLiteral("i#Un nouveau dossier nommé [") + francRenamed_ + QStringLiteral("] a été créé.")
                       + QStringLiteral("@Il contient les éléments de votre dossier avant la@conversion.")
                       + QStringLiteral("@@Le dossier nommé [") + euroFolder_ + QStringLiteral("] contient les données")
                       + QStringLiteral("@issues de la conversion."),
                   QStringLiteral("Conversion terminée"));
    return Outcome::Converted;
}

// False stands for a stop, a refused hold or an error already reported, so run() only has to
// choose how to end. estimate() and convertFile() catch their own run-time errors to report them
// under a closer title.
bool Conversion::convertCopy()
{
    try {
        if (!makeCopy())
            return false;
        markEuroCompany();
        AfficheEtat(QStringLiteral("Estimation en cours ..."));
        if (!estimate())
            return false;
        AfficheEtat(QStringLiteral("Conversion en cours ..."));
        for (int i = 0; i < files_.size(); ++i)
            if (!convertFile(i))
                return false;
        return true;
    } catch (const runtime::RuntimeError& e) {
        GereErreur(kTitle, e);
        return false;
    }
}

bool Conversion::holdFranc()
{
    try {
        // The hold is kept in a member, as it must outlive makeCopy() until the folder is moved
        // aside or the run abandoned.
        francHeld_ = holdDatabases(company::companyFolderPath(franc_));
        return true;
    } catch (const runtime::RuntimeError& e) {
        const int n = e.number();
        // These three errors mean that a database is open elsewhere; others go up to convertCopy()
        // as plain failures.
        if (n != dao::err::FileAlreadyInUse && n != dao::err::CannotOpenLocked && n != dao::err::FileInUse)
            throw;
    }
    inUse_ = true;
    return false;
}

bool Conversion::makeCopy()
{
    // Without an open company the copy would take the whole data directory.
    if (franc_.trimmed().isEmpty())
        fail(QStringLiteral("Aucun dossier n'est ouvert."));
    AfficheEtat(QStringLiteral("Fermeture du dossier en cours ..."));
    // Closed before the hold is taken, as an open company and the hold exclude each other.
    FermeSociete();
    // A workstation that opened it without a task-file entry, or since.
    if (!holdFranc())
        return false;
    AfficheEtat(QStringLiteral("Création du dossier ") + copy_ + QStringLiteral(" ..."));
    // Made here, so that the abandon never deletes a folder it did not make.
    if (!QDir(data_).mkdir(copy_))
        fail(QStringLiteral("Impossible de créer le dossier ") + copy_ + QLatin1Char('.'));
    // Set as soon as the folder exists, so that a copy failing halfway is deleted too.
    copyMade_ = true;
    setCurrentFolderName(copy_);
    QString failed;
    if (!copyCompanyFolder(company::companyFolderPath(franc_), company::companyFolderPath(copy_), francHeld_, &failed))
        fail(QStringLiteral("Impossible de copier ") + failed + QLatin1Char('.'));
    AfficheEtat(QStringLiteral("Ouverture du dossier ") + copy_ + QStringLiteral(" ..."));
    if (OuvreSociete() != 0)
        fail(QStringLiteral("Impossible d'ouvrir le dossier ") + copy_ + QLatin1Char('.'));
    return true;
}

void Conversion::markEuroCompany()
{
    auto ste = OuvreTable(companyDatabase().get(), {QStringLiteral("DefSte"), dao::dbOpenTable});
    if (ste->Eof())
        ste->AddNew();
    else
        ste->Edit();
    ste->Fields(QStringLiteral("ValeurEuro")).SetValue(request_.rate);
    ste->Fields(QStringLiteral("DossierEuro")).SetValue(true);
    if (EnregistreModif(ste.get()) != 0)
        fail(QStringLiteral("Impossible de marquer le dossier en Euro."));
    ChargeParametresSociete();
}

// Fills the counts that convertFile() uses to skip empty files and the view to show progress.
// Tables of one file are summed: 120 and 30 rows give 150. Progress goes by files here, 1 of 13
// showing 7 percent.
bool Conversion::estimate()
{
    try {
        for (int i = 0; i < files_.size(); ++i) {
            if (checkStop())
                return false;
            ConvertedFile& f = files_[i];
            f.existing = 0;
            for (const QString& table : f.tables)
                f.existing += OuvreTable(companyDatabase().get(), {table, dao::dbOpenTable})->RecordCount();
            f.converted = -1;
            view_.showFile(i, f);
            progress(i + 1, files_.size());
        }
        return true;
    } catch (const runtime::RuntimeError& e) {
        GereErreur(QStringLiteral("Estimation"), e);
        return false;
    }
}

bool Conversion::convertFile(int index)
{
    ConvertedFile& f = files_[index];
    // The previous file ended at its own percentage; forgetting it lets this one report even the
    // same value.
    lastPercent_ = -1;
    // Customers left out count as a success and keep their blank count.
    if (f.kind == FileKind::Customers && !request_.customers)
        return true;
    if (f.existing == 0) {
        f.converted = 0;
        view_.showFile(index, f);
        progress(0, 0);
        return true;
    }
    Settings settings;
    settings.rate = request_.rate;
    settings.decPU = decimalSettings().unitPriceDecimals;
    settings.option = request_.option;
    Rows rows(*this, index);
    try {
        return runFile(index, rows, settings);
    } catch (const runtime::RuntimeError& e) {
        // Files already committed stay converted in the copy; abandon() deletes it whole, so
        // nothing is undone here.
        GereErreur(f.errorTag, e);
        return false;
    }
}

bool Conversion::runFile(int index, Rows& rows, const Settings& settings)
{
    ConvertedFile& f = files_[index];
    dao::Database& base = *companyDatabase();
    switch (f.kind) {
    case FileKind::SupplierPrices:
        return convertSupplierPrices(base, settings, rows);
    case FileKind::Articles:
        return convertArticles(base, settings, rows);
    case FileKind::Works:
        return priceWorks(base, openWorkPricer(), rows);
    case FileKind::Customers:
        return convertCustomers(base, f.fields, settings, rows);
    case FileKind::Columns:
        for (const QString& table : f.tables) {
            if (!convertColumns(base, table, f.fields, settings, rows))
                return false;
            // The count shown after a table already includes the earlier ones, so it is the next
            // offset. It is still -1 when the tables so far had no rows, which means 0.
            rows.offset = f.converted < 0 ? 0 : f.converted;
        }
        return true;
    }
    return false;
}

// Exchanges the names in two renames: with SOC copied into Euro, SOC moves aside first, which
// frees its name for Euro. The copy is already converted, so run() answers Converted whichever
// rename fails.
void Conversion::swapFolders()
{
    euroFolder_ = copy_;
    francRenamed_ = firstFreeName(data_, francFolderCandidates(franc_));
    if (francRenamed_.isEmpty()) {
        francHeld_.clear();
        return;
    }
    QDir data(data_);
    // Whatever fails here leaves the data where they are, and the record
    // in the franc folder says where the euro company is.
    try {
        const bool moved = data.rename(franc_, francRenamed_);
        // Let go once no workstation can open it under the old name, and
        // before that name is the euro company's: a connection closing
        // deletes the journals named after the file it opened.
        francHeld_.clear();
        if (!moved) {
            writeConversionRecord(company::companyFolderPath(franc_), copy_);
            return;
        }
        // The copy is open here and must be closed before its folder can change name.
        FermeSociete();
        if (!data.rename(copy_, franc_)) {
            writeConversionRecord(company::companyFolderPath(francRenamed_), copy_);
            AfficheEtat(QStringLiteral("Ouverture du dossier ") + copy_ + QStringLiteral(" ..."));
            setCurrentFolderName(copy_);
            OuvreSociete();
            return;
        }
        writeConversionRecord(company::companyFolderPath(francRenamed_), franc_);
        euroFolder_ = franc_;
        setCurrentFolderName(franc_);
        AfficheEtat(QStringLiteral("Ouverture du dossier ") + franc_ + QStringLiteral(" ..."));
        OuvreSociete();
    } catch (const runtime::RuntimeError&) {
        // The folders stay as the renames left them.
    }
}

Outcome Conversion::abandon(bool tell)
{
    // The franc company is reopened here, which the hold would refuse.
    francHeld_.clear();
    if (tell && interrupted_)
        AfficheMessage(QStringLiteral("i#") + QStringLiteral("La conversion a été annulée."), QStringLiteral("Abandon"));
    else if (tell)
        AfficheMessage(QStringLiteral("!#") + QStringLiteral("Une erreur s'est produite lors de la conversion.")
                           + QStringLiteral("@La conversion a été annulée.")
                           + QStringLiteral("@@Nous vous conseillons de lancer une @réorganisation de vos données avant de")
                           + QStringLiteral("@relancer la conversion."),
                       QStringLiteral("Avertissement"));
    try {
        // Closing comes first, as the copy may be the open company. Only then can its folder be
        // deleted and the franc company's name put back for the reopening.
        FermeSociete();
        if (copyMade_)
            SupprimeRepertoire(company::companyFolderPath(copy_));
        setCurrentFolderName(franc_);
        OuvreSociete();
    } catch (const runtime::RuntimeError&) {
        // The franc company is reopened by hand if its opening failed here.
    }
    return Outcome::Abandoned;
}

} // namespace euroconversion
