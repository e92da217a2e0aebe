/*
 * Gives the order tests a company ready to buy: settings, VAT list, two suppliers, two job sites,
 * two purchasable articles and an order object on the test database. SetUp builds them in that
 * order on top of the library fixture, and TearDown undoes them in reverse. The helpers write rows
 * straight into the tables or drive the order through the same entry calls, enter a line, fill its
 * cells, leave it, that the tests use themselves.
 */
#pragma once

#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"
#include "purchasing/orders/CommandeFournisseur.h"

#include "library/LibraryFixture.h"
#include "support/MessageRecorder.h"

#include <memory>

// A coded message as the message window shows it: no icon nor beeps, "@"
// a line break.
inline QString shown(const QString& coded)
{
    // "i#Le nombre@pour un article" becomes "Le nombre" and "pour un article" on two lines. The
    // first character goes whatever it is, then each leading "#".
    QString text = coded.mid(1);
    while (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    return text.replace(QLatin1Char('@'), QLatin1Char('\n'));
}

// An open company with its library, supplier tariffs, follow-ups and the
// order tables; VAT codes 1 at 5.5 % and 2 at 20 %; decimals 2, 2, 2.
class OrderTest : public LibraryTest {
protected:
    OrderTest()
        : LibraryTest({"CmdFou", "CmdFouLigne", "CmdFouSuiv", "ElementPrixAchat", "Fournisseur", "Suivi"})
    {
    }
    void SetUp() override
    {
        LibraryTest::SetUp();
        base->Execute("UPDATE DefSte SET Adr = '3 rue des Forges', CP = '44000', Ville = 'Nantes', DossierEuro = True");
        ChargeParametresSociete();
        setListeTva(QStringLiteral("&0 - Aucun;&1 - 5,50 %;&2 - 20,00 %;#F"));
        add("Fournisseur", {{"Code", "DUPONT"}, {"Nom", "Dupont Matériaux"}});
        add("Fournisseur", {{"Code", "MARTIN"}, {"Nom", "Martin"}});
        add("Suivi", {{"Code", "CHANT1"}, {"Libelle", "Chantier Lebrun"}});
        add("Suivi", {{"Code", "CHANT2"}, {"Libelle", "Chantier Morel"}});
        supply("CIMENT", 8, "Ciment gris\r\n35 kg", 2);
        supply("SABLE", 3, "Sable", 1);
        article("POSE", "M", 20, 30, 40);
        commande = std::make_unique<purchasing::CommandeFournisseur>(*base);
        commande->modeTarif = QStringLiteral("00");  // the tariff tests choose theirs
    }
    void TearDown() override
    {
        // The order was built on *base, so it is destroyed before the base fixture tears down.
        commande.reset();
        setListeTva(QStringLiteral("&0 - Aucun;#F"));
        LibraryTest::TearDown();
    }

    void supply(const QString& code, double pa, const QString& libelle, int tva)
    {
        // Cost equals purchase price here and the sale price is 1.5 times it: CIMENT at 8 has PA
        // 8, Pr 8 and Pv 12.
        add("ElementArt", {{"Code", code}, {"Type", "F"}, {"PA", pa}, {"Pr", pa}, {"Pv", pa * 1.5},
                           {"libellestd", libelle}, {"Unite", "U"}, {"CodeTva", tva}, {"Fg", 10}, {"coef", 1.5}});
    }
    void tariff(const QString& article, int numero, const QString& fournisseur, double prix, double remise)
    {
        // The net price is stored unrounded from the public price and the discount: 40 less 30 %
        // gives 28.
        add("ElementPrixAchat", {{"CodeElem", article}, {"NumPA", numero}, {"CodeFour", fournisseur},
                                 {"PAPublic", prix}, {"RemiseFour", remise}, {"PaNet", prix * (1 - remise / 100)}});
    }

    // A new order to DUPONT, as the window starts one.
    void newOrder(const QString& code = QStringLiteral("CF000001"))
    {
        commande->ChargeCommande(code);
        commande->entete.CodeFou = QStringLiteral("DUPONT");
    }
    // Enters an article line at `ligne` and leaves it.
    void articleLine(int ligne, const QString& code, double qte = 0)
    {
        commande->EntreLigne(ligne);
        // A failed ASSERT leaves this helper only; the calling test goes on, and its own checks
        // then fail too.
        ASSERT_EQ(commande->ValideReference(code), purchasing::Reference::Acceptee) << code.toStdString();
        // With the default 0 no quantity is entered at all, and the line is left as the article
        // filled it.
        if (qte != 0) {
            ASSERT_TRUE(commande->ValideCellule(purchasing::Colonne::Quantite, qte));
        }
        commande->RangeLigne();
    }
    int count(const QString& sql) { return value(sql).toInt(); }

    std::unique_ptr<purchasing::CommandeFournisseur> commande;
};
