/*
 * Copies the company's due dates into the finance dossier's Echeance table. Due dates the dossier
 * already has are counted and skipped, and those whose invoice or party cannot be found are
 * counted as lacking a document. Whether newly written or known before, a due date is recorded in
 * SysTransFinEch with its finance number, where the link copy looks it up, so this copy has to run
 * before that one. Documents with at least one due date written are marked at the end.
 */
#include "links/financeconversion/ConversionContext.h"

#include "documents/engine/FinancialDocumentTypes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace financeconversion {

namespace {

// An invoice or credit note the due dates belong to, with its party.
struct PieceEcheance {
    bool existe = false;
    QString table;
    QString compte;
    QDate date;
    QString devise; // "E" or "F"
};

QString tiersDuType(const QString& type)
{
    if (type == QLatin1String("FC") || type == QLatin1String("AC"))
        return QStringLiteral("C");
    if (type == QLatin1String("FF") || type == QLatin1String("AF"))
        return QStringLiteral("F");
    // Any other type has no party, and existePiece then reports the document as missing.
    return {};
}

PieceEcheance existePiece(dao::Database& societe, const QString& type, const QString& code)
{
    PieceEcheance p;
    const QString tiers = tiersDuType(type);
    if (tiers.isEmpty())
        return p;
    const bool client = tiers == QLatin1String("C");
    p.table = client ? QStringLiteral("Facture") : QStringLiteral("FactureFour");
    auto doc = societe.OpenTable(p.table, QStringLiteral("PrimaryKey"), QStringLiteral("="), {code});
    if (doc->NoMatch())
        return p;
    const QString codeTiers = (*doc)[client ? "CodeClient" : "CodeFou"].Value().toString();
    auto partie = societe.OpenTable(client ? QStringLiteral("Client") : QStringLiteral("Fournisseur"),
                                    QStringLiteral("PrimaryKey"), QStringLiteral("="), {codeTiers});
    // A document whose party is gone counts as missing too, since the account comes from the
    // party's record.
    if (partie->NoMatch())
        return p;
    p.existe = true;
    p.compte = (*partie)["Compte"].Value().toString();
    p.date = (*doc)["Date"].Value().toDate();
    p.devise = (*doc)["CalculEuro"].Value().toBool() ? QStringLiteral("E") : QStringLiteral("F");
    return p;
}

// Party "C", piece "12" and number 2 end the key in "|C|12|2"; dossier rows and company rows must
// build it from the same four values, in this order, to match.
QString cle(const QString& provFic, const QString& tiers, const QString& piece, long numero)
{
    return provFic + QLatin1Char('|') + tiers + QLatin1Char('|') + piece + QLatin1Char('|') + QString::number(numero);
}

// Keeps two decimals: 10.126 becomes 1012.6, rounds to 1013 and gives 10.13.
double arrondi(double montant) { return std::round(montant * 100.0) / 100.0; }

void noteEcheance(dao::Recordset& travail, const QString& tiers, const QString& piece, long numero, long financier,
                  double boni)
{
    travail.AddNew();
    travail["TypeTiers"] = tiers;
    travail["Piece"] = piece;
    travail["NumeroEcheance"] = qlonglong(numero);
    travail["NumeroFinancier"] = qlonglong(financier);
    travail["Boni"] = boni;
    try {
        travail.Update();
    } catch (const runtime::RuntimeError& e) {
        // A due date listed twice keeps its first place.
        if (e.number() != 3022)
            throw;
        travail.CancelUpdate();
    }
}

} // namespace

bool copieEcheances(Copie& c)
{
    // Limited to ProvApp 'E', the value this copy writes itself, so rows from other sources do not
    // make a due date look already copied.
    QHash<QString, long> presents;
    for (auto rs = c.dossier.OpenRecordset(
             QStringLiteral("SELECT NumEch, ProvFic, TypeTiers, RefDoc, Numero FROM Echeance WHERE ProvApp = 'E'"),
             dao::dbOpenSnapshot);
         !rs->Eof(); rs->MoveNext())
        presents.insert(cle((*rs)["ProvFic"].Value().toString(), (*rs)["TypeTiers"].Value().toString(),
                            (*rs)["RefDoc"].Value().toString(), long((*rs)["Numero"].Value().toLongLong())),
                        long((*rs)["NumEch"].Value().toLongLong()));
    double taux = 1;
    if (auto ste = c.societe.OpenRecordset(QStringLiteral("SELECT ValeurEuro FROM DefSte"), dao::dbOpenSnapshot); !ste->Eof())
        taux = ste->Fields(0).Value().toDouble();
    // A zero or negative rate becomes 1, which leaves amounts at their value and avoids dividing
    // by zero.
    if (taux <= 0)
        taux = 1;

    auto out = c.dossier.OpenRecordset(QStringLiteral("Echeance"), dao::dbOpenTable);
    auto travail = c.societe.OpenRecordset(QStringLiteral("SysTransFinEch"), dao::dbOpenTable);
    long suivant = prochainNumero(c.dossier, QStringLiteral("Echeance"), QStringLiteral("NumEch"));
    QSet<QPair<QString, QString>> transmis;
    int fait = 0;
    for (auto in = c.societe.OpenRecordset(
             QStringLiteral("SELECT * FROM FinancEcheancier ORDER BY TypeDoc, NumeroDoc, NLigne"), dao::dbOpenSnapshot);
         !in->Eof(); in->MoveNext()) {
        // A stop here returns before the final loop, so no document is marked.
        if (!c.avance(++fait))
            return false;
        const QString type = (*in)["TypeDoc"].Value().toString();
        const QString piece = (*in)["NumeroDoc"].Value().toString();
        long numero = long((*in)["Ech_NumeroEcheance"].Value().toLongLong());
        // A due date without a number of its own takes its line number.
        if (numero == 0)
            numero = long((*in)["NLigne"].Value().toLongLong());
        const QString tiers = tiersDuType(type);
        const QString provFic = typeFinancier(type).codeFinancier;
        const QString k = cle(provFic, tiers, piece, numero);
        if (presents.contains(k)) {
            // Known already: its links still find it.
            ++c.compteurs.existants;
            noteEcheance(*travail, tiers, piece, numero, presents.value(k), 0);
            continue;
        }
        const PieceEcheance p = existePiece(c.societe, type, piece);
        if (!p.existe) {
            ++c.compteurs.sansPiece;
            continue;
        }
        const QString devise = (*in)["CodeDevise"].Value().toString();
        double montant = (*in)["MontantEcheance"].Value().toDouble();
        double regle = (*in)["Ech_MontantRegle"].Value().toDouble();
        // When the line's currency differs from the document's, both amounts are converted to the
        // line's. At a rate of 6.5, a line in "E" on a document in "F" turns 65 into 10; the
        // reverse turns 10 into 65.
        if (!devise.isEmpty() && devise != p.devise) {
            const double facteur = devise == QLatin1String("E") ? 1 / taux : taux;
            montant = arrondi(montant * facteur);
            regle = arrondi(regle * facteur);
        }
        // What was paid beyond the amount due is set apart for the links: with 100 due and 105
        // paid, boni is 5 and the paid amount is cut to 100. An underpayment gives 0.
        const double boni = std::max(0.0, arrondi(regle - montant));
        regle = std::min(regle, montant);

        out->AddNew();
        (*out)["NumEch"] = qlonglong(suivant);
        (*out)["TypeTiers"] = tiers;
        (*out)["ProvApp"] = QStringLiteral("E");
        (*out)["ProvFic"] = provFic;
        (*out)["RefDoc"] = piece;
        (*out)["NumGest"] = piece;
        (*out)["Numero"] = qlonglong(numero);
        (*out)["Code"] = (*in)["CodeTiers"].Value();
        (*out)["CodeDevise"] = devise;
        (*out)["Compte"] = p.compte;
        (*out)["DateDerModif"] = QDate::currentDate();
        (*out)["DateE"] = (*in)["DateEcheance"].Value();
        (*out)["DateP"] = p.date;
        (*out)["FlLien"] = (*in)["Ech_Lien"].Value();
        (*out)["NumRela"] = (*in)["Ech_Relance"].Value();
        (*out)["Libelle"] = (*in)["LibelleEcheance"].Value();
        (*out)["ModeP"] = (*in)["ModeDeReglement"].Value();
        (*out)["MontantDev"] = montant;
        (*out)["MontantRglDev"] = regle;
        (*out)["FlRg"] = (*in)["FlRG"].Value().toBool();
        (*out)["Note"] = QString();
        // A refused record does not use up the number: suivant advances after a successful write,
        // so the next due date takes the same one.
        if (!enregistre(*out, c.compteurs))
            continue;
        noteEcheance(*travail, tiers, piece, numero, suivant, boni);
        // A set, because a document with several due dates needs marking once.
        transmis.insert({p.table, piece});
        ++suivant;
    }
    for (const auto& [table, piece] : transmis) {
        auto doc = c.societe.OpenTable(table, QStringLiteral("PrimaryKey"), QStringLiteral("="), {piece});
        if (doc->NoMatch())
            continue;
        doc->Edit();
        (*doc)["EcheanceCreeDansFinanc"] = true;
        doc->Update();
    }
    return true;
}

} // namespace financeconversion
