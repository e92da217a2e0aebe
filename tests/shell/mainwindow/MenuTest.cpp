/*
 * Drives the main window's menus and icon bar with triggered actions, clicks and keys, and checks
 * captions, letters, rights and the menu that comes back after a window closes. Tests build the
 * window with start() and look entries up by array name and index. Entries can open their window
 * through a named entry point, so a test registers a handler under that name and records what
 * arrives. ToucheMenu() gives the key sequence kept for the entry chosen, reopenedEntry() the
 * entry on which the menu came back. A modal window blocks trigger(), so its driver is armed on a
 * timer beforehand.
 */
#include "MainWindowFixture.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "support/MessageRecorder.h"
#include "dialogs/messages/StatusPanelLabel.h"
#include "documents/header/frmDFEntete.h"
#include "exchange/exportwindow/FrmExport.h"
#include "platform/ctl/StdSais.h"
#include "shell/debugwindow/frmDebug.h"
#include "shell/menus/MenuTree.h"
#include "shell/start/CommandLine.h"
#include "shell/menus/PendingEntries.h"
#include "support/WaitUntil.h"

#include <QSet>
#include <QTimer>

#include <functional>

namespace {

// Every entry of the menu bar as the user reads it: array, index, caption.
const char* const kEntries[] = {
    "main1000=&Général", "main1001=&Initialisation", "main1002=&Fichiers", "main1003=&Quotidien",
    "main1004=&Suivi", "main1005=Fi&nancier", "main1006=St&ocks", "main1007=&Utilitaires", "main1008=Fenêt&res",
    "General0=&Dossiers", "General2=&Aide", "General3=A pr&opos...", "General4=Ast&uces",
    "General5=Informations &CSO", "General9=&Quitter",
    "Init0=&Renseignements généraux", "Init1=&Droits d'accès", "Init3=&Familles", "Init4=&Lettres-types",
    "Init5=&Métrés-types", "Init7=&Taux de TVA", "Init8=Mod&es de règlement", "Init10=Ru&briques salariés",
    "Init11=Et&ats des devis", "Init13=&Préférences", "Init14=&Options",
    "InitFam0=&Articles", "InitFam1=&Ouvrages",
    "InitOpt0=S&uppléments des fiches", "InitOpt2=Paramétrage &Financier", "InitOpt3=Paramétrage &Comptabilité",
    "InitOpt4=Paramétrage &Paye", "InitOpt6=C&odes postaux", "InitOpt7=Ci&vilités",
    "Fic0=&Articles", "Fic1=&Ouvrages", "Fic2=&Clients", "Fic3=&Fournisseurs/Ss-trait.", "Fic4=&Salariés",
    "Fic6=Familles d'ou&vrages",
    "FicArt0=&Mise à jour", "FicArt1=Modifications gl&obales", "FicArt2=Mise à jour des &tarifs",
    "FicOuv0=&Mise à jour", "FicOuv1=Modifications gl&obales", "FicOuv2=Mise à jour des &coefficients",
    "FicOuv3=Modification des compo&santes", "FicOuv5=&Recalcul des ouvrages",
    "Ficouvcomp0=&Ajouter", "Ficouvcomp1=&Remplacer", "Ficouvcomp2=&Enlever",
    "FicCli0=&Mise à jour", "FicCli1=M&ailing", "FicCli2=Mailing &Fax",
    "Quot0=&Devis", "Quot1=&Factures", "Quot2=&Commandes Fournisseurs", "Quot3=F&actures Fournisseurs",
    "Quot5=&Tableau de bord",
    "QuotDev0=&Rédaction de devis", "QuotDev2=&Edition des devis", "QuotDev3=&Suppression des devis",
    "QuotDev5=&Actualisation des tarifs", "QuotDev6=Re&mplacement de référence",
    "QuotDev8=Edition des pré&visions", "QuotDev9=&Bon de commande CSO", "QuotDev11=&Transfert de devis",
    "QuotDevTrans0=&Importer", "QuotDevTrans1=&Exporter",
    "QuotFac0=&Rédaction de facture", "QuotFac2=&Edition des factures", "QuotFac3=&Suppression des factures",
    "QuotCdeFou0=&Rédaction de commande", "QuotCdeFou2=&Edition des commandes",
    "QuotCdeFou3=&Suppression des commandes", "QuotCdeFou5=&Commandes automatiques",
    "Suiv0=&Suivi des consommations", "Suiv1=S&uivi de la main d'oeuvre", "Suiv3=Analyse des &consommations",
    "Suiv4=Analyse de la &main d'oeuvre", "Suiv5=Analyse de la &rentabilité", "Suiv7=&Transfert en paye",
    "Suiv9=Statistiques C&hantiers", "Suiv10=St&atistiques Clients",
    "SuivMo0=Suivi par &chantier", "SuivMo1=Suivi par &salarié",
    "SuivAnaMo0=Analyse par &chantier", "SuivAnaMo1=Analyse par &salarié",
    "Financ0=Accès à ZUVKYB &Financier", "Financ1=Accès à ZUVKYB &Comptabilité", "Financ3=&Edition des journaux",
    "Financ4=&Transfert en comptabilité", "Financ6=E&dition de la TVA sur encaissement / décaissement",
    "FinancJour0=Journal des &devis", "FinancJour1=Journal des &achats", "FinancJour2=Journal des &ventes",
    "Stock0=&Entrées / Sorties", "Stock1=&Inventaire", "Stock3=&Réapprovisionnement",
    "Util0=&Paramétrage Editions", "Util1=&Editions archivées", "Util3=Paramétrage &Imprimantes",
    "Util4=Gestion &Télécopie", "Util6=&Sauvegarde-Restauration", "Util7=&Réorganisation Fichiers",
    "Util9=I&mport", "Util10=Interface &Bibliothèques", "Util11=&Négociant", "Util12=&Copie de dossier",
    "Util14=E&xport", "Util16=P&urges",
    "UtilSauv0=&Sauvegarde", "UtilSauv1=&Restauration", "UtilSauv2=&Méthodes", "UtilSauv3=&Planning des sauvegardes",
    "UtilImp0=&Articles", "UtilImp1=&Tarifs Fournisseurs", "UtilImp3=&Ouvrages", "UtilImp4=Com&posantes",
    "UtilImp6=&Clients", "UtilImp7=&Fournisseurs", "UtilImp8=&Salariés",
    "UtilInt0=&Gible (CAPEB)", "UtilInt1=&Batiprix", "UtilInt2=Bati&thèque", "UtilInt3=&Anabase (FFB)",
    "UtilInt4=BP&C (BAT Info)", "UtilInt5=Tessavore/Techniques &Nouvelles", "UtilInt7=&Placoplatre",
    "UtilInt8=&SONEPAR Sud-Est", "UtilInt10=G&rossistes",
    "UtilIntBat0=&Bon de Commande", "UtilIntBat1=&Interface",
    "Fen0=&Barre d'icônes", "Fen2=&Cascade", "Fen3=Mosaïque &horizontale", "Fen4=Mosaïque &verticale",
    "Fen5=Fermer &tout",
};

} // namespace

using MenuTest = MainWindowTest;

TEST_F(MenuTest, EveryMenuEntryStandsWithItsCaption)
{
    frmMenu& w = start();
    closePopups();
    for (const char* item : kEntries) {
        const QString text = QString::fromUtf8(item);
        // Cut at the first "=": "main1000=&Général" gives the object name "main1000" and, further
        // down, the caption "&Général". The name is the array followed by the index, the same pair
        // that action() takes.
        const QString name = text.section(QLatin1Char('='), 0, 0);
        QAction* a = w.findChild<QAction*>(name);
        // Fatal, because the next line reads the text through this pointer.
        ASSERT_NE(a, nullptr) << item;
        EXPECT_EQ(a->text(), text.section(QLatin1Char('='), 1)) << item;
    }
    // Hidden in this installation: no distributor, no fax, no postcode option.
    for (const char* hidden : {"General5", "QuotDev9", "Util4", "InitOpt6", "InitOpt7"})
        EXPECT_FALSE(w.findChild<QAction*>(QString::fromLatin1(hidden))->isVisible()) << hidden;
    // MnuDbg is a menu, and a menu's own isVisible() tells whether it is popped up. Whether its
    // title stands in the bar is read from its menuAction().
    EXPECT_FALSE(w.MnuDbg->menuAction()->isVisible());
}

// In each menu a letter opens one entry only: the letter after the first
// "&" of each caption shown, whatever the entries hidden.
TEST_F(MenuTest, NoTwoEntriesOfAMenuShareTheirLetter)
{
    frmMenu& w = start();
    closePopups();
    // The search is recursive, so submenus are checked too. The table of letters starts empty for
    // each menu: the same letter may serve in two different menus.
    for (QMenu* menu : w.findChildren<QMenu*>()) {
        QHash<QChar, QString> taken;
        for (QAction* a : menu->actions()) {
            const QString caption = a->text();
            const qsizetype amp = caption.indexOf(QLatin1Char('&'));
            // Hidden entries and separators take no letter. The last test keeps at(amp + 1) in
            // range when a caption ends with its "&".
            if (!a->isVisible() || a->isSeparator() || amp < 0 || amp + 1 >= caption.size())
                continue;
            // Compared without regard to case, as the keyboard does: "Fi&nancier" and "&Négociant"
            // would both take "n" if they stood in one menu.
            const QChar letter = caption.at(amp + 1).toLower();
            EXPECT_FALSE(taken.contains(letter)) << menu->title().toStdString() << ": " << caption.toStdString()
                                                 << " / " << taken.value(letter).toStdString();
            // After a clash the newer caption replaces the older, so a third entry with that
            // letter is reported against the second.
            taken.insert(letter, caption);
        }
    }
}

// "Suppression des devis" chosen from the menu, answered by a plain window
// that closes as a user closes it.
BusinessWindow* openDeletionOfEstimates(frmMenu& w)
{
    // Filled by the handler while trigger() runs, and null if the menu never reached it, which the
    // callers check. The handler holds a reference to this local, so it is meant for that one
    // call; the callers unregister it at their end.
    BusinessWindow* opened = nullptr;
    menus::registerEntryPoint(QStringLiteral("frmImpSupGrp.ActiveForm"), [&](const menus::EntryCall& c) {
        opened = new BusinessWindow(QStringLiteral("frmImpSupGrp"));
        // The window deletes itself once closed: callers must not use the pointer returned after
        // close().
        opened->setAttribute(Qt::WA_DeleteOnClose);
        // Counterpart of the LibereFeuille() call in BusinessWindow::closeEvent. The window is
        // entered here and released there, and the tests below watch the menu come back after that
        // release.
        OuvreFeuille(c.parent, opened);
    });
    w.action(QStringLiteral("QuotDev"), 3)->trigger();
    return opened;
}

TEST_F(MenuTest, ClosingTheLastWindowReopensTheMenuOnTheEntryChosen)
{
    frmMenu& w = start();
    closePopups();
    BusinessWindow* opened = openDeletionOfEstimates(w);
    ASSERT_NE(opened, nullptr);
    // In send-keys notation "%(Q)" is Alt+Q, which opens "&Quotidien", and "D" takes "&Devis". The
    // two moves down go from the first caption to the third: the captions have indexes 0, 2 and 3,
    // so index 3 is two steps away, not three.
    EXPECT_EQ(w.ToucheMenu(), QStringLiteral("%(Q)D{DOWN 2}"));

    // No events are processed between this call and the checks, so the menu must already be open
    // when close() returns. Here the main window has not had to win the activation back; the next
    // test covers that case.
    opened->close();
    ASSERT_NE(w.reopenedEntry(), nullptr);
    EXPECT_EQ(w.reopenedEntry()->text(), QStringLiteral("&Suppression des devis"));
    EXPECT_TRUE(w.menu(QStringLiteral("QuotDev"))->isVisible());
    // Reopening uses the sequence up: nothing is left that could open the menu a second time.
    EXPECT_EQ(w.ToucheMenu(), QString());
    closePopups();
    menus::unregisterEntryPoint(QStringLiteral("frmImpSupGrp.ActiveForm"));
}

// The menu reopened after a window closes gives way to the first click on
// another title of the menu bar, as a menu opened by hand does. The click
// goes to the window, as the system delivers it, not to the bar itself.
TEST_F(MenuTest, AClickOnTheMenuBarAfterAWindowClosedOpensTheMenuClicked)
{
    frmMenu& w = start();
    closePopups();
    BusinessWindow* opened = openDeletionOfEstimates(w);
    ASSERT_NE(opened, nullptr);
    // Gives the new window the activation. Without it the close below would happen with the main
    // window still active, and the order of events under test would not occur.
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), opened);

    // Closed while it is the active window, as a user closes it.
    opened->close();
    // The activation comes back to the main window through events, and the menu has to be up after
    // them. The fatal checks that follow keep the click from being tried on a window that is not
    // in that state.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(w.isActiveWindow());
    ASSERT_TRUE(w.menu(QStringLiteral("QuotDev"))->isVisible());
    ASSERT_NE(w.reopenedEntry(), nullptr);
    EXPECT_EQ(w.reopenedEntry()->text(), QStringLiteral("&Suppression des devis"));

    // A click on the menu bar leaves the menu as it leaves one opened by
    // hand (the offscreen platform closes it on the first click), and the
    // click after it opens the menu clicked.
    QMenuBar* bar = w.menuBar();
    QMenu* fichiers = w.menu(QStringLiteral("Fic"));
    // The click is sent to the native window, which takes window coordinates, while
    // actionGeometry() answers in those of the bar. Without the mapping the click could land
    // beside the title.
    const QPoint title = bar->mapTo(&w, bar->actionGeometry(fichiers->menuAction()).center());
    // Stops as soon as the menu is up, since another click on an open title would close it again.
    // Two clicks are the limit: one to close the old menu, one to open the new.
    for (int click = 0; click < 2 && !fichiers->isVisible(); ++click) {
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, title);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(fichiers->isVisible());
    // "QuotDev" is the submenu and "Quot" the menu that holds it: both levels must go, not just
    // the inner one.
    EXPECT_FALSE(w.menu(QStringLiteral("QuotDev"))->isVisible());
    EXPECT_FALSE(w.menu(QStringLiteral("Quot"))->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), fichiers);
    closePopups();
    menus::unregisterEntryPoint(QStringLiteral("frmImpSupGrp.ActiveForm"));
}

// The default work reopened (Quotidien > Devis, after the background is
// changed): a reference typed at once closes the menus and opens no entry
// through its letter; a move key is the menu's. The start opens no menu.
TEST_F(MenuTest, TheFirstLetterTypedIntoTheMenuOpenedByItselfOpensNothing)
{
    // Popups are not closed after the start here, unlike in the other tests: the check below needs
    // to see what the start itself left open.
    frmMenu& w = start();
    QMenu* devis = w.menu(QStringLiteral("QuotDev"));
    EXPECT_FALSE(devis->isVisible());
    w.OuvreMenu(QString());
    ASSERT_TRUE(devis->isVisible());
    int previsions = 0;
    // Index 8 is "Edition des pré&visions", whose letter is V. If the key typed below reached the
    // menu as a letter, this count would rise.
    QObject::connect(w.action(QStringLiteral("QuotDev"), 8), &QAction::triggered, [&] { ++previsions; });
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_V);
    EXPECT_EQ(previsions, 0);
    EXPECT_FALSE(devis->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // A capital: Shift goes down first, and is not the key typed.
    w.OuvreMenu(QString());
    ASSERT_TRUE(devis->isVisible());
    // The key click sends Shift as a press of its own before the letter. If that press were taken
    // for the key typed, the guard would be spent and a later letter could run an entry.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_D, Qt::ShiftModifier);
    // V is tried only while a popup is still up, because the click needs a widget to go to. The
    // count stays at 0 on either path.
    if (QApplication::activePopupWidget())
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_V, Qt::ShiftModifier);
    EXPECT_EQ(previsions, 0);
    EXPECT_FALSE(devis->isVisible());

    w.OuvreMenu(QString());
    ASSERT_TRUE(devis->isVisible());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    EXPECT_TRUE(devis->isVisible());
    EXPECT_NE(devis->activeAction(), nullptr) << "the move went to the menu";
    closePopups();
}

TEST_F(MenuTest, IconClickRunsItsEntryWithoutReturnSequence)
{
    frmMenu& w = start();
    closePopups();
    QVariantList seen;
    int calls = 0;
    QString sequenceDuring;
    menus::registerEntryPoint(QStringLiteral("frmDFEntete.CodeAGerer"), [&](const menus::EntryCall& c) {
        ++calls;
        seen = c.arguments;
        // Read inside the handler, at the moment a window would open. An empty result would also
        // be what an uncalled handler leaves, so the check on it counts only together with calls
        // == 1.
        sequenceDuring = w.ToucheMenu();
    });
    IconPicture* devis = w.PanIcones->Icone[5];
    const QPoint inside(5, 5);
    // Eight pixels past the right edge at the same height, so only the horizontal position takes
    // the pointer off the icon.
    const QPoint outside(devis->width() + 8, 5);

    // Pressed, left and released outside: nothing runs, the picture is back.
    QTest::mousePress(devis, Qt::LeftButton, {}, inside);
    EXPECT_EQ(devis->state(), IconPicture::Pressed);
    // A move made by hand can say that no button changed while the left one is still held, which
    // is how a drag arrives. The same event object is sent again in the second part.
    QMouseEvent leave(QEvent::MouseMove, outside, devis->mapToGlobal(outside), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(devis, &leave);
    EXPECT_EQ(devis->state(), IconPicture::Normal);
    QTest::mouseRelease(devis, Qt::LeftButton, {}, outside);
    EXPECT_EQ(calls, 0);

    // Left and back before the release: the action runs.
    QTest::mousePress(devis, Qt::LeftButton, {}, inside);
    QApplication::sendEvent(devis, &leave);
    QMouseEvent back(QEvent::MouseMove, inside, devis->mapToGlobal(inside), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(devis, &back);
    EXPECT_EQ(devis->state(), IconPicture::Pressed);
    QTest::mouseRelease(devis, Qt::LeftButton, {}, inside);
    EXPECT_EQ(calls, 1);
    // The icon passes the document kind and 0 as arguments. The sequence stays empty both during
    // the call and after it: a window opened from an icon has no menu to return to.
    EXPECT_EQ(seen, (QVariantList{QStringLiteral("DEVCLI"), 0}));
    EXPECT_EQ(sequenceDuring, QString());
    EXPECT_EQ(w.ToucheMenu(), QString());
    menus::unregisterEntryPoint(QStringLiteral("frmDFEntete.CodeAGerer"));
}

TEST_F(MenuTest, EntryOfASubsystemNotYetThereSaysSo)
{
    frmMenu& w = start();
    closePopups();
    // Stands before the trigger so that the refusal is recorded.
    Messages m;
    // Every menu entry has its window now: withdraw one for this test.
    menus::unregisterEntryPoint(QStringLiteral("FrmExport"));
    QAction* entry = w.action(QStringLiteral("Util"), 14); // the export
    // The entry stays enabled although nothing is behind it: the refusal comes when it is chosen,
    // not by greying it.
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    // Put back before the fatal check: a failure there leaves the test at once, and the entry
    // point would stay withdrawn for the tests that follow.
    menus::registerEntryPoint(QStringLiteral("FrmExport"), [](const menus::EntryCall& c) { FrmExport::Ouvre(c.parent); });
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_EQ(m.texts[0], QStringLiteral("Cette fonction n'est pas disponible dans cette version du logiciel."));
}

// Each window a menu names is provided once the main window is up or is
// listed as not yet available; the list names only what menus name and no
// subsystem provides.
TEST_F(MenuTest, EveryMenuTargetIsProvidedOrListedAsNotYetAvailable)
{
    start();
    const QStringList& pending = menus::pendingEntryPoints();
    QSet<QString> named;
    for (const menus::MenuEntry& e : menus::menuEntries()) {
        // These three kinds of action carry the name of an entry point as their target. The others
        // are left out, as their target says nothing about the registry.
        if (e.action != menus::Action::Window && e.action != menus::Action::EntryPoint
            && e.action != menus::Action::List)
            continue;
        named.insert(e.target);
        const bool provided = menus::hasEntryPoint(e.target);
        // Two booleans that must differ: true and true is a name listed although provided, false
        // and false a name that leads nowhere. Either one fails with its own wording.
        EXPECT_NE(provided, pending.contains(e.target))
            << qPrintable(e.name()) << " opens " << qPrintable(e.target)
            << (provided ? ", provided yet listed as not available" : ", neither provided nor listed");
    }
    for (const QString& name : pending)
        EXPECT_TRUE(named.contains(name)) << qPrintable(name) << " is listed but no menu names it";
}

TEST_F(MenuTest, RestrictedMenusLeaveOnlyRestorationAndReorganisation)
{
    frmMenu& w = start();
    closePopups();
    // Puts the window in the restricted state, number 2, which the next line confirms. The company
    // stays the same; what changes is which entries can be chosen.
    w.FermeMenu();
    EXPECT_EQ(companyOpenState(), 2);
    EXPECT_TRUE(w.action(QStringLiteral("main"), 1000)->isEnabled());
    for (int i = 1001; i <= 1006; ++i)
        EXPECT_FALSE(w.action(QStringLiteral("main"), i)->isEnabled()) << i;
    EXPECT_TRUE(w.action(QStringLiteral("main"), 1007)->isEnabled());
    EXPECT_TRUE(w.action(QStringLiteral("Util"), 6)->isEnabled());
    // Entry 6 holds the "UtilSauv" submenu, so it must stay enabled for restoration, index 1 in
    // there, to be reached, while backup, index 0, is refused.
    EXPECT_TRUE(w.action(QStringLiteral("Util"), 7)->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("Util"), 0)->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("UtilSauv"), 0)->isEnabled());
    EXPECT_TRUE(w.action(QStringLiteral("UtilSauv"), 1)->isEnabled());
    for (int i = 0; i < menus::kIconCount; ++i)
        EXPECT_EQ(w.PanIcones->Icone[size_t(i)]->isEnabled(), i == menus::kIconWelcome) << i;

    // The return to the menu says why and opens nothing.
    w.OuvreMenu(QString());
    EXPECT_TRUE(w.PanMes->text().startsWith(QStringLiteral("La société ")));
    // After a reorganisation the rights come back.
    setCompanyOpenState(3);
    // The state alone changes nothing on the screen. The rights are applied again on the way back
    // to the menu, so this call has to follow the new state.
    w.OuvreMenu();
    EXPECT_TRUE(w.action(QStringLiteral("main"), 1003)->isEnabled());
    EXPECT_TRUE(w.PanIcones->Icone[5]->isEnabled());
}

TEST_F(MenuTest, TheDistributorNewsEntryWaitsForNews)
{
    mainWindowHooks().distributorCode = [] { return QStringLiteral("CSO"); };
    // Set before start(), so that both answers are in place when the window is built. The code
    // alone would show the entry, as the next test finds; it is the missing news that hides it.
    mainWindowHooks().csoNewsAvailable = [] { return false; };
    frmMenu& w = start();
    closePopups();
    EXPECT_FALSE(w.action(QStringLiteral("General"), 5)->isVisible());
}

TEST_F(MenuTest, DistributorIconsMoveTheToolsAndComeBack)
{
    mainWindowHooks().distributorCode = [] { return QStringLiteral("CSO"); };
    frmMenu& w = start();
    closePopups();
    IconBar& bar = *w.PanIcones;
    EXPECT_TRUE(w.action(QStringLiteral("General"), 5)->isVisible());
    EXPECT_TRUE(bar.Icone[menus::kIconCsoOrder]->isVisible());
    EXPECT_EQ(bar.iconPositions[menus::kIconCsoOrder], 7020);
    EXPECT_EQ(bar.iconPositions[menus::kIconCsoSite], 7770);
    // Three icons plus two gaps of 60 twips.
    EXPECT_EQ(bar.iconPositions[menus::kIconSpelling], 7020 + 3 * 375 + 120);

    w.AffichageIcone(true);
    // With the distributor icons gone the tools close up from 7020 in steps of 375 without gaps.
    // The third, at 7770, takes the place the site icon had.
    const int tools[] = {7020, 7395, 7770, 8145, 8520, 8895, 9270};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bar.iconPositions[size_t(menus::kIconSpelling + i)], tools[i]);
    EXPECT_FALSE(bar.Icone[menus::kIconCsoOrder]->isVisible());
    EXPECT_FALSE(bar.Icone[menus::kIconCsoOrder]->isEnabled());
}

TEST_F(MenuTest, TheEstimateAndInvoiceEntriesOpenANewDocumentHeader)
{
    const std::pair<const char*, const char*> cases[] = {{"QuotDev", "Devis [Créer]"}, {"QuotFac", "Facture [Créer]"}};
    frmMenu& w = start();
    for (const auto& [menu, caption] : cases) {
        // Inside the loop, because closing the header of the round before may bring its menu back
        // up.
        closePopups();
        w.action(QString::fromLatin1(menu), 0)->trigger();
        frmDFEntete* header = nullptr;
        // Nothing returns the window that was opened, so it is looked for among the top-level
        // ones. A header that is closed but not yet deleted is passed over by the visibility test.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<frmDFEntete*>(t); h && h->isVisible())
                header = h;
        ASSERT_TRUE(header) << menu;
        EXPECT_EQ(header->windowTitle(), QString::fromUtf8(caption));
        // A new document already has its code filled in, and the cursor waits in that field.
        EXPECT_FALSE(header->field(HeaderField::Code)->Text().isEmpty());
        EXPECT_EQ(header->focusWidget(), header->field(HeaderField::Code));
        header->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(MenuTest, ListEntryIsOpenedByItsRecordWindowWhenThatOneIsThere)
{
    const struct {
        const char* menu;
        int index;
        const char* entry;
        const char* list;
        const char* mode;
        const char* sequence; // the keys that reopen the menu, when checked
    } cases[] = {
        {"FicCli", 0, "frmClient.OuvreListe", "CLIENT", "Fiche", "%(F)C{DOWN 0}"},
        // The payment terms: their record object owns the list.
        {"Init", 8, "ClsRgl.OuvreListe", "MODREG", "Complet", nullptr},
    };
    frmMenu& w = start();
    for (const auto& c : cases) {
        closePopups();
        // Lives for one round, and the handler refers to it, so the handler is unregistered before
        // the round ends. It starts empty: an entry that never reaches the handler fails the
        // comparison.
        QVariantList seen;
        menus::registerEntryPoint(QString::fromLatin1(c.entry), [&](const menus::EntryCall& call) { seen = call.arguments; });
        w.action(QString::fromLatin1(c.menu), c.index)->trigger();
        EXPECT_EQ(seen, (QVariantList{QString::fromLatin1(c.list), QString::fromLatin1(c.mode)})) << c.entry;
        if (c.sequence) {
            // Alt+F opens "&Fichiers" and C takes "&Clients"; the entry is the first of its menu,
            // hence no move down.
            EXPECT_EQ(w.ToucheMenu(), QString::fromLatin1(c.sequence));
        }
        menus::unregisterEntryPoint(QString::fromLatin1(c.entry));
    }
}

TEST_F(MenuTest, TheDebugWindowOpensOnlyForAProgramStartedWithTheDeveloperSwitch)
{
    frmMenu& w = start();
    closePopups();
    auto opened = [] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmDebug*>(t); d && d->isVisible())
                return d;
        return static_cast<frmDebug*>(nullptr);
    };
    // Called by name first, around the menu, with the switch off: the refusal must lie in the
    // entry point and not merely in a hidden menu.
    menus::callEntryPoint(QStringLiteral("frmDebug"), {&w, {}});
    EXPECT_EQ(opened(), nullptr);
    setDeveloperFlag(true);
    w.MnuDbg->actions().value(0)->trigger();
    frmDebug* d = opened();
    // Cleared before the fatal check, so that a failure does not leave the switch on for later
    // tests.
    setDeveloperFlag(false);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Debug"));
    delete d;
}

namespace {

// Runs `drive` on the modal window of class `className` once it is up.
void whenModalNamed(const char* className, std::function<void(QWidget&)> drive, int triesLeft = 200)
{
    // Must be armed before the window is opened: the modal loop holds the caller, and this timer
    // fires inside it. A wrong or absent window starts another wait of 10 ms, 200 times at most,
    // so about two seconds. Everything is captured by value because this call has returned long
    // before.
    QTimer::singleShot(10, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if ((!w || qstrcmp(w->metaObject()->className(), className) != 0) && triesLeft > 0)
            return whenModalNamed(className, drive, triesLeft - 1);
        // Leaves this callback, not the test that armed it. The test has to notice by itself that
        // its driver never ran.
        ASSERT_NE(w, nullptr) << "no " << className << " up";
        drive(*w);
    });
}

} // namespace

TEST_F(MenuTest, LayoutSettingsOpenTheDesignerOverAHiddenIconBarUntilItCloses)
{
    frmMenu& w = start();
    closePopups();
    // This and the flag for the designer start at the values that fail, so a driver that never
    // runs cannot pass for a success.
    bool iconsShown = true;
    QString hint;
    bool designerUp = false;
    // The designer's first activation asks for a layout; leaving the
    // chooser closes it.
    whenModalNamed("frmListeParam", [&](QWidget& chooser) {
        designerUp = w.findChild<QWidget*>(QStringLiteral("frmParam")) != nullptr;
        iconsShown = w.PanIcones->isVisible();
        hint = w.PanMes2->isVisible() ? w.PanMes2->text() : QString();
        QTest::keyClick(&chooser, Qt::Key_Escape);
    });
    // Returns once the chooser has been left, so the locals captured by reference above are still
    // alive when the driver writes to them.
    w.action(QStringLiteral("Util"), 0)->trigger();
    EXPECT_TRUE(designerUp);
    EXPECT_FALSE(iconsShown);
    EXPECT_EQ(hint, QStringLiteral("Esp : modes déplacement partiel"));
    // The menu waited for it: it is gone, and the main window is whole again.
    ASSERT_TRUE(waitUntil([&] { return w.findChild<QWidget*>(QStringLiteral("frmParam")) == nullptr; }));
    EXPECT_TRUE(w.PanIcones->isVisible());
    EXPECT_FALSE(w.PanMes2->isVisible());
    closePopups();
}

TEST_F(MenuTest, TheWorksRecalculationAsksBeforeItRuns)
{
    frmMenu& w = start();
    closePopups();
    MessageRecorder messages(2); // "&Non"
    w.action(QStringLiteral("FicOuv"), 5)->trigger();
    ASSERT_EQ(messages.texts.size(), 1);
    // Either message will do: the question when the company has works, the plain notice when there
    // are none to recalculate. In both cases one message is shown and no more.
    EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("Le recalcul complet des ouvrages"))
                || messages.texts[0] == QStringLiteral("Aucun ouvrage à recalculer."))
        << messages.texts[0].toStdString();
}

TEST_F(MenuTest, AideWithoutAHelpFileNamesTheDataDirectoryWhereItGoes)
{
    frmMenu& w = start();
    closePopups();
    MessageRecorder messages;
    w.action(QStringLiteral("General"), 2)->trigger();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("L'aide n'est pas installée sur ce poste.")));
    // The directory stands last, on a line of its own after the colon. The test data directory is
    // compared, so the path shown must be that of this run and not a fixed text.
    EXPECT_TRUE(messages.texts[0].endsWith(QStringLiteral(":\n") + data())) << messages.texts[0].toStdString();
}

