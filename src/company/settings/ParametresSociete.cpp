/*
 * Fills one static record from the first row of `DefSte` and of `DefSteCompta`, and passes values
 * on to the currency, decimal, print and document settings. ChargeParametresSociete opens both
 * tables and runs the load steps; loadDocumentEngine comes last because it copies values the
 * earlier steps have just read. A field that fails to read keeps what the record already holds, so
 * resetCompanyParameters has to run between two companies or the first one's values could remain.
 * Other code reads the record through companyParameters.
 */
#include "company/settings/ParametresSociete.h"

#include "core/startup/StartState.h"
#include "core/tables/Tables.h"
#include "core/settings/DocumentSettings.h"
#include "platform/dao/Types.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/settings/EtatEdition.h"
#include "company/settings/DecimalSettings.h"
#include "company/settings/NewCompanySettings.h"
#include "company/settings/Monnaie.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace {

CompanyParameters& mutableParameters()
{
    static CompanyParameters p;
    return p;
}

// Each field is read on its own: one that cannot be read keeps its value.
void tryRead(const std::function<void()>& lecture)
{
    // The assignment inside each passed function happens after its read, so a failed read leaves
    // the target untouched. Only RuntimeError is caught; other exceptions pass through.
    try {
        lecture();
    } catch (const runtime::RuntimeError&) {
        // The field keeps its default; the others are still read.
    }
}

double reel(dao::Recordset* rs, const char* champ)
{
    return runtime::CDbl(LitValeurChamp(rs, QString::fromLatin1(champ)));
}

bool readBool(dao::Recordset* rs, const char* champ)
{
    // The flag goes through a number, so -1 and 1 both read as true.
    return runtime::CDbl(LitValeurChamp(rs, QString::fromLatin1(champ))) != 0;
}

QString readText(dao::Recordset* rs, const char* champ)
{
    return LitValeurChamp(rs, QString::fromLatin1(champ)).toString();
}

std::unique_ptr<dao::Recordset> openSettingsTable(dao::Database* db, const QString& table)
{
    try {
        auto rs = db->OpenRecordset(table, dao::dbOpenTable, 0, dao::dbOptimistic);
        // An empty table gives null just as an absent one does, so callers need a single test.
        if (rs->Eof())
            return nullptr;
        return rs;
    } catch (const runtime::RuntimeError&) {
        // A table an older company file lacks reads as no settings.
        return nullptr;
    }
}

void loadAccounts(dao::Recordset* accounting)
{
    CompanyParameters& p = mutableParameters();
    if (accounting) {
        tryRead([&] { p.CompteF = readText(accounting, "CompteF"); });
        tryRead([&] { p.CompteAchatF = readText(accounting, "CompteAchatF"); });
        tryRead([&] { p.CompteMO = readText(accounting, "CompteMO"); });
        tryRead([&] { p.CompteMat = readText(accounting, "CompteMat"); });
    }
    // Set outside the test above, so the default account is there even without an accounting row.
    p.CompteDefaut = QStringLiteral("706000000");
    p.Reglage17 = 0;
}

void loadRates(dao::Recordset* ste)
{
    CompanyParameters& p = mutableParameters();
    tryRead([&] { p.FgF = reel(ste, "FgF"); });
    tryRead([&] { p.FgMO = reel(ste, "FgMO"); });
    tryRead([&] { p.FgMat = reel(ste, "FgMat"); });
    tryRead([&] { p.Ben = reel(ste, "Ben"); });
    tryRead([&] { p.DossierEuro = readBool(ste, "DossierEuro"); });
    // The order matters: the letter depends on DossierEuro read just above, and currentEuroRate
    // below returns the rate this call stores.
    InitialiseMonnaie(p.DossierEuro);
    p.TauxEuro = currentEuroRate();
    tryRead([&] { p.RG = reel(ste, "RG"); });
    tryRead([&] { p.NHJ = reel(ste, "NHJ"); });
    // Zero or negative hours become 1, so the hours per day stay positive for any calculation that
    // divides by them.
    if (p.NHJ <= 0)
        p.NHJ = 1;
    p.Indicateur10 = false;
    p.Reglage14 = QStringLiteral("10");
}

void loadOptions(dao::Recordset* ste)
{
    CompanyParameters& p = mutableParameters();
    tryRead([&] { p.ModeCalcPVOuv = readText(ste, "ModeCalcPVOuv"); });
    tryRead([&] { p.RechOuvDefaut = readBool(ste, "RechOuvDefaut"); });
    tryRead([&] { p.TempsMat = readBool(ste, "TempsMat"); });
    tryRead([&] { p.StockFacture = readBool(ste, "StockFacture"); });
    tryRead([&] { p.VisuFamArbo = readBool(ste, "VisuFamArbo"); });
    p.Reglage13 = QStringLiteral("N");
    tryRead([&] { p.EdtMono = readBool(ste, "EdtMono"); });
    // Copied from the record rather than from the table, so printing follows the record even when
    // the read failed.
    printFlags().monochrome = p.EdtMono;
    tryRead([&] {
        const QString sortie = readText(ste, "SortieEdt");
        // Only the first letter is kept: "Imprimante" gives "I". An empty field leaves the current
        // destination, which is "E" after a reset.
        if (!sortie.isEmpty())
            startup::printEngine().destination = sortie.left(1);
    });
    tryRead([&] { p.TvaEnc = readBool(ste, "TvaEnc"); });
}

void loadDecimals(dao::Recordset* ste)
{
    const DecimalSettings& d = decimalSettings();
    // The counts in force are the starting point, so a field that cannot be read keeps its current
    // count. A Null field is different: decimalsSetting gives it a new company's count.
    int q = d.quantityDecimals, pu = d.unitPriceDecimals, t = d.total;
    tryRead([&] { q = company::decimalsSetting(ste, QStringLiteral("DecQte")); });
    tryRead([&] { pu = company::decimalsSetting(ste, QStringLiteral("DecPU")); });
    tryRead([&] { t = company::decimalsSetting(ste, QStringLiteral("DecPTot")); });
    setDecimalSettings(q, pu, t);
}

void loadStates(dao::Recordset* ste)
{
    QStringList libelles;
    tryRead([&] {
        for (int i = 0; i <= 9; ++i) {
            // The temporary byte array lives until the end of this statement, so the pointer is
            // valid during the read.
            const QString libelle = readText(ste, QStringLiteral("EtatDevis%1").arg(i).toLatin1().constData());
            // States are numbered without gaps: labels "A", "" and "C" give state 0 alone. If a
            // later field cannot be read, the labels already collected are kept.
            if (libelle.isEmpty())
                break;
            libelles << libelle;
        }
    });
    // Without a single state no estimate could be saved: the company has
    // never named them, and has a new company's.
    if (libelles.isEmpty())
        libelles = company::newCompanyStates();
    // Both lists are built from the same labels, so a state number means the same in the choice
    // list and in the translation.
    company::buildStateLists(libelles, mutableParameters().ListeChoixEtatsDevis, mutableParameters().ListeTraductionEtatsDevis);
}

void loadDocumentEngine()
{
    const CompanyParameters& p = mutableParameters();
    DocumentSettings& doc = documentSettings();
    doc.TauxEuro = p.TauxEuro;
    doc.DossierEuro = p.DossierEuro;
    doc.TempsMat = p.TempsMat;
    doc.LienFinancierActif = false;
}

// The logo stands in the company folder under a fixed name, stored without
// the folder: a path written by an older version, or from another folder,
// becomes that name.
void fixLogoPath(dao::Recordset* ste)
{
    tryRead([&] {
        const QString logo = readText(ste, "Logo");
        const QString attendu = QString::fromLatin1(company::kLogoFile);
        // A company without a logo stays without one, and a name already right causes no write.
        if (logo.isEmpty() || logo == attendu)
            return;
        ste->Edit();
        ste->Fields(QStringLiteral("Logo")).SetValue(attendu);
        EnregistreModif(ste);
    });
}

} // namespace

const CompanyParameters& companyParameters()
{
    return mutableParameters();
}

bool totalDryCostMode()
{
    // Spaces and case do not count, so " d" selects the mode as "D" does.
    return companyParameters().ModeCalcPVOuv.trimmed().startsWith(QLatin1Char('D'), Qt::CaseInsensitive);
}

void resetCompanyParameters()
{
    // The record is replaced first because loadDocumentEngine, at the end, copies the defaults
    // from it.
    mutableParameters() = CompanyParameters();
    setDecimalSettings(2, 2, 2);
    company::resetCurrency();
    startup::printEngine().destination = QStringLiteral("E");
    printFlags().monochrome = false;
    loadDocumentEngine();
}

void ChargeParametresSociete()
{
    const auto db = companyDatabase();
    // With no open database the record stays as it was; it is not reset here.
    if (!db || !db->IsOpen())
        return;
    auto ste = openSettingsTable(db.get(), QStringLiteral("DefSte"));
    auto accounting = openSettingsTable(db.get(), QStringLiteral("DefSteCompta"));
    if (ste) {
        tryRead([&] {
            const QString rs = readText(ste.get(), "RS");
            // The name is set and the legend shown again only when the stored name differs from
            // the current one.
            if (rs != currentCompanyName()) {
                setCurrentCompanyName(rs);
                company::showLegend(company::companyLegend());
            }
        });
    }
    // Called even without an accounting row: the function accepts null and still sets its fixed
    // values.
    loadAccounts(accounting.get());
    if (ste) {
        loadRates(ste.get());
        loadOptions(ste.get());
        loadDecimals(ste.get());
        loadStates(ste.get());
        fixLogoPath(ste.get());
    }
    // Runs without a settings row too, so the document settings match the record in every case
    // that gets this far.
    loadDocumentEngine();
}

namespace company {

void setTvaEnc(bool onReceipts)
{
    // Changes the record in memory only, which spares a full reload once the table has been saved.
    mutableParameters().TvaEnc = onReceipts;
}


void buildStateLists(const QStringList& libelles, QString& choix, QString& traduction)
{
    QStringList parts, traductions;
    // Stopping at index 9 keeps each state number to a single digit.
    for (int i = 0; i < libelles.size() && i <= 9 && !libelles.at(i).isEmpty(); ++i) {
        // The number is inserted before the label, so a "%1" typed in a label is left as it is.
        parts << QStringLiteral("&%1 - %2").arg(i).arg(libelles.at(i));
        traductions << QStringLiteral("%1:%2").arg(i).arg(libelles.at(i));
    }
    // With no labels this would be just ";#F", which is why loadStates passes a new company's
    // labels instead of an empty list.
    choix = parts.join(QLatin1Char(';')) + QStringLiteral(";#F");
    traduction = QLatin1Char('\'') + traductions.join(QLatin1Char(';'));
}

} // namespace company
