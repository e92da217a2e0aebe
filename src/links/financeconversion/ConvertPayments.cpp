/*
 * Copies the payments of the company's Reglement table into the dossier's table of the same name.
 * copieReglements first indexes the payments the dossier already holds from such a transfer, then
 * walks the company's rows in number order and either pairs each with one of those or adds it
 * under a new number. Both sides of the match use the key of clePaiement, so the columns it is
 * given must correspond to the columns written to the new record. Each payment matched or added
 * also leaves a row in SysTransFinRgl that ties its company number to its dossier number. The
 * function commits nothing itself: Convertit holds a transaction on each database and commits
 * after a return of true.
 */
#include "links/financeconversion/ConversionContext.h"

#include "documents/engine/FinancialDocumentTypes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QDate>
#include <QHash>

namespace financeconversion {

namespace {

// What tells one payment from another in the dossier; identical payments
// are matched one to one, so a second run finds each of them again.
QString clePaiement(const QVariant& tiers, const QVariant& code, const QVariant& piece, const QVariant& dateR,
                    const QVariant& dateE, double montant, const QVariant& mode)
{
    // Dates are reduced to their ISO day and the amount to two decimals, so a time of day or the
    // noise of a double cannot make two keys differ: 100 and 100.004 both give "100.00".
    return QStringList{tiers.toString(), code.toString(), piece.toString(),
                       dateR.toDate().toString(Qt::ISODate), dateE.toDate().toString(Qt::ISODate),
                       QString::number(montant, 'f', 2), mode.toString()}
        .join(QLatin1Char('|'));
}

// F or A in TypeRgl picks the first letter and the third party the second: F with "C" looks up FC,
// A with anything but "C" looks up AF. Another TypeRgl gives a null string.
QString provenance(const QString& typeRgl, const QString& tiers)
{
    const bool client = tiers == QLatin1String("C");
    if (typeRgl == QLatin1String("F"))
        return typeFinancier(client ? QStringLiteral("FC") : QStringLiteral("FF")).codeFinancier;
    if (typeRgl == QLatin1String("A"))
        return typeFinancier(client ? QStringLiteral("AC") : QStringLiteral("AF")).codeFinancier;
    return {};
}

// Written in the company's database, inside the transaction Convertit opened there, so these rows
// stand or fall with the payments they describe.
void noteReglement(dao::Recordset& travail, long numero, long financier, double ecart)
{
    travail.AddNew();
    travail["Numero"] = qlonglong(numero);
    travail["NumeroFinancier"] = qlonglong(financier);
    travail["Ecart"] = ecart;
    travail.Update();
}

} // namespace

bool copieReglements(Copie& c)
{
    QHash<QString, QList<long>> presents;
    // 'E' is the mark put on each record added below, so dossier payments with another ProvApp
    // never count as a match. The order by NumRgl makes each list ascending, which keeps the
    // pairing by rank the same from run to run.
    for (auto rs = c.dossier.OpenRecordset(QStringLiteral("SELECT * FROM Reglement WHERE ProvApp = 'E' ORDER BY NumRgl"),
                                           dao::dbOpenSnapshot);
         !rs->Eof(); rs->MoveNext())
        presents[clePaiement((*rs)["TypeTiers"].Value(), (*rs)["Code"].Value(), (*rs)["NumGest"].Value(),
                             (*rs)["DateR"].Value(), (*rs)["DateE"].Value(), (*rs)["MontantDev"].Value().toDouble(),
                             (*rs)["ModeP"].Value())]
            << long((*rs)["NumRgl"].Value().toLongLong());
    // Counts, per key, the company payments met so far.
    QHash<QString, int> vus;

    auto out = c.dossier.OpenRecordset(QStringLiteral("Reglement"), dao::dbOpenTable);
    auto travail = c.societe.OpenRecordset(QStringLiteral("SysTransFinRgl"), dao::dbOpenTable);
    // Read once; the loop then counts on by itself instead of asking for the maximum at each
    // record.
    long suivant = prochainNumero(c.dossier, QStringLiteral("Reglement"), QStringLiteral("NumRgl"));
    int fait = 0;
    for (auto in = c.societe.OpenRecordset(QStringLiteral("SELECT * FROM Reglement ORDER BY Numero"), dao::dbOpenSnapshot);
         !in->Eof(); in->MoveNext()) {
        // The count passed starts at 1. Returning here leaves both transactions uncommitted.
        if (!c.avance(++fait))
            return false;
        const long numero = long((*in)["Numero"].Value().toLongLong());
        const QString typeRgl = (*in)["TypeRgl"].Value().toString();
        const QString tiers = (*in)["TypeTiers"].Value().toString();
        const bool euro = (*in)["CalculEuro"].Value().toBool();
        // CalculEuro chooses the column, and this one amount serves both the key and MontantDev;
        // if the two differed, a second run would not recognise its own payments.
        const double montant = (*in)[euro ? "MontantEuro" : "Montant"].Value().toDouble();
        const QString k = clePaiement(tiers, (*in)["Code"].Value(), (*in)["Piece"].Value(), (*in)["DateR"].Value(),
                                      (*in)["DateE"].Value(), montant, (*in)["ModeR"].Value());
        // The rank pairs identical payments one to one. With two equal payments here and one in
        // the dossier, the first has rank 0 < 1 and is matched, the second has rank 1 and is
        // added.
        const int rang = vus[k]++;
        if (rang < presents.value(k).size()) {
            ++c.compteurs.existants;
            // A matched payment is noted under its existing number with a difference of 0; a new
            // one carries the Ecart of its source row.
            noteReglement(*travail, numero, presents.value(k).at(rang), 0);
            continue;
        }
        out->AddNew();
        (*out)["NumRgl"] = qlonglong(suivant);
        (*out)["NumGest"] = (*in)["Piece"].Value();
        (*out)["ProvApp"] = QStringLiteral("E");
        (*out)["ProvFic"] = provenance(typeRgl, tiers);
        (*out)["Journal"] = (*in)["Journal"].Value();
        (*out)["TypeTiers"] = tiers;
        (*out)["Code"] = (*in)["Code"].Value();
        (*out)["ModeP"] = (*in)["ModeR"].Value();
        (*out)["RefDoc"] = (*in)["Piece"].Value();
        (*out)["Cheque"] = QString();
        (*out)["Libelle"] = (*in)["Libelle"].Value();
        (*out)["DateR"] = (*in)["DateR"].Value();
        (*out)["DateE"] = (*in)["DateE"].Value();
        (*out)["CodeDevise"] = euro ? QStringLiteral("E") : QStringLiteral("F");
        (*out)["MontantDev"] = montant;
        (*out)["MontantPointe"] = (*in)[euro ? "MontantPointeEuro" : "MontantPointe"].Value();
        (*out)["NumRemise"] = (*in)["NumRemise"].Value();
        (*out)["FlAvoir"] = typeRgl == QLatin1String("A");
        (*out)["FlAcompte"] = (*in)["Acompte"].Value().toBool();
        (*out)["FlTransfert"] = (*in)["Transfert"].Value().toBool();
        (*out)["FlImpaye"] = (*in)["Impaye"].Value().toBool();
        (*out)["FlLien"] = (*in)["Lien"].Value().toBool();
        (*out)["FlRembourse"] = (*in)["Rembourse"].Value().toBool();
        (*out)["CodeBanque"] = (*in)["CodeBanque"].Value();
        (*out)["Guichet"] = (*in)["Guichet"].Value();
        (*out)["RefBancaire"] = (*in)["RefBancaire"].Value();
        (*out)["HSPlace"] = (*in)["HSPlace"].Value().toBool();
        (*out)["Accept"] = (*in)["Acp"].Value().toBool();
        (*out)["Domi"] = (*in)["Domiciliation"].Value();
        (*out)["Rib1"] = (*in)["CodeBanque"].Value();
        (*out)["Rib2"] = (*in)["Guichet"].Value();
        (*out)["Rib3"] = (*in)["RefBancaire"].Value();
        (*out)["Rib4"] = (*in)["CleRib"].Value();
        (*out)["TypeEcart"] = (*in)["TypeEcart"].Value();
        (*out)["DateDerModif"] = QDate::currentDate();
        (*out)["Note"] = (*in)["Note"].Value();
        // A duplicate key has been counted by enregistre and leaves neither a work row nor a used
        // number; other errors are thrown on and end the run.
        if (!enregistre(*out, c.compteurs))
            continue;
        noteReglement(*travail, numero, suivant, (*in)["Ecart"].Value().toDouble());
        ++suivant;
    }
    return true;
}

} // namespace financeconversion
