/*
 * These tests drive the import window from opening to the finished import and check the articles,
 * suppliers and settings left in the company. The fixture replaces the two things a test cannot
 * supply by hand: the opener of the CD's database, which hands out an SQLite one, and the message
 * boxes, which are recorded and answered by code. Settings and rows read at opening must therefore
 * be written before open() is called. The lists the window brings up are found among the
 * application's widgets by their type and operated by clicking their controls.
 */
#include "catalogues/cletariff/SourcesCle.h"
#include "catalogues/cletariffwindow/frmInterCle.h"
#include "catalogues/cletariffwindow/frmInterCleRem.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "core/taskfile/Taches.h"
#include "lists/window/frmZUVListe.h"
#include "platform/access/AccessReader.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/files/Paths.h"
#include "security/rights/Rights.h"
#include "support/FormTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <functional>

namespace {

// A company with two manufacturers on the tariff CD, LEGRAND (12) with the
// user's discounts and SCHNEIDER (7) without; the CD is an SQLite copy of its
// tables read through the opener, in drive D.
class ImportWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const QString dossier = createCompany("Entreprise Martin");
        // Written before OuvreSociete, so that the company is opened with this setting already in
        // place.
        writeDefSte(dossier, [](DefSteRow& r) { r.set(QStringLiteral("DecPU"), 2); });
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
        auto& db = *companyDatabase();
        db.Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', '', 10, 0)");
        db.Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('12', 'A', 10, 5)");
        // Discount rows are enough to make a manufacturer usual: ImportCleFamille is not filled
        // here, yet opening the window finds 12 and 7. Tests that want fewer usual ones delete
        // rows before open().
        db.Execute("INSERT INTO RemiseCle (CodeFam, CodeRem, Remise1, Remise2) VALUES ('7', 'B', 50, 0)");
        db.Execute("INSERT INTO Fournisseur (Code, Nom) VALUES ('F001', 'Grossiste du Sud')");
        buildCd();
        // Matches Id_Societe in the AGENCES row of the CD. With 0 the window refuses to open.
        tarif.idSociete = 3;
        // Each message is recorded before it is answered. Unless a test sets answer, the reply is
        // 1, which lets the import go on.
        messages = std::make_unique<modal::ScopedResponder<messages::MessageRequest>>(
            [this](const messages::MessageRequest& r) {
                texts << r.text();
                titles << r.title;
                return answer ? answer(r) : 1;
            });
        // The path is only noted, never used: whatever is asked for, the same SQLite tables are
        // handed out.
        accessdb::setOpener([this](const QString& path) {
            opened << path;
            return cletariff::tablesSqlite(*cd);
        });
    }
    void TearDown() override
    {
        // Lists and grids go before the main window they were opened from. The opener is cleared
        // before the database it dereferences is released, and the messages stay answered until
        // the windows are gone.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmInterCleRem*>(w))
                delete w;
        if (form)
            delete form.data();
        accessdb::setOpener({});
        messages.reset();
        files::clearDriveFolders();
        cd.reset();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    void buildCd()
    {
        // An empty file with the expected name is enough for the CD to be found on drive D. Its
        // content is not read, since the opener returns the SQLite tables.
        QDir(dir.path()).mkpath("cd/BASE");
        QFile marque(dir.filePath("cd/BASE/CDROM.MDB"));
        ASSERT_TRUE(marque.open(QIODevice::WriteOnly));
        files::setDriveFolder(QLatin1Char('D'), dir.filePath("cd"), 5);
        cd = dao::CreateDatabase(dir.filePath("cd.sqlite"));
        cd->Execute("CREATE TABLE AGENCES (Id_Societe TEXT(5), ID_AGENCE TEXT(20), Agence TEXT(60), Resp TEXT(30),"
                    " Adr1 TEXT(50), Adr2 TEXT(50), Cp TEXT(15), Ville TEXT(25), Tel TEXT(20), Fax TEXT(20))");
        cd->Execute("CREATE TABLE CONSTRUCTEURS (ID_CONSTRUCTEUR TEXT(5), CONSTRUCTEUR TEXT(50))");
        cd->Execute("CREATE TABLE Remises (ID_CONSTRUCTEUR TEXT(5), CONSTRUCTEUR TEXT(50), CODE_REMISE TEXT(5))");
        // Product families refer to their manufacturer by name, while discount families also carry
        // its identifier. The name must be spelled as in CONSTRUCTEURS for the family to appear in
        // the grid.
        cd->Execute("CREATE TABLE Familles (CONSTRUCTEUR TEXT(50), CODE_FAMILLE TEXT(5))");
        cd->Execute("CREATE TABLE PRODUITS (ID_CONSTRUCTEUR TEXT(5), CODE_PRODUIT TEXT(20), LIBELLE_PRODUIT TEXT(50),"
                    " PRIX TEXT(20), UNITE_VENTE TEXT(5), CODE_TAXE TEXT(2), CODE_REMISE TEXT(5), CODE_FAMILLE TEXT(5),"
                    " INFO TEXT(50), CATEGORIE TEXT(30))");
        cd->Execute("INSERT INTO AGENCES VALUES ('3', 'LYON1', 'AGENCE DE LYON', 'M. PIC', '1 rue A', '', '69007', 'LYON',"
                    " '0400000000', '')");
        cd->Execute("INSERT INTO CONSTRUCTEURS VALUES ('12', 'LEGRAND')");
        cd->Execute("INSERT INTO CONSTRUCTEURS VALUES ('7', 'SCHNEIDER')");
        cd->Execute("INSERT INTO Remises VALUES ('12', 'LEGRAND', 'A')");
        cd->Execute("INSERT INTO Familles VALUES ('LEGRAND', '101')");
        // Discount family A gives this product 10% then 5%. It has no product family, so the
        // search goes straight to the discount family.
        cd->Execute("INSERT INTO PRODUITS VALUES ('12', 'DX16A', 'DISJONCTEUR 16A', '100.00', 'U', '1', 'A', '', '', '')");
        cd->Execute("INSERT INTO PRODUITS VALUES ('7', 'GAINE20', 'GAINE ICTA 20', '10', 'U', '1', 'B', '', '', '')");
    }
    // False means the window declined to open, which is the expected outcome of one test.
    // Otherwise the window is made active so that keys and focus work.
    bool open()
    {
        form = frmInterCle::Ouvre(nullptr, tarif);
        if (form)
            QApplication::setActiveWindow(form);
        return !form.isNull();
    }
    // A closed list can survive as a hidden widget, so finding one of the right type is not
    // enough: it must also be visible and not unloaded. Returns null when no such list is on
    // screen.
    static lists::frmZUVListe* shownList(const QString& type)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && !l->isUnloaded() && l->GetType() == type)
                return l;
        return nullptr;
    }
    // Controls of one kind share an object name and are told apart by their Index property, so
    // both are needed to find one.
    static void press(lists::frmZUVListe* l, int index, const char* kind = "Bouton")
    {
        for (QWidget* w : l->findChildren<QWidget*>(QString::fromLatin1(kind)))
            if (w->property("Index").toInt() == index)
                if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                    // The click lands near the left edge, where a check box has its mark. The
                    // middle of a wide check box may lie outside the part that reacts.
                    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
                    return;
                }
        // Reported as a failure, otherwise a missing control would look like a click without
        // effect.
        ADD_FAILURE() << "no control " << index;
    }
    // First column of the first row, or an invalid QVariant if there is no row, so tests use
    // isValid() to ask whether a record exists.
    QVariant value(const QString& sql)
    {
        auto rs = companyDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    QString setting(const QString& key) { return LitParametreDossier(QStringLiteral("Grossistes"), key); }

    wholesalers::ValeursGrossiste tarif;
    std::unique_ptr<dao::Database> cd;
    std::unique_ptr<modal::ScopedResponder<messages::MessageRequest>> messages;
    // Left empty, it means the default reply 1. A test that sets it can change or clear it between
    // two steps.
    std::function<int(const messages::MessageRequest&)> answer;
    QStringList texts;
    QStringList titles;
    QStringList opened;
    QPointer<frmInterCle> form;
    // As a member it lasts for the whole life of the fixture, SetUp and TearDown included.
    security::ScopedSuspend rights;
};

} // namespace

TEST_F(ImportWindowTest, AnInstallationNeverSetUpForTheTariffOpensNothing)
{
    tarif.idSociete = 0;
    EXPECT_FALSE(open());
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0], QStringLiteral("Tarif SONEPAR Sud-Est"));
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Velmarot n'a pas été paramétré pour l'importation\ndu tarif SONEPAR")));
    // The refusal comes before any access to the CD.
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ImportWindowTest, OpeningReadsTheCdAndTheKeptSettings)
{
    // GONE is not in the Fournisseur table, where only F001 exists. The other two settings choose
    // the text files as source and untick the selection of manufacturers.
    EcritParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("SONEPAR"), QStringLiteral("GONE"));
    EcritParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("SelTarif SONEPAR"), QStringLiteral("Fichier"));
    EcritParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("SelConst SONEPAR"), QStringLiteral("0"));
    ASSERT_TRUE(open()) << texts.join('|').toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Interface SONEPAR Sud-Est"));
    // Exactly one path, so the CD is opened once for everything read at opening.
    EXPECT_EQ(opened, QStringList{files::folderText(dir.filePath("cd/BASE")) + QStringLiteral("CDROM.MDB")});
    EXPECT_EQ(form->habituels(), QStringLiteral(";12;7;"));
    // The agencies of the CD have been copied into the company's own table.
    EXPECT_EQ(value("SELECT Nom FROM ImportCleAgc WHERE Code = 'LYON1'").toString(), QStringLiteral("AGENCE DE LYON"));
    // A code that is no longer a supplier is forgotten.
    EXPECT_EQ(form->Saisie[3]->Text(), QString());
    // The stale code is erased from the stored settings at opening, not just left out of the
    // field.
    EXPECT_EQ(setting("SONEPAR"), QString());
    // No test data set this one: opening the window stores PR as its starting value.
    EXPECT_EQ(setting("PaPublicSONEPAR"), QStringLiteral("PR"));
    EXPECT_TRUE(form->CocheTarif[1]->isChecked());
    EXPECT_FALSE(form->CocheTarif[0]->isChecked());
    EXPECT_TRUE(form->Saisie[4]->isEnabled());
    EXPECT_FALSE(form->SelFourni->isChecked());

    // The rates follow each other.
    ctl::StdSais* fg = form->Saisie[0];
    // The coefficient is worked out as the focus leaves a rate, hence the moves from field to
    // field: 1.10 × 1.20 = 1.32.
    fg->setFocus();
    fg->selectAll();
    QTest::keyClicks(fg, "10");
    form->Saisie[1]->setFocus();
    form->Saisie[1]->selectAll();
    QTest::keyClicks(form->Saisie[1], "20");
    form->Saisie[2]->setFocus();
    EXPECT_DOUBLE_EQ(form->Saisie[2]->valeur(), 1.32);
}

TEST_F(ImportWindowTest, DetailOpensTheDiscountGridOfTheChosenUsualManufacturer)
{
    ASSERT_TRUE(open());
    form->Bouton_Click(2);
    lists::frmZUVListe* usuels = shownList(QStringLiteral("CLE_FAM"));
    ASSERT_NE(usuels, nullptr);
    EXPECT_EQ(usuels->windowTitle(), QStringLiteral("Constructeurs habituels"));
    EXPECT_EQ(usuels->NbrTotal(), 2);
    usuels->ChercherPremier(QStringLiteral("CodeFam"), QStringLiteral("12"));
    // The button acts on the current line, so the test makes sure that the search really stopped
    // on 12.
    ASSERT_EQ(usuels->valeur(QStringLiteral("CodeFam")).toString(), QStringLiteral("12"));
    press(usuels, 1);
    frmInterCleRem* grille = nullptr;
    // Looks through all widgets, not only top-level ones, so the grid is found whatever its
    // parent.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* g = qobject_cast<frmInterCleRem*>(w); g && g->isVisible())
            grille = g;
    ASSERT_NE(grille, nullptr);
    EXPECT_EQ(grille->Saisie[0]->text(), QStringLiteral("12"));
    QStringList codes;
    for (int i = 1; i <= grille->grille().CurMaxLigne(); ++i)
        codes << grille->grille().DonneeL(i, "CodeRem").toString();
    // These codes come from the CD: A from its discount families, 101 from its product families.
    // The company tables were not given any.
    EXPECT_EQ(codes, (QStringList{"Familles de remise :", "A", "", "Familles de produit :", "101"}));
    EXPECT_TRUE(shownList(QStringLiteral("CLE_FAM"))) << "the list stays open behind the grid";
    delete grille;
}

TEST_F(ImportWindowTest, RemovingAUsualManufacturerAnsweredNonKeepsItsDiscounts)
{
    ASSERT_TRUE(open());
    form->Bouton_Click(2);
    lists::frmZUVListe* usuels = shownList(QStringLiteral("CLE_FAM"));
    ASSERT_NE(usuels, nullptr);
    usuels->ChercherPremier(QStringLiteral("CodeFam"), QStringLiteral("7"));
    // The refusal, 2, has to come first: answering 1 removes the manufacturer, and there would be
    // nothing left to refuse.
    for (const int reponse : {2, 1}) {
        answer = [reponse](const messages::MessageRequest&) { return reponse; };
        texts.clear();
        press(usuels, 3);
        ASSERT_EQ(titles.last(), QStringLiteral("Attention"));
        EXPECT_TRUE(texts.last().endsWith(QStringLiteral("7 - SCHNEIDER")));
        const bool garde = reponse == 2;
        EXPECT_EQ(value("SELECT Visu FROM ImportCleFamille WHERE CodeFam = '7'").toBool(), garde) << reponse;
        // Accepting does two things, clearing the flag and deleting the discounts; refusing must
        // leave both as they were.
        EXPECT_EQ(value("SELECT COUNT(*) FROM RemiseCle WHERE CodeFam = '7'").toInt(), garde ? 1 : 0) << reponse;
    }
    // Closing the list reads the usual manufacturers again.
    press(usuels, 0);
    EXPECT_EQ(form->habituels(), QStringLiteral(";12;"));
}

TEST_F(ImportWindowTest, ValiderImportsTheUsualManufacturersFromTheCdWithTheirDiscounts)
{
    // With this setting at 0 the import starts directly from the button, without first showing the
    // list of manufacturers to choose from.
    EcritParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("SelConst SONEPAR"), QStringLiteral("0"));
    ASSERT_TRUE(open());
    // A rate in this field, together with the tariff price adopted as cost price, would raise a
    // question before the import.
    form->Saisie[0]->SetText(QString());
    form->Saisie[3]->SetText(QStringLiteral("F001"));
    form->Bouton_Click(1);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(), QStringLiteral("La conversion est terminée.\n2 familles d'articles ont été créées,\n2 articles ont "
                                           "été créés."))
        << texts.join('|').toStdString();
    // 100 less 10% is 90, less 5% is 85.5, stored with the single equivalent discount of 14.5.
    EXPECT_EQ(value("SELECT PaNet FROM ElementPrixAchat WHERE CodeElem = '12-DX16A'").toDouble(), 85.5);
    EXPECT_EQ(value("SELECT RemiseFour FROM ElementPrixAchat WHERE CodeElem = '12-DX16A'").toDouble(), 14.5);
    EXPECT_EQ(value("SELECT CodeFour FROM ElementPrixAchat WHERE CodeElem = '7-GAINE20'").toString(), QStringLiteral("F001"));
    // The article code keeps the identifier as it is, while the family uses the form padded to
    // four digits with a final point.
    EXPECT_EQ(value("SELECT Famille FROM ElementArt WHERE Code = '12-DX16A'").toString(), QStringLiteral("0012."));
    // A completed import keeps the choices made in the window for the next opening.
    EXPECT_EQ(setting("SONEPAR"), QStringLiteral("F001"));
    EXPECT_EQ(setting("SelTarif SONEPAR"), QStringLiteral("CD"));
    EXPECT_EQ(setting("SelConst SONEPAR"), QStringLiteral("0"));
    EXPECT_EQ(setting("Monnaie SONEPAR"), form->tarifEuro() ? QStringLiteral("E") : QStringLiteral("F"));
}

TEST_F(ImportWindowTest, TheListToImportStartsOnTheUsualOnesAndItsValiderRunsTheImport)
{
    // Done before opening, so that 7 is no longer usual when the window reads the manufacturers.
    companyDatabase()->Execute("DELETE FROM RemiseCle WHERE CodeFam = '7'");
    ASSERT_TRUE(open());
    // The SelConst setting was not written, and the box is then ticked, so Bouton 1 shows the list
    // instead of importing.
    ASSERT_TRUE(form->SelFourni->isChecked());
    ASSERT_EQ(form->habituels(), QStringLiteral(";12;"));
    form->Saisie[0]->SetText(QString());
    // No associated agency: the user confirms.
    form->Bouton_Click(1);
    lists::frmZUVListe* liste = shownList(QStringLiteral("CLE_CONST"));
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->windowTitle(), QStringLiteral("Constructeurs habituels à intégrer"));
    // This button runs the import itself; no second click in the main window is needed.
    press(liste, 1);
    EXPECT_TRUE(titles.contains(QStringLiteral("Agence associée")));
    EXPECT_TRUE(value("SELECT Code FROM ElementArt WHERE Code = '12-DX16A'").isValid());
    // The product of 7 is on the CD but must stay out, since its manufacturer was not in the list.
    EXPECT_FALSE(value("SELECT Code FROM ElementArt WHERE Code = '7-GAINE20'").isValid());
}

TEST_F(ImportWindowTest, TheFileSourceRefusesAFileOfAnotherLengthAndReadsTheNext)
{
    EcritParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("SelConst SONEPAR"), QStringLiteral("0"));
    QDir(dir.path()).mkpath("txt");
    QFile mauvais(dir.filePath("txt/A.TXT"));
    ASSERT_TRUE(mauvais.open(QIODevice::WriteOnly));
    // 70 characters, neither of the accepted lengths, so this file gives a message and no article.
    mauvais.write(QByteArray(70, 'X') + "\r\n");
    mauvais.close();
    QFile bon(dir.filePath("txt/B.TXT"));
    ASSERT_TRUE(bon.open(QIODevice::WriteOnly));
    // A 73-character line with a price of 10000 hundredths, 100.00, and blank discount and family
    // codes.
    bon.write(QByteArray("12  DX20A               DISJONCTEUR 20A         0000010000      U 1      \r\n"));
    bon.close();
    ASSERT_TRUE(open());
    form->Saisie[0]->SetText(QString());
    form->Saisie[3]->SetText(QStringLiteral("F001"));
    // A real click rather than setChecked, so that the window reacts and unticks the other source.
    QTest::mouseClick(form->CocheTarif[1], Qt::LeftButton, {}, QPoint(4, form->CocheTarif[1]->height() / 2));
    ASSERT_TRUE(form->CocheTarif[1]->isChecked());
    ASSERT_FALSE(form->CocheTarif[0]->isChecked());
    // The folder is set after the choice of source, since this field belongs to the text files.
    form->Saisie[4]->SetText(dir.filePath("txt"));
    form->Bouton_Click(1);
    EXPECT_TRUE(titles.contains(QStringLiteral("Fichier non traité"))) << titles.join('|').toStdString();
    // Unlike the import from the CD, the message mentions no families, and the wording changes to
    // the singular.
    EXPECT_EQ(texts.last(), QStringLiteral("La conversion est terminée.\n1 article a été créé."));
    // Without a discount code the global 10% of manufacturer 12 applies: 100 becomes 90.
    EXPECT_EQ(value("SELECT PaNet FROM ElementPrixAchat WHERE CodeElem = '12-DX20A'").toDouble(), 90);
    EXPECT_EQ(setting("SelTarif SONEPAR"), QStringLiteral("Fichier"));
}

TEST_F(ImportWindowTest, AnAgencyChosenInItsListBecomesTheSupplierOfTheImport)
{
    EcritParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("SelConst SONEPAR"), QStringLiteral("0"));
    ASSERT_TRUE(open());
    ctl::StdSais* associe = form->Saisie[3];
    associe->setFocus();
    QTest::keyClick(associe, Qt::Key_F4);
    lists::frmZUVListe* agences = shownList(QStringLiteral("CLE_AGC"));
    ASSERT_NE(agences, nullptr);
    EXPECT_EQ(agences->windowTitle(), QStringLiteral("Liste des agences de la société SONEPAR Sud-Est"));
    // "Fermer" hides the list; the next F4 shows the same one again.
    press(agences, 0);
    // Hidden is not unloaded. The list keeps its place in memory, which is why the same pointer is
    // expected from the next F4.
    EXPECT_FALSE(agences->isVisible());
    EXPECT_FALSE(agences->isUnloaded());
    EXPECT_TRUE(form->isEnabled()) << "the hidden list holds the window no more";
    // Closing the list does not give the focus back in the test, so the window is made active
    // again before the key is sent.
    QApplication::setActiveWindow(form);
    associe->setFocus();
    QTest::keyClick(associe, Qt::Key_F4);
    ASSERT_EQ(shownList(QStringLiteral("CLE_AGC")), agences);
    press(agences, 1);
    // The field holds an agency code for now, and the label beside it says so. It becomes a
    // supplier only when the import runs.
    EXPECT_EQ(associe->Text(), QStringLiteral("LYON1"));
    EXPECT_EQ(form->Texte[3]->text(), QStringLiteral("Agence:"));
    EXPECT_EQ(form->Label3->text(), QStringLiteral("AGENCE DE LYON"));

    form->Saisie[0]->SetText(QString());
    texts.clear();
    form->Bouton_Click(1);
    // The new supplier's code is generated by the import, so the record is looked up by its name,
    // made of the company and the agency.
    const QString nouveau = value("SELECT Code FROM Fournisseur WHERE Nom = 'SONEPAR - AGENCE DE LYON'").toString();
    ASSERT_FALSE(nouveau.isEmpty()) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("L'agence a été intégrée sous le code fournisseur '") + nouveau
                               + QStringLiteral("'.")));
    EXPECT_EQ(value("SELECT Interloc FROM Fournisseur WHERE Code = '" + nouveau + "'").toString(), QStringLiteral("M. PIC"));
    // The new code replaces the agency's in the field, in the articles and in the settings, so the
    // next import finds an existing supplier.
    EXPECT_EQ(associe->Text(), nouveau);
    EXPECT_EQ(form->Texte[3]->text(), QStringLiteral("Fournisseur:"));
    EXPECT_EQ(value("SELECT CodeFour FROM ElementPrixAchat WHERE CodeElem = '12-DX16A'").toString(), nouveau);
    EXPECT_EQ(setting("SONEPAR"), nouveau);
}

TEST_F(ImportWindowTest, WithoutUsualManufacturersTheUserIsWelcomedAndChoosesThem)
{
    // With every discount row gone before opening, no manufacturer is usual.
    companyDatabase()->Execute("DELETE FROM RemiseCle");
    ASSERT_TRUE(open());
    ASSERT_EQ(form->habituels(), QString());
    form->Bouton_Click(2);
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.last(), QStringLiteral("Bienvenue"));
    // Two lists are open together: the usual manufacturers, still empty, and the one from which to
    // add some.
    ASSERT_NE(shownList(QStringLiteral("CLE_FAM")), nullptr);
    lists::frmZUVListe* ajout = shownList(QStringLiteral("CLE_FAMAJT"));
    ASSERT_NE(ajout, nullptr);
    EXPECT_EQ(ajout->NbrTotal(), 2);
    ajout->ChercherPremier(QStringLiteral("CodeFam"), QStringLiteral("7"));
    // Adding sets the flag and also creates a global discount row, so that the manufacturer counts
    // as usual from then on.
    press(ajout, 1);
    EXPECT_TRUE(value("SELECT Visu FROM ImportCleFamille WHERE CodeFam = '7'").toBool());
    EXPECT_EQ(value("SELECT Remise1 FROM RemiseCle WHERE CodeFam = '7' AND CodeRem = ''").toDouble(), 0)
        << "a global row at 0";
    lists::frmZUVListe* usuels = shownList(QStringLiteral("CLE_FAM"));
    ASSERT_NE(usuels, nullptr);
    EXPECT_EQ(usuels->NbrTotal(), 1);
    // Closing the list of usual manufacturers reads them again.
    press(usuels, 0);
    EXPECT_EQ(form->habituels(), QStringLiteral(";7;"));
}

TEST_F(ImportWindowTest, ARateTypedWhileTheTariffPriceIsAdoptedIsConfirmedFirst)
{
    EcritParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("SelConst SONEPAR"), QStringLiteral("0"));
    // Each adopted price is paired with the rate it would determine: PR with the overheads in
    // field 0, PV with the profit in field 1. Typing that rate contradicts the choice, hence the
    // question.
    const struct {
        const char* prix;
        int champ;
        const char* premiere;
    } cases[] = {{"PR", 0, "Vous avez saisi un pourcentage de frais généraux."},
                 {"PV", 1, "Vous avez saisi un pourcentage de bénéfice."}};
    for (const auto& c : cases) {
        // Written before open(), because the window reads this setting as it opens.
        EcritParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("PaPublicSONEPAR"), QString::fromLatin1(c.prix));
        ASSERT_TRUE(open()) << c.prix;
        form->Saisie[size_t(c.champ)]->SetText(QStringLiteral("12"));
        texts.clear();
        // Refuses to keep the typed rate. The import must then stop at this one message, without
        // creating an article.
        answer = [](const messages::MessageRequest&) { return 2; };
        form->Bouton_Click(1);
        ASSERT_EQ(texts.size(), 1) << c.prix;
        EXPECT_TRUE(texts[0].startsWith(QString::fromUtf8(c.premiere))) << c.prix;
        EXPECT_TRUE(texts[0].endsWith(QStringLiteral("Souhaitez-vous maintenir votre saisie ?"))) << c.prix;
        EXPECT_FALSE(value("SELECT Code FROM ElementArt WHERE Code = '12-DX16A'").isValid()) << c.prix;
        answer = {};
        // The next round opens another window and overwrites the pointer, so this one is destroyed
        // here.
        delete form.data();
    }
}

TEST_F(ImportWindowTest, ACodeThatIsNeitherAnAgencyNorASupplierGivesWay)
{
    ASSERT_TRUE(open());
    ctl::StdSais* associe = form->Saisie[3];
    associe->setFocus();
    QTest::keyClicks(associe, "NUL");
    // Leaving the field is what triggers the check of the code.
    form->Saisie[0]->setFocus();
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0], QStringLiteral("ERREUR"));
    EXPECT_EQ(texts[0], QStringLiteral("Ce code ne correspond ni à un fournisseur,\nni à un agence."));
    // The unknown code is cleared, so it can be neither imported nor stored.
    EXPECT_EQ(associe->Text(), QString());

    associe->setFocus();
    QTest::keyClicks(associe, "F001");
    form->Saisie[0]->setFocus();
    EXPECT_EQ(form->Label3->text(), QStringLiteral("Grossiste du Sud"));
    EXPECT_EQ(form->Texte[3]->text(), QStringLiteral("Fournisseur:"));
}

TEST_F(ImportWindowTest, F3OpensTheUsualManufacturers)
{
    ASSERT_TRUE(open());
    // The key goes to the window itself and not to a field; it has the same effect as Bouton 2.
    QTest::keyClick(form, Qt::Key_F3);
    EXPECT_NE(shownList(QStringLiteral("CLE_FAM")), nullptr);
}

TEST_F(ImportWindowTest, TheListToImportWidenedToEveryManufacturerImportsTheMarkedOnesOnly)
{
    ASSERT_TRUE(open());
    form->Saisie[0]->SetText(QString());
    form->Saisie[3]->SetText(QStringLiteral("F001"));
    form->Bouton_Click(1);
    lists::frmZUVListe* liste = shownList(QStringLiteral("CLE_CONST"));
    ASSERT_NE(liste, nullptr);
    // 7 no longer usual: only the list widened by unticking "Habituels" shows it.
    companyDatabase()->Execute("UPDATE ImportCleFamille SET Visu = False WHERE CodeFam = '7'");
    press(liste, 2, "Coche");
    EXPECT_EQ(liste->windowTitle(), QStringLiteral("Constructeurs à intégrer"));
    EXPECT_EQ(liste->NbrTotal(), 2);
    // The body runs before the first move, so the first line is examined too. Positionne returns
    // -1 when there is no next line, which ends the loop.
    liste->Positionne(0, lists::PositFirst);
    do {
        if (liste->valeur(QStringLiteral("CodeFam")).toString() == QLatin1String("7"))
            liste->Sélectionne(false);
    } while (liste->Positionne(1, lists::PositRelative) != -1);
    // The call above leaves exactly one line marked, that of 7, and the import must then follow
    // the marks and not the whole list.
    ASSERT_EQ(liste->NbrSelect(), 1);
    press(liste, 1);
    EXPECT_TRUE(value("SELECT Code FROM ElementArt WHERE Code = '7-GAINE20'").isValid());
    EXPECT_FALSE(value("SELECT Code FROM ElementArt WHERE Code = '12-DX16A'").isValid());
    // The window is held while a list is open and must be usable again after the import.
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(ImportWindowTest, TextsFitAtEveryScale)
{
    // The helper is given functions that create the windows, not the windows themselves. Problems
    // from both are gathered first, so one failure shows them all.
    QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmInterCle"), [this] {
        return static_cast<QWidget*>(frmInterCle::Ouvre(nullptr, tarif));
    });
    problems << formtexts::renderAndCheck(QStringLiteral("frmInterCleRem"), [] {
        return static_cast<QWidget*>(frmInterCleRem::ActiveForm(nullptr, QStringLiteral("12")));
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}
