/*
 * Gathers the lines of estimates or invoices that name a supplier into two work tables, then turns
 * those tables into supplier orders. PrepareCommandesAuto empties the tables, walks each document
 * while Niveaux tracks the enclosing levels, and lets Rassemblement add up quantities by supplier,
 * article and price. It then fills the recap amounts. CreeCommandesAuto runs afterwards on the
 * same tables, completes the lines from the article records and has one order written per
 * supplier. Both stages build their lines through lignesFournisseur, which keeps the recap amounts
 * and the orders alike.
 */
#include "purchasing/autoorders/CommandesAuto.h"

#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"
#include "core/format/SqlText.h"
#include "documents/engine/LineRow.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "purchasing/autoorders/OrderWriting.h"

#include <QtGlobal>

#include <array>

namespace purchasing {

namespace {

// A section, a work or a sub-work holding the lines under it.
struct Niveau {
    double quantite = 1;
    bool variante = false;
    bool sousTraite = false;
};

// Remembers the levels open at the current line while a document is read in line order. Slot 2
// takes a work and slot 3 a sub-work, while a section takes the slot of its own depth, from 0 to
// 3. A slot that is not in use keeps the neutral Niveau: quantity 1 and no flags.
class Niveaux {
public:
    // Gives true for a line that holds the ones under it.
    bool suit(const LigneDocument& l)
    {
        // A line that opens a level replaces the one in its slot. An ordinary line can close
        // levels instead: with NivOuv 0 it leaves the work and sub-work, with NivOuv 1 it leaves
        // the sub-work and stays in the work.
        if (l.Type == u'T')
            prend(qBound(0, int(l.NivTr) - 1, 3), l);
        else if (l.Type == u'O')
            prend(2, l);
        else if (l.Type == u'o')
            prend(3, l);
        else if (l.NivOuv == 0 && courant_ >= 2)
            remet(1);
        else if (l.NivOuv == 1 && courant_ == 3)
            remet(2);
        else
            return false;
        // An ordinary line that has just closed a level still gives false, so the caller goes on
        // to order it.
        return l.Type == u'T' || l.Type == u'O' || l.Type == u'o';
    }
    double quantite() const
    {
        // Nested quantities multiply: a section of 2 holding a work of 3 gives 6, so a line of 5
        // under them stands for 30.
        double q = 1;
        for (const Niveau& n : niveaux_)
            q *= n.quantite;
        return q;
    }
    bool variante() const
    {
        for (const Niveau& n : niveaux_)
            if (n.variante)
                return true;
        return false;
    }
    bool sousTraite() const
    {
        for (const Niveau& n : niveaux_)
            if (n.sousTraite)
                return true;
        return false;
    }

private:
    void prend(int niveau, const LigneDocument& l)
    {
        // Deeper levels are cleared first; otherwise a new section would keep the quantity and
        // flags of the last work of the section before it.
        remet(niveau);
        niveaux_[size_t(niveau)] = {l.Qte, l.Drapeaux.Variante, l.isSubcontracted()};
    }
    // Back at `niveau`: the levels below it are left.
    void remet(int niveau)
    {
        for (int n = niveau + 1; n < 4; ++n)
            niveaux_[size_t(n)] = Niveau();
        courant_ = niveau;
    }

    std::array<Niveau, 4> niveaux_{};
    int courant_ = 0;
};

// Gives the factor that brings a document's prices into the company's currency. With a rate of
// 6.5, a price of 13 in a non-euro document becomes 2 for a euro company, and a euro price of 2
// becomes 13 the other way. The factor is 1 when the currencies agree or the rate is zero, which
// also avoids dividing by zero.
double facteurDevise(bool documentEuro)
{
    const CompanyParameters& p = companyParameters();
    if (documentEuro == p.DossierEuro || p.TauxEuro == 0)
        return 1;
    return p.DossierEuro ? 1 / p.TauxEuro : p.TauxEuro;
}

// Keeps the work tables and the article table open for the whole gathering. The work tables must
// already exist with their "Code" and "CodeFour" indexes, since Seek works on a table-type
// recordset with a current index. The options are held by reference and must outlive the object.
class Rassemblement {
public:
    Rassemblement(dao::Database& db, const OrderWorkTables& tables, const OptionsCommandesAuto& options)
        : db_(db), options_(options), p_(NombreDecimales("P"))
    {
        lignes_ = db.OpenRecordset(tables.lignes, dao::dbOpenTable);
        lignes_->SetIndex(QStringLiteral("Code"));
        recap_ = db.OpenRecordset(tables.recap, dao::dbOpenTable);
        recap_->SetIndex(QStringLiteral("CodeFour"));
        articles_ = db.OpenTable(QStringLiteral("ElementArt"), QStringLiteral("Code"));
    }

    void document(const QString& code)
    {
        const QString table = options_.factures ? QStringLiteral("Facture") : QStringLiteral("Devis");
        auto entete = db_.OpenRecordset(
            QStringLiteral("SELECT DossierEuro FROM ") + table + QStringLiteral(" WHERE Code = ") + sqlText(code),
            dao::dbOpenSnapshot);
        // A code without a header adds nothing, and the run goes on with the next document.
        if (entete->Eof())
            return;
        const double facteur = facteurDevise(entete->Fields(0).Value().toBool());
        auto rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral("Ligne WHERE Code = ")
                                        + sqlText(code) + QStringLiteral(" ORDER BY NumLig"),
                                    dao::dbOpenSnapshot);
        // The levels start afresh for each document, and the NumLig order above is what lets them
        // be deduced from the lines read before.
        Niveaux niveaux;
        for (; !rs->Eof(); rs->MoveNext()) {
            LigneDocument l;
            ChargeLigneDocument(*rs, l);
            // suit comes first in the test because it must see every line, even those skipped, to
            // keep the levels right.
            if (niveaux.suit(l) || (l.Type != u'F' && l.Type != u' '))
                continue;
            ligne(l, niveaux, facteur);
        }
    }

private:
    void ligne(const LigneDocument& l, const Niveaux& niveaux, double facteur)
    {
        const QString fournisseur = l.FourSsTrait.trimmed();
        // A line is left out when it or a level above it is a variant, when subcontracted levels
        // are excluded and it stands under one, when it has no supplier, or when its supplier is
        // not among those asked for.
        if (l.Drapeaux.Variante || niveaux.variante() || (!options_.sousTraitance && niveaux.sousTraite())
            || fournisseur.isEmpty() || !dansFiltre(options_.filtres.fournisseurs, fournisseur))
            return;
        // The family filter acts only on lines whose article is found: a line without an article,
        // or with an unknown one, passes. A known article without a family is refused.
        if (!options_.filtres.familles.isEmpty() && !l.CodeElem.isEmpty()) {
            articles_->Seek(QStringLiteral("="), {l.CodeElem});
            if (!articles_->NoMatch()) {
                const QString famille = articles_->Fields(QStringLiteral("Famille")).Value().toString();
                if (famille.isEmpty() || !dansFiltre(options_.filtres.familles, famille))
                    return;
            }
        }
        const double quantite = l.Qte * niveaux.quantite();
        if (quantite == 0)
            return;
        // The price is rounded before the search because it is part of the key; two prices that
        // round to the same value share one row.
        const double prix = Arrondit(l.Prix.Deb * facteur, p_);
        bool existe = false;
        // A line without an article code is never merged, since its label alone tells it apart; it
        // gets its own row.
        if (!l.CodeElem.isEmpty()) {
            lignes_->Seek(QStringLiteral("="), {fournisseur, l.CodeElem, prix});
            existe = !lignes_->NoMatch();
        }
        if (existe) {
            // The successful Seek has left the recordset on the matching row, so Edit changes that
            // one and its quantity grows.
            lignes_->Edit();
            lignes_->Fields(QStringLiteral("Qte")).SetValue(lignes_->Fields(QStringLiteral("Qte")).Value().toDouble()
                                                            + quantite);
        } else {
            lignes_->AddNew();
            lignes_->Fields(QStringLiteral("CodeFour")).SetValue(fournisseur);
            lignes_->Fields(QStringLiteral("CodeElem")).SetValue(l.CodeElem.left(20));
            lignes_->Fields(QStringLiteral("Libelle")).SetValue(libelleLigne(l.Libelle));
            lignes_->Fields(QStringLiteral("Unite")).SetValue(l.Unite.left(3));
            lignes_->Fields(QStringLiteral("Qte")).SetValue(quantite);
            lignes_->Fields(QStringLiteral("PA")).SetValue(prix);
        }
        lignes_->Update();
        // The supplier enters the recap once, with a zero amount that totaliseRecap replaces when
        // all documents are read.
        recap_->Seek(QStringLiteral("="), {fournisseur});
        if (recap_->NoMatch()) {
            recap_->AddNew();
            recap_->Fields(QStringLiteral("CodeFour")).SetValue(fournisseur);
            recap_->Fields(QStringLiteral("MontantHT")).SetValue(0.0);
            recap_->Update();
        }
    }

    dao::Database& db_;
    const OptionsCommandesAuto& options_;
    int p_;
    std::unique_ptr<dao::Recordset> lignes_;
    std::unique_ptr<dao::Recordset> recap_;
    std::unique_ptr<dao::Recordset> articles_;
};

// The supplier's order lines before their articles are looked up: one per
// article and price (a row without article stands alone), its quantity the
// sum of the rows' each rounded to Q decimals.
std::vector<LigneACommander> lignesFournisseur(dao::Database& db, const OrderWorkTables& tables,
                                               const QString& fournisseur)
{
    const int q = NombreDecimales("Q");
    std::vector<LigneACommander> lignes;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT CodeElem, Libelle, Unite, Qte, PA FROM [%1] WHERE "
                                              "CodeFour = %2 ORDER BY CodeElem, PA")
                                   .arg(tables.lignes, sqlText(fournisseur)),
                               dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString article = rs->Fields(0).Value().toString();
        const double prix = rs->Fields(4).Value().toDouble();
        // Each row is rounded before being added: with two decimals, two rows of 1.234 give 1.23 +
        // 1.23 = 2.46, not 2.47.
        const double qte = Arrondit(rs->Fields(3).Value().toDouble(), q);
        // Comparing with the last line is enough, because the query's order puts rows of the same
        // article and price next to each other.
        if (!article.isEmpty() && !lignes.empty() && lignes.back().codeElem == article
            && lignes.back().paNet == prix) {
            lignes.back().qte += qte;
            continue;
        }
        // The line starts as type "N" with gross and net price equal and no discount;
        // completeArticle may change this when the order is created.
        LigneACommander l;
        l.typeLig = QStringLiteral("N");
        l.codeElem = article;
        l.libelle = rs->Fields(1).Value().toString();
        l.unite = rs->Fields(2).Value().toString();
        l.qte = qte;
        l.pa = prix;
        l.paNet = prix;
        lignes.push_back(l);
    }
    return lignes;
}

// Each supplier's amount is the total its order will have.
void totaliseRecap(dao::Database& db, const OrderWorkTables& tables)
{
    auto recap = db.OpenRecordset(tables.recap, dao::dbOpenTable);
    for (; !recap->Eof(); recap->MoveNext()) {
        double ht = 0;
        // The net price and the quantity are not altered by completeArticle, so the amounts summed
        // here are those CreeCommande will sum.
        for (const LigneACommander& l :
             lignesFournisseur(db, tables, recap->Fields(QStringLiteral("CodeFour")).Value().toString()))
            ht += MontantHTLigne(l);
        recap->Edit();
        recap->Fields(QStringLiteral("MontantHT")).SetValue(Arrondit(ht, NombreDecimales("T")));
        recap->Update();
    }
}

// Known articles give the line their label, unit and VAT code, and the
// supplier's tariff whose net is the cost gives its gross price and discount.
void completeArticle(dao::Database& db, dao::Recordset& articles, const QString& fournisseur, LigneACommander& l,
                     int tvaDefaut)
{
    // The default VAT code stays on lines without an article and on those whose article is not
    // found.
    l.codeTva = tvaDefaut;
    if (l.codeElem.isEmpty())
        return;
    articles.Seek(QStringLiteral("="), {l.codeElem});
    // An unknown article loses its code, but the line is still ordered as type "N" with the label
    // and unit taken from the document.
    if (articles.NoMatch()) {
        l.codeElem.clear();
        return;
    }
    l.typeLig = QStringLiteral("F");
    l.codeTva = articles.Fields(QStringLiteral("CodeTva")).Value().toInt();
    l.libelle = articles.Fields(QStringLiteral("libellestd")).Value().toString();
    l.unite = articles.Fields(QStringLiteral("Unite")).Value().toString();
    auto tarif = db.OpenRecordset(QStringLiteral("SELECT PAPublic, RemiseFour, PaNet FROM ElementPrixAchat WHERE "
                                                 "CodeFour = %1 AND CodeElem = %2")
                                      .arg(sqlText(fournisseur), sqlText(l.codeElem)),
                                  dao::dbOpenSnapshot);
    // Only the first tariff row is looked at, and its net price must equal the line's exactly.
    // With a public price of 100, a discount of 20 and a net of 80, a line at 80 becomes 100 less
    // 20; a line at 79 keeps 79 as its gross price without discount.
    if (!tarif->Eof() && tarif->Fields(2).Value().toDouble() == l.paNet) {
        l.pa = tarif->Fields(0).Value().toDouble();
        l.remise = tarif->Fields(1).Value().toDouble();
    }
}

} // namespace

int PrepareCommandesAuto(dao::Database& db, const OrderWorkTables& tables, const QStringList& documents,
                         const OptionsCommandesAuto& options)
{
    prepareTablesCommandesAuto(db, tables);
    {
        // The block closes the gathering's recordsets before the recap is opened again and
        // totalled.
        Rassemblement rassemblement(db, tables, options);
        for (const QString& code : documents)
            rassemblement.document(code);
    }
    totaliseRecap(db, tables);
    return db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(tables.recap), dao::dbOpenSnapshot)
        ->Fields(0)
        .Value()
        .toInt();
}

QStringList CreeCommandesAuto(dao::Database& db, const OrderWorkTables& tables)
{
    const int tvaDefaut = TauxTvaDefaut();
    QStringList fournisseurs;
    {
        // The suppliers are copied to a list so that this recordset is closed before any order is
        // written.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT CodeFour FROM [%1] ORDER BY CodeFour").arg(tables.recap),
                                   dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            fournisseurs << rs->Fields(0).Value().toString();
    }
    auto articles = db.OpenTable(QStringLiteral("ElementArt"), QStringLiteral("Code"));
    QStringList codes;
    // Shared by all the suppliers, so a fallback code search resumes after the last number tried
    // instead of starting again.
    int compteur = 0;
    for (const QString& fournisseur : fournisseurs) {
        std::vector<LigneACommander> lignes = lignesFournisseur(db, tables, fournisseur);
        if (lignes.empty())
            continue;
        for (LigneACommander& l : lignes)
            completeArticle(db, *articles, fournisseur, l, tvaDefaut);
        // An empty code means that this order was not written; the other suppliers are still
        // handled, so the list can be shorter than the recap.
        const QString code = CreeCommande(db, fournisseur, lignes, compteur);
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

} // namespace purchasing
