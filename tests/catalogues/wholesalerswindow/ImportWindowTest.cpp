/*
 * Drives the import window of the wholesalers from its opening to the closing message, over the
 * database and tariff folder of TariffTest. Most tests open it directly on a wholesaler by name,
 * one goes through the list page, and they then type in the numbered fields and click the buttons.
 * The fixture answers the confirmations with messages.answer, so a test chooses between a run and
 * a refusal before it clicks. Results are read in the window, in the coded messages, in the
 * article tables and in the company's settings.
 */
#include "catalogues/wholesalers/TauxGrossiste.h"
#include "catalogues/wholesalerswindow/frmInterGrossistes.h"

#include "core/settings/Parametres.h"
#include "security/rights/Rights.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include "catalogues/wholesalers/TariffFixture.h"
#include "catalogues/wholesalers/TariffLine.h"
#include "support/FormTexts.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QSettings>
#include <QTest>

using namespace wholesalers;

namespace {

class ImportWindowTest : public TariffTest {
protected:
    void TearDown() override
    {
        // The window is deleted while the database and settings are still there, before the base
        // class takes them down.
        delete window.data();
        TariffTest::TearDown();
    }
    // Gives back a result instead of asserting, because a failed ASSERT here would leave only the
    // helper; callers wrap it in ASSERT_TRUE. The failure text tells a missing window from an
    // inactive one and lists the messages received so far.
    bool open(const QString& nom, const QString& dossier = QString())
    {
        window = frmInterGrossistes::ActiveGrossiste(nullptr, nom, dossier);
        const bool ok = window && QTest::qWaitForWindowActive(window);
        if (!ok)
            ADD_FAILURE() << (window ? "inactive " : "none ") << codedTexts().join(QLatin1Char('|')).toStdString();
        return ok;
    }
    // Fields go by number: 0 is the article prefix, 1 the supplier, 3 the overheads, 4 the profit,
    // 5 the coefficient, 6 the folder and 7 the account number.
    void type(int champ, const QString& text)
    {
        ctl::StdSais* f = window->Saisie[size_t(champ)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Tab);
    }
    QString companySetting(const QString& key) { return LitParametreDossier(QStringLiteral("Grossistes"), key); }
    bool shown(const QString& text) const { return messages.texts.contains(text) || codedTexts().contains(text); }
    // Codes messages the way coded() does, but the whole list, oldest first. A test can thus look
    // for a confirmation that other messages have followed.
    QStringList codedTexts() const
    {
        QStringList all;
        for (const messages::MessageRequest& r : messages.shown)
            all << (r.icon >= 0 ? QString(QStringLiteral("!i?").at(r.icon)) : QString())
                    + QString(r.beeps, QLatin1Char('#')) + r.lines.join(QLatin1Char('@'));
        return all;
    }
    void hammelTariff()
    {
        // Code at position 1, label at 16 and price at 56, in lines padded to 63 characters. The
        // prices of 12.50 and 3.00 are the figures that the tests below compute from.
        file(QStringLiteral("tarifte.txt"),
             {TariffLine(63).put(1, "H100").put(16, "Câble rigide").put(56, "12.50"),
              TariffLine(63).put(1, "H200").put(16, "Gaine").put(56, "3.00")});
    }

    QPointer<frmInterGrossistes> window;
    // No task file here: the right of option 100 is not what is tested.
    security::ScopedSuspend rights;
};

TEST_F(ImportWindowTest, RatesFollowEachOther)
{
    ASSERT_TRUE(open(QStringLiteral("Hammel")));
    // The public price taken as sale price hides the profit and coefficient.
    ASSERT_TRUE(window->Coche->isChecked());
    EXPECT_FALSE(window->Saisie[4]->isVisible());
    // Clicked near its left edge so that the box is hit whatever the width of the control.
    // Unchecking it brings back the profit and coefficient fields.
    QTest::mouseClick(window->Coche, Qt::LeftButton, {}, QPoint(4, window->Coche->height() / 2));
    ASSERT_TRUE(window->Saisie[5]->isVisible());
    type(3, QStringLiteral("10"));
    type(4, QStringLiteral("15"));
    // Overheads of 10 % and a profit of 15 % give 1.10 x 1.15 = 1.265.
    EXPECT_DOUBLE_EQ(window->Saisie[5]->valeur(), 1.265);
    type(5, QStringLiteral("1.3"));
    // The other way round, the profit follows from the coefficient: 1.3 / 1.10 = 1.181818..., that
    // is 18.1818 % at four decimals.
    EXPECT_DOUBLE_EQ(window->Saisie[4]->valeur(), 18.1818);
    EXPECT_DOUBLE_EQ(coefficientDe(0, 0), 1);
    // A coefficient of 1.1 just covers the 10 % of overheads and leaves no profit.
    EXPECT_DOUBLE_EQ(beneficeDe(1.1, 10), 0);
}

TEST_F(ImportWindowTest, HammelRunImportsAndKeepsItsSettings)
{
    hammelTariff();
    ASSERT_TRUE(open(QStringLiteral("Hammel"), folder()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Interface Hammel"));
    // Opened by name, the window skips the list and stands at once on the page of the wholesaler.
    EXPECT_FALSE(window->Liste->isVisible());
    EXPECT_TRUE(window->PanInfos->isVisible());
    type(0, QStringLiteral("HA"));
    type(1, QStringLiteral("F001"));
    // Button 1 starts the import; button 0 quits and button 3 fetches a tariff by download.
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    const QStringList coded = codedTexts();
    ASSERT_FALSE(coded.isEmpty());
    EXPECT_TRUE(coded.contains(QStringLiteral("?#Confirmez-vous l'intégration@de tous les articles ?")));
    EXPECT_EQ(coded.last(), QStringLiteral("i#L'intégration est terminée.@2 articles ont été mis à jour."));
    EXPECT_EQ(messages.titles.last(), QStringLiteral("Interface Hammel"));
    // The prefix is put before the code of the tariff: "HA" and "H100" make HAH100.
    EXPECT_EQ(article(QStringLiteral("HAH100"), QStringLiteral("PA")).toDouble(), 12.5);
    EXPECT_EQ(priceRow(QStringLiteral("HAH200"), QStringLiteral("CodeFour")).toString(), QStringLiteral("F001"));
    // The values typed for the run are stored in the company's settings, under keys that end with
    // the wholesaler's own key.
    EXPECT_EQ(companySetting(QStringLiteral("HAMMEL.")), QStringLiteral("F001"));
    EXPECT_EQ(companySetting(QStringLiteral("Prefixe HAMMEL.")), QStringLiteral("HA"));
    EXPECT_EQ(companySetting(QStringLiteral("Répertoire HAMMEL.")), folder());
    EXPECT_FALSE(companySetting(QStringLiteral("Monnaie HAMMEL.")).isEmpty());
    // Quitter once the run is over.
    QTest::mouseClick(window->Bouton[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

// "Appliquer le prix Public au prix de vente" with 10 % of overheads and no
// discount: each article sells at its public price, 12,50 and 3,00, below
// its cost of 13,75 and 3,30. The import says so and names them.
TEST_F(ImportWindowTest, PublicPricesBelowTheCostAreToldWithTheirCount)
{
    hammelTariff();
    ASSERT_TRUE(open(QStringLiteral("Hammel"), folder()));
    ASSERT_TRUE(window->Coche->isChecked());
    type(0, QStringLiteral("HA"));
    type(1, QStringLiteral("F001"));
    // These overheads make the difference: without them, in the test above, the same tariff ends
    // with no word about prices below cost.
    type(3, QStringLiteral("10"));
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    const QStringList coded = codedTexts();
    ASSERT_FALSE(coded.isEmpty());
    EXPECT_EQ(coded.last(), QStringLiteral("i#L'intégration est terminée.@2 articles ont été mis à jour."
                                           "@- 2 articles ont reçu un prix public inférieur à leur prix de revient : "
                                           "HAH100, HAH200."));
    EXPECT_DOUBLE_EQ(article(QStringLiteral("HAH100"), QStringLiteral("Pv")).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("HAH100"), QStringLiteral("Pr")).toDouble(), 13.75);
    EXPECT_DOUBLE_EQ(article(QStringLiteral("HAH200"), QStringLiteral("Pr")).toDouble(), 3.3);
}

TEST_F(ImportWindowTest, RefusalsBeforeTheRun)
{
    // The window opens even on a folder that does not exist; the refusal comes with the import
    // button.
    ASSERT_TRUE(open(QStringLiteral("Hammel"), dir.filePath(QStringLiteral("absent"))));
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(codedTexts().last(), QStringLiteral("!#Chemin non valide"));
    // A folder typed that does not exist comes back to the one before.
    type(6, QStringLiteral("/nulle/part/"));
    EXPECT_EQ(codedTexts().last(), QStringLiteral("!#Chemin non valide"));
    // The text put back is itself a missing folder: the field returns to its former content
    // without judging it again.
    EXPECT_EQ(window->Saisie[6]->Text(), dir.filePath(QStringLiteral("absent")));
    // open() overwrites the pointer, so the old window is deleted first; TearDown would otherwise
    // no longer reach it.
    delete window.data();

    // Every wholesaler of the table now has its routine: BARBOT asks to go on.
    ASSERT_TRUE(open(QStringLiteral("BARBOT"), folder()));
    // The count taken before the click is the index of the first message that the click brings,
    // whatever was shown earlier.
    const int before = messages.shown.size();
    // Refusing the confirmation is enough here: the question proves that a routine exists, and no
    // tariff file has to be written.
    messages.answer = 2;
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    ASSERT_GE(messages.shown.size(), before + 1);
    EXPECT_TRUE(codedTexts().value(before).startsWith(QStringLiteral("?#Confirmez-vous l'intégration")));
    messages.answer = 1;
    delete window.data();

    ASSERT_TRUE(open(QStringLiteral("Routhiau"), folder()));
    EXPECT_TRUE(window->Saisie[7]->isVisible());
    // Routhiau needs the account number, left empty here. The refusal must come before any article
    // is written, and the refused run of BARBOT wrote none either.
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_EQ(codedTexts().last(), QStringLiteral("!#Le N° de compte doit être renseigné."));
    EXPECT_EQ(count("ElementArt", "1 = 1"), 0);
}

TEST_F(ImportWindowTest, WindowStaysOpenDuringTheRun)
{
    hammelTariff();
    ASSERT_TRUE(open(QStringLiteral("Hammel"), folder()));
    // Starts as true so that the test also fails if the closing message never comes and the
    // callback leaves it untouched.
    bool closedDuringRun = true;
    // Installed over the fixture's responder for the rest of the test. It answers 1 throughout, so
    // the confirmation lets the run go ahead.
    modal::ScopedResponder<messages::MessageRequest> answers([&](const messages::MessageRequest& r) {
        if (r.lines.value(0).startsWith(QStringLiteral("L'intégration est terminée"))) {
            // The closing message comes while the run is still under way.
            EXPECT_TRUE(window->enCours());
            // Both ways out are tried during the run, the quit button and the window's own close;
            // neither may work yet.
            QTest::mouseClick(window->Bouton[0], Qt::LeftButton);
            window->close();
            // The null test comes first, as a deleted window cannot be asked whether it is
            // visible.
            closedDuringRun = window.isNull() || !window->isVisible();
        }
        return 1;
    });
    QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
    EXPECT_FALSE(closedDuringRun);
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->enCours());
    // The same call that was refused during the run closes the window once the run is over.
    window->close();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
}

TEST_F(ImportWindowTest, ListPageChoosesWithEnter)
{
    window = frmInterGrossistes::Ouvre(nullptr);
    ASSERT_TRUE(window && QTest::qWaitForWindowActive(window));
    ASSERT_EQ(window->Liste->count(), 31);
    EXPECT_EQ(window->Liste->currentRow(), 0);
    // The information comes once; "Ne plus afficher" keeps it away.
    EXPECT_TRUE(messages.texts.last().startsWith(QStringLiteral("Si vous travaillez localement")));
    // One paragraph, wrapped by the box: no line break nor doubled blank.
    EXPECT_FALSE(messages.texts.last().contains(QLatin1Char('\n')));
    EXPECT_FALSE(messages.texts.last().contains(QStringLiteral("  ")));
    window->Liste->setFocus();
    // The selection starts on row 0, so pressing Down as many times as Hammel's number reaches its
    // row. This holds as long as the list follows the order of those numbers.
    for (int i = 0; i < Hammel; ++i)
        QTest::keyClick(window->Liste, Qt::Key_Down);
    QTest::keyClick(window->Liste, Qt::Key_Return);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Interface Hammel"));
    EXPECT_TRUE(window->PanInfos->isVisible());
    // With no folder given or stored, the field falls back to the home folder, closing slash
    // included.
    EXPECT_EQ(window->Saisie[6]->Text(), QDir::homePath() + QLatin1Char('/'));
    // Choosing the wholesaler is enough to store the public price option; no import has run.
    EXPECT_EQ(LitParametreDossier(QStringLiteral("Grossistes"), QStringLiteral("Pv HAMMEL.")), QStringLiteral("Oui"));
}

TEST_F(ImportWindowTest, OpenedForTheStartSwitch)
{
    ASSERT_TRUE(open(QStringLiteral("CEIM"), folder()));
    EXPECT_EQ(window->courant().numero, Ceim);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Interface CEIM"));
    EXPECT_EQ(window->Saisie[6]->Text(), folder());
    // CEIM leaves a 2-character prefix; LBA Groupe none.
    EXPECT_TRUE(window->Saisie[0]->isVisible());
    delete window.data();
    ASSERT_TRUE(open(QStringLiteral("LBA Groupe")));
    EXPECT_FALSE(window->Saisie[0]->isVisible());
}

TEST_F(ImportWindowTest, ImportInternetRunsTheDownloadedTariff)
{
    // The download stands in a folder of its own.
    const QString telechargement = dir.filePath(QStringLiteral("telechargement")) + QLatin1Char('/');
    QDir().mkpath(telechargement);
    QFile f(telechargement + QStringLiteral("tarif1.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Code at 1, label at 11, then the price as eight digits, "00001000", filling positions 45 to
    // 52 right up to the text at 53.
    f.write(QString(TariffLine().put(1, "000000002").put(11, "Vanne").num(45, 8, 1000).put(53, "ABCD")).toLatin1()
            + "\r\n");
    // Closing flushes the file, so the import started further down reads the whole line.
    f.close();
    std::optional<QString> resultat;  // nothing: the download did not complete
    // The hook holds `resultat` by reference: each new value given below is what the next click on
    // the download button receives.
    interGrossistesHooks().telechargeTarifCso = [&](QWidget*) { return resultat; };
    ASSERT_TRUE(open(QStringLiteral("CSO"), dir.path()));
    EXPECT_TRUE(window->Bouton[3]->isVisible());
    QTest::mouseClick(window->Bouton[3], Qt::LeftButton);
    // A download without result leaves the folder as it was.
    EXPECT_EQ(window->Saisie[6]->Text(), dir.path());

    resultat = telechargement;
    messages.answer = 2;  // "Non" to the confirmation
    QTest::mouseClick(window->Bouton[3], Qt::LeftButton);
    // The folder changes as soon as the download succeeds, even though the import is then refused.
    EXPECT_EQ(window->Saisie[6]->Text(), telechargement);
    EXPECT_TRUE(codedTexts().last().startsWith(QStringLiteral("?#Confirmez-vous l'intégration")));
    EXPECT_EQ(count("ElementArt"), 0);

    messages.answer = 1;
    QTest::mouseClick(window->Bouton[3], Qt::LeftButton);
    // The hook outlives this test while `resultat` does not, so it is emptied before the variable
    // goes out of scope.
    interGrossistesHooks().telechargeTarifCso = {};
    EXPECT_EQ(codedTexts().last(), QStringLiteral("i#L'intégration est terminée.@1 articles ont été mis à jour."));
    EXPECT_EQ(count("ElementArt", "Code = '000000002'"), 1);
}

TEST_F(ImportWindowTest, TextsFitAtEveryScale)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmInterGrossistes"), [this] {
        frmInterGrossistes* f = frmInterGrossistes::ActiveGrossiste(nullptr, QStringLiteral("Routhiau"), folder());
        // Routhiau shows the account field, and unchecking the box brings out profit and
        // coefficient, so that more texts are measured at once.
        f->Coche->setChecked(false);
        return f;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
