/*
 * Writes a complete supplier order, lines first and then the header with the totals summed on the
 * way. CreeCommande does it inside one locked transaction, choosing the code after the lock is
 * taken and recording it as the last used only after the commit. When the usual numbering gives no
 * free code, codeAuto supplies one. MontantHTLigne and libelleLigne are shared with the gathering
 * code, so that amounts and labels follow the same rules on both sides.
 */
#include "purchasing/autoorders/OrderWriting.h"

#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "core/tables/LockedTransaction.h"
#include "core/tables/ProchainCode.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QDate>

namespace purchasing {

namespace {

bool codeLibre(dao::Database& db, const QString& code)
{
    return db.OpenRecordset(QStringLiteral("SELECT Code FROM CmdFou WHERE Code = ") + sqlText(code),
                            dao::dbOpenSnapshot)
        ->Eof();
}

// The fallback keeps to the 8 characters of the code.
QString codeAuto(dao::Database& db, int& compteur)
{
    // The counter belongs to the caller and moves on with each attempt, so taken codes are not
    // tried twice in a run. From 0 the codes go from AUTO0001 to AUTO9999; after that the result
    // is empty.
    while (compteur < 9999) {
        const QString code = QStringLiteral("AUTO") + QString::number(++compteur).rightJustified(4, QLatin1Char('0'));
        if (codeLibre(db, code))
            return code;
    }
    return {};
}

void set(dao::Recordset& rs, const char* field, const QVariant& value)
{
    rs.Fields(QString::fromLatin1(field)).SetValue(value);
}

} // namespace

double MontantHTLigne(const LigneACommander& l)
{
    return Arrondit(l.paNet * l.qte, NombreDecimales("T"));
}

QString libelleLigne(const QString& libelle)
{
    QString texte = libelle;
    // The pair is replaced first, so that a Windows line end gives one space and not two.
    texte.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texte.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texte.left(100);
}

QString CreeCommande(dao::Database& db, const QString& fournisseur, const std::vector<LigneACommander>& lignes,
                     int& compteur)
{
    tables::LockedTransaction transaction(db);
    if (!transaction.started())
        return {};
    auto commandes = db.OpenTable(QStringLiteral("CmdFou"), QStringLiteral("Code"));
    // Tells whether the code came from the normal numbering; a fallback code must not be recorded
    // as the last one used.
    bool suivant = true;
    QString code = ProchainCode(commandes.get(), QStringLiteral("Code"), 8, QString(), false, &db).toString();
    if (code.isEmpty() || !codeLibre(db, code)) {
        code = codeAuto(db, compteur);
        suivant = false;
    }
    if (code.isEmpty())
        return {};
    const int t = NombreDecimales("T");
    double ht = 0;
    double ttc = 0;
    auto rs = db.OpenRecordset(QStringLiteral("CmdFouLigne"), dao::dbOpenTable);
    int numero = 0;
    for (const LigneACommander& l : lignes) {
        // Lines are numbered from 1 in the order received, and ID takes the same number.
        ++numero;
        rs->AddNew();
        set(*rs, "Code", code);
        set(*rs, "NumLig", numero);
        set(*rs, "ID", numero);
        set(*rs, "TypeLig", l.typeLig);
        set(*rs, "CodeElem", l.codeElem);
        set(*rs, "Libelle", libelleLigne(l.libelle));
        set(*rs, "Unite", l.unite);
        set(*rs, "Qte", l.qte);
        set(*rs, "PA", l.pa);
        set(*rs, "Remise", l.remise);
        set(*rs, "PaNet", l.paNet);
        set(*rs, "CodeTva", l.codeTva);
        rs->Update();
        const double montant = MontantHTLigne(l);
        ht += montant;
        // Tax is added and rounded line by line: with two decimals, 10.03 at 20 % gives 12.036,
        // counted as 12.04. The header's tax is the difference of the two sums, which keeps it
        // consistent with both totals.
        ttc += Arrondit(montant * (1 + TauxTva(l.codeTva) / 100), t);
    }
    auto ste = db.OpenRecordset(QStringLiteral("SELECT Adr, SuiteAdr, CP, Ville FROM DefSte"), dao::dbOpenSnapshot);
    commandes->AddNew();
    set(*commandes, "Code", code);
    set(*commandes, "CodeFou", fournisseur);
    set(*commandes, "DateCmd", QDate::currentDate());
    // The company's own address becomes the delivery address, each part cut to a fixed length;
    // without a company row these fields are not set.
    if (!ste->Eof()) {
        set(*commandes, "AdrLivr", ste->Fields(0).Value().toString().left(50));
        set(*commandes, "SuiteAdrLivr", ste->Fields(1).Value().toString().left(50));
        set(*commandes, "CPLivr", ste->Fields(2).Value().toString().left(15));
        set(*commandes, "VilleLivr", ste->Fields(3).Value().toString().left(25));
    }
    set(*commandes, "CalculEuro", companyParameters().DossierEuro);
    set(*commandes, "TotalHT", Arrondit(ht, t));
    set(*commandes, "TotalTVA", Arrondit(ttc - ht, t));
    set(*commandes, "TotalTTC", Arrondit(ttc, t));
    set(*commandes, "NetAPayer", Arrondit(ttc, t));
    commandes->Update();
    // A result other than zero is a failed commit: the caller gets an empty code and the numbering
    // is left as it was.
    if (transaction.commit() != 0)
        return {};
    if (suivant)
        EcritDernierCode(QStringLiteral("CmdFou"), code);
    return code;
}

QString MessageCommandesGenerees(int creees, int listees, const QString& premiere, const QString& derniere)
{
    // The plural follows the number created, not the number listed: 1 of 3 reads "1 / 3 commande
    // générée."
    return QStringLiteral("i#") + QString::number(creees) + QStringLiteral(" / ") + QString::number(listees)
           + QStringLiteral(" commande") + (creees > 1 ? QStringLiteral("s générées.") : QStringLiteral(" générée."))
           + QStringLiteral("@@Première commande : ") + premiere + QStringLiteral("@Dernière commande : ") + derniere;
}

} // namespace purchasing
