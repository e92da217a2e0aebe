/*
 * Holds the one shared state of the accounting link and derives the transfer settings from it.
 * ChargeParametresCompta fills the state from the stored settings and leaves the link inactive
 * until a check sets actif again. TypeLienCompta and DecimalesCompta read the state at each call,
 * so their answers can change after that check. CheminCompta tests the disk and leaves the state
 * as it is.
 */
#include "links/accounting/LienCompta.h"

#include "company/settings/DecimalSettings.h"
#include "core/settings/Parametres.h"
#include "links/accounting/ParametresCompta.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "platform/files/Paths.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace accounting {

LienCompta& lienCompta()
{
    static LienCompta state;
    return state;
}

// The comparison is case-sensitive; SessionCompta::read upper-cases the stored code beforehand.
// Codes without a product of their own, such as "S" or "F", give an empty text.
QString produitCompta(const QString& typeFicTrans)
{
    if (typeFicTrans == QLatin1String("A"))
        return QStringLiteral("COMPTA");
    if (typeFicTrans == QLatin1String("P"))
        return QStringLiteral("RURUVEVI");
    if (typeFicTrans == QLatin1String("E"))
        return QStringLiteral("ZUROZIZU");
    return QString();
}

} // namespace accounting

using accounting::lienCompta;

namespace {

// All three conditions matter: a reload keeps baseCompta but clears actif, so a database still
// held is not consulted until the link is active again.
bool premiereVersionActive()
{
    const accounting::LienCompta& l = lienCompta();
    return l.actif && l.produit == QLatin1String("COMPTA") && l.baseCompta;
}

// The field of the first version's table, invalid when missing.
std::optional<dao::Field> champ(dao::Database& db, const QString& table, const QString& name)
{
    const dao::TableDefs tables = db.TableDefs();
    if (!tables.Contains(table))
        return std::nullopt;
    const dao::Fields fields = tables[table].Fields();
    if (!fields.Contains(name))
        return std::nullopt;
    return fields[name];
}

} // namespace

void ChargeParametresCompta()
{
    const accounting::ParametresCompta p = accounting::litParametresCompta();
    accounting::LienCompta& l = lienCompta();
    l.actif = false;
    l.typeFicTrans = p.typeFicTrans;
    l.produit = accounting::produitCompta(p.typeFicTrans);
    l.repCompta = p.rep.isEmpty() ? QString() : files::folderText(p.rep);
    // A stored number "3" becomes "03" and, with no folder given, leads to "Soc03". A given folder
    // wins over the number.
    l.numSoc = accounting::numeroSurDeuxChiffres(p.numSoc);
    l.socCompta = accounting::dossierComptable(p.soc, l.numSoc);
}

int TypeLienCompta()
{
    const accounting::LienCompta& l = lienCompta();
    if (premiereVersionActive()) {
        dao::Database& db = *l.baseCompta;
        const auto journal = champ(db, QStringLiteral("Journaux"), QStringLiteral("Code"));
        // A text journal code settles the answer at 3 before the analytic table is looked at.
        if (journal && journal->Type() == dao::dbText)
            return 3;
        const auto poste = champ(db, QStringLiteral("Posteana"), QStringLiteral("Code"));
        // A missing table or field counts as a size other than 2 and gives 2.
        return poste && poste->Size() == 2 ? 1 : 2;
    }
    if (l.actif && l.produit == QLatin1String("RURUVEVI"))
        return 5;
    if (l.actif && l.produit == QLatin1String("ZUROZIZU"))
        return 6;
    // This code has no product, so it is tested without regard to actif.
    if (l.typeFicTrans == QLatin1String("S"))
        return 4;
    QString version = LitParametreDossier(QStringLiteral("Comptabilité"), QStringLiteral("Version Euro"));
    if (version.isEmpty()) {
        // The default is stored as well, so this query can write to the company settings. "Oui"
        // then leads to 5.
        version = QStringLiteral("Oui");
        EcritParametreDossier(QStringLiteral("Comptabilité"), QStringLiteral("Version Euro"), version);
    }
    return version.trimmed().toUpper() == QLatin1String("NON") ? 3 : 5;
}

int DecimalesCompta()
{
    if (premiereVersionActive()) {
        try {
            auto rs = lienCompta().baseCompta->OpenRecordset(QStringLiteral("SELECT NbreDec FROM Defste"),
                                                             dao::dbOpenSnapshot);
            // No row, a null value or a runtime error all fall through to the company's own
            // decimals below.
            if (!rs->Eof() && !rs->Fields(0).Value().isNull())
                return rs->Fields(0).Value().toInt();
        } catch (const runtime::RuntimeError&) {
            // An unreadable setting leaves the company's decimals.
        }
    }
    return NombreDecimales(QStringLiteral("x"));
}

void CheminCompta(bool& baseTrouvee, bool& repertoireTrouve, bool& societeTrouvee)
{
    const accounting::LienCompta& l = lienCompta();
    const QString rep = l.repCompta.isEmpty() ? QString() : files::nativePath(l.repCompta);
    repertoireTrouve = rep.isEmpty() || QDir(rep).exists();
    baseTrouvee = !rep.isEmpty() && QFileInfo(files::nativePath(l.repCompta + QStringLiteral("COMPTA.MDB"))).isFile();
    // With folder "C:/Cpta/", company "Soc03" and number "03", the file looked for is
    // "C:/Cpta/Soc03/Ste03.dat".
    societeTrouvee = !rep.isEmpty() && !l.socCompta.isEmpty()
                     && QFileInfo(files::nativePath(l.repCompta + l.socCompta + QStringLiteral("/Ste") + l.numSoc
                                                    + QStringLiteral(".dat")))
                            .isFile();
}
