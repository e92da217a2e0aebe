// What purchasing and stock use of the subsystems below them, called the
// way they call it: a service that goes missing or changes shape fails to
// build here, before any window of ours breaks on it.

#include "company/settings/Monnaie.h"
#include "company/vat/ListeTva.h"
#include "core/errors/CompanyJournal.h"
#include "core/errors/GereErreur.h"
#include "core/format/Arrondit.h"
#include "core/format/Dates.h"
#include "core/format/Libelles.h"
#include "core/format/Numbers.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "documents/engine/EcheancesDocument.h"
#include "documents/engine/MajCumulsTiers.h"
#include "library/families/CodesFamille.h"
#include "library/stock/MouvementsStock.h"
#include "library/works/CalculeOuvrage.h"
#include "library/works/WorkRepricing.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/ConfirmeSuppression.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"
#include "security/rights/Works.h"
#include "taxes/labels/AfficheMonnaie.h"

#include "library/LibraryFixture.h"

#include <concepts>
#include <memory>

namespace {

// These variables only give the expressions below their types. A requires expression is not
// evaluated, so the null pointers are never followed, not even in *db or *rs.
dao::Recordset* rs = nullptr;
dao::Database* db = nullptr;
std::unique_ptr<dao::Recordset> owned;
QWidget* form = nullptr;
lists::frmZUVListe* list = nullptr;
lists::ListOwner* owner = nullptr;
printing::DescriptionEdition edition;
QString text;

// Core services and data access.
static_assert(requires { { AfficheMessage("!#Texte", "Titre", "+&Oui;-&Non") } -> std::same_as<int>; });
// Without inner braces and an arrow, only the call itself is checked; its result may change type
// unnoticed. Where callers depend on the result, the braced form pins the exact type.
static_assert(requires { GereErreur("Commande fournisseur (BC)"); });
static_assert(requires { AfficheEtat("Enregistrement en cours ..."); });
static_assert(requires { { LitParametre("Devises", "Valeur Euro") } -> std::same_as<QString>; });
static_assert(requires { EcritParametreDossier("Dernier code", "CmdFou", "CF000001"); });
static_assert(requires { { Arrondit(1.005, 2) } -> std::same_as<double>; });
static_assert(requires { { ConvertitNombre("12,5") } -> std::same_as<double>; });
static_assert(requires { { FormateNombre(12.5, 2) } -> std::same_as<QString>; });
static_assert(requires { { FormateDateCourte(QDate()) } -> std::same_as<QString>; });
// The date is never parsed here; the literal only shows that a plain string is accepted.
static_assert(requires { ValideDate("29/02/00"); });
static_assert(requires { { EstVide(QVariant()) } -> std::same_as<bool>; });
static_assert(requires { LitChamp(rs, "Qte"); });
// The result is an owning pointer, so the caller holds the recordset and it is closed no later
// than that pointer's end.
static_assert(requires { { OuvreTable(db, {"CmdFou"}) } -> std::same_as<std::unique_ptr<dao::Recordset>>; });
// The key is a braced list mixing a string and a number, as needed for an index on code and line
// number.
static_assert(requires { { ChercheCle(rs, "=", {"CF000001", 1}) } -> std::same_as<bool>; });
static_assert(requires { { EnregistreModif(rs) } -> std::same_as<int>; });
static_assert(requires { { SupprimeEnregistrement(rs) } -> std::same_as<int>; });
// Takes the owning pointer itself, which is why owned is declared next to the raw rs.
static_assert(requires { FermeRecordset(owned); });
static_assert(requires { { VerifieTableVide(rs) } -> std::same_as<bool>; });
static_assert(requires { ProchainCode(rs, "Code", 8); });
static_assert(requires { EcritDernierCode("CmdFou", "CF000001"); });
static_assert(requires { EcritJournalSociete("texte"); });
static_assert(requires { { SupprimeRetourLigne("a\r\nb") } -> std::same_as<QString>; });
// A named variable is passed rather than a literal, so a version that changes its argument in
// place is accepted too.
static_assert(requires { NettoieLibelle(text, 40); });

// Application shell, company files and settings.
static_assert(requires { { NettoieCode("01 02") } -> std::same_as<QString>; });
static_assert(requires { NiveauCodeFamille("01.02."); });
// Any integer type will do here, whereas same_as elsewhere allows just the one named.
static_assert(requires { { TauxTvaDefaut() } -> std::integral; });
static_assert(requires { { MarqueOuvragesARecalculer("CIMENT") } -> std::same_as<bool>; });
static_assert(requires { RecalculeOuvrage(); });
static_assert(requires { CalculeOuvrage("DALLE"); });
static_assert(requires { { AjouteSiAbsent(rs, "DALLE") } -> std::same_as<bool>; });
// The three recordsets share one type, so the compiler cannot catch them in the wrong order. The
// stock test at the end passes articles, stocks, then movements.
static_assert(requires {
    { EntreeStock(rs, rs, rs, "C", "DUPONT", "CIMENT", QDate(), 5.0, 8.0, "Commande Fournisseur [CF1]") }
        -> std::same_as<bool>;
});
static_assert(requires { { SortieStock(rs, rs, rs, "S", "CIMENT", QDate(), 5.0) } -> std::same_as<bool>; });
static_assert(requires { { SuppMouvement("CIMENT", "E", 5.0, 8.0, rs) } -> std::same_as<bool>; });

// Generic list window, views and queries.
static_assert(requires { lists::OuvreListe(form, "CMDFOU", owner, "Recherche"); });
// The bool has to stay: it is what tells the caller whether to go on with the deletion.
static_assert(requires {
    { lists::ConfirmeSuppression(list, "suppression", "commande", true) } -> std::same_as<bool>;
});

// VAT, payment terms and currency.
static_assert(requires { { TauxTva(2) } -> std::same_as<double>; });
// Called without a date here and with one in the VAT test below, so both forms must remain
// available.
static_assert(requires { { EstPeriodeEuro() } -> std::same_as<bool>; });  // EstFrancTermine
static_assert(requires { taxes::AfficheMonnaie(form, "LblMonnaie"); });

// Document calculation, header and footer.
static_assert(requires { GenereEcheances(*db, "F", *rs, 0.0); });
// Two amounts and two flags follow one another. Swapping either pair would still compile, so this
// line guards the number and kinds of the arguments, not their order.
static_assert(requires { MajCumulsTiers(*db, "F", "DUPONT", 0.0, 10.0, true, false); });
static_assert(requires { { VerifieFactureModifiable(*db, "F", *rs, text) } -> std::same_as<bool>; });
static_assert(requires { { SupprimeReglementsFacture(*db, "F", "FF000001") } -> std::same_as<bool>; });

// Print and report engine.
static_assert(requires { printing::LanceEdition(edition); });
static_assert(requires { { printing::LitParamDefaut("CDEFOUR") } -> std::same_as<int>; });
static_assert(requires { printing::ArreteImpression(); });
static_assert(requires { { printing::ImpressionArretee() } -> std::same_as<bool>; });

// Users, rights and locks.
static_assert(requires { { security::VerifieDroitAcces(84) } -> std::same_as<bool>; });
static_assert(requires { { security::AjouteTravail(84) } -> std::same_as<bool>; });
static_assert(requires { security::TravailExclusifEnCours(84); });  // TermineTravail
// Answers with a text where its neighbours answer with a bool. QString does not convert to bool,
// so callers have to look at the text itself.
static_assert(requires { { security::ReserveDocument(60, "CF000001") } -> std::same_as<QString>; });
static_assert(requires { security::SupprimeTravail(60, "CF000001"); });

// And the few that purchasing leans on for its results, run.
class NeighbourServicesTest : public LibraryTest {
protected:
    // Names the order table on top of what LibraryTest creates; the article and stock tables used
    // below come from that base.
    NeighbourServicesTest() : LibraryTest({"CmdFou"}) {}
};

TEST_F(NeighbourServicesTest, OrderCodesFollowTheLastCodeRecorded)
{
    // Opened once, before any order exists. The later calls must see rows added since through this
    // same recordset.
    auto orders = table("CmdFou", "Code");
    EXPECT_EQ(ProchainCode(orders.get(), "Code", 8).toString(), "00000001") << "an empty table starts anew";
    add("CmdFou", {{"Code", "CF000005"}});
    add("CmdFou", {{"Code", "DV000001"}});
    // DV sorts after CF, so DV000001 is the last code in the index. Its number goes up by one
    // while its prefix and its width of 8 are kept.
    EXPECT_EQ(ProchainCode(orders.get(), "Code", 8).toString(), "DV000002") << "after the last code of the index";
    // A recorded last code takes precedence over the index: the next one is CF000006, although
    // DV000001 still sorts last.
    EcritDernierCode("CmdFou", "CF000005");
    EXPECT_EQ(ProchainCode(orders.get(), "Code", 8).toString(), "CF000006") << "after the code last saved";
}

TEST_F(NeighbourServicesTest, VatRatesAndTheEndOfTheFrancPeriod)
{
    // Entries are separated by semicolons, and the rate is read after the dash with a decimal
    // comma: code 1 gives 5.5.
    setListeTva("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F");
    EXPECT_DOUBLE_EQ(TauxTva(1), 5.5);
    // A code missing from the list gives a rate of 0 and not an error.
    EXPECT_DOUBLE_EQ(TauxTva(9), 0);
    EcritTvaDefaut(2);
    EXPECT_EQ(TauxTvaDefaut(), 2);
    setListeTva("&0 - Aucun;#F");
    // The switch falls between two consecutive days: 31 December 2001 is still in francs, 1
    // January 2002 is in euros.
    EXPECT_FALSE(EstPeriodeEuro(QDate(2001, 12, 31)));
    EXPECT_TRUE(EstPeriodeEuro(QDate(2002, 1, 1)));
}

TEST_F(NeighbourServicesTest, StockEntriesAndExitsWriteTheMovementAndTheStock)
{
    article("CIMENT", "F", 8, 8, 10);
    auto articles = table("ElementArt", "Code");
    auto stocks = table("ElementStock", "CodeElem");
    auto movements = table("ElementMvtStock");
    // Stops the test on failure, since the figures below mean nothing unless both movements went
    // through.
    ASSERT_TRUE(EntreeStock(articles.get(), stocks.get(), movements.get(), "C", "DUPONT", "CIMENT", QDate(2026, 1, 5),
                            10, 8, "Commande Fournisseur [CF1]"));
    ASSERT_TRUE(SortieStock(articles.get(), stocks.get(), movements.get(), "S", "CIMENT", QDate(2026, 1, 6), 4));
    // Quantities in and out are kept in separate columns, so the stock is their difference: 10 - 4
    // = 6.
    EXPECT_DOUBLE_EQ(value("SELECT QttAppro - QttConso FROM ElementStock").toDouble(), 6);
    // The one entry came in at 8 and the exit does not alter the average price, so it stays at 8.
    EXPECT_DOUBLE_EQ(value("SELECT PAMP FROM ElementStock").toDouble(), 8);
    // One movement row for each call, the exit included.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ElementMvtStock").toInt(), 2);
}

} // namespace
