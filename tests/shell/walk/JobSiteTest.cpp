/*
 * Walks through the job-site windows with the demonstration data: consumption, record form,
 * search, unreferenced supplies, labour and calendar. Each walk calls start() first, then acts
 * through menu entries, keys and buttons, and compares what the windows show with what read()
 * finds in the database. Where a message may appear, a FirstButtonAnswers lives through the walk,
 * answering it and keeping its text, which the failure messages then quote. ASSERT guards the
 * pointers and codes that later steps depend on, EXPECT the results themselves.
 */
#include "JobSiteFixture.h"

// The demonstration holds a job site built from its extension estimate,
// with an order received and invoiced, consumption and a week of hours.
TEST_F(JobSiteTest, TheDemonstrationHoldsAJobSiteWithItsOrderConsumptionAndHours)
{
    start();
    // Without an open folder the queries below would have no demonstration data to find.
    ASSERT_FALSE(currentFolderName().isEmpty());
    const QString site = QString::fromLatin1(shell::kDemoSite);
    EXPECT_EQ(read("SELECT TypeSupport FROM Suivi WHERE Code = '" + site + "'").toString(), "D");
    EXPECT_GT(read("SELECT Count(*) FROM SuiviTranche WHERE CodeSuivi = '" + site + "'").toInt(), 3);
    const QString order = read("SELECT Code FROM CmdFou WHERE CodeSuivi = '" + site + "'").toString();
    // The next two queries are built from this code, so an empty one would make their results
    // meaningless.
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(read("SELECT FlagDejaFacturee FROM CmdFou WHERE Code = '" + order + "'").toString(), "T");
    EXPECT_GT(read("SELECT Count(*) FROM FactureFourLigne WHERE CodeCde = '" + order + "'").toInt(), 0);
    EXPECT_GT(read("SELECT Count(*) FROM ElementMvtStock WHERE Provenance = 'C' AND TypeMvt = 'E'").toInt(), 0);
    EXPECT_GT(read("SELECT Count(*) FROM SuiviConsoHisto WHERE CodeSuivi = '" + site + "'").toInt(), 0);
    // The quantities are stored by CodeHisto and the site only in SuiviMo, hence the join; the
    // total is that of all the site's labour entries.
    EXPECT_DOUBLE_EQ(read("SELECT Sum(SuiviMoHisto.Quantite) FROM SuiviMo INNER JOIN SuiviMoHisto"
                          " ON SuiviMo.CodeHisto = SuiviMoHisto.CodeHisto WHERE SuiviMo.CodeSuivi = '" + site + "'")
                         .toDouble(),
                     70);
}

// Menu > Suivi des consommations, F11 then Tab: the record form creates
// the site on an estimate and the window shows it; "&Support" then takes
// the estimate off the site.
TEST_F(JobSiteTest, ANewCodeInTheConsumptionWindowCreatesTheSiteAndSupportChangesIt)
{
    frmMenu& w = start();
    FirstButtonAnswers answers;
    frmSuiviConso* conso = openConsumption(w);
    ASSERT_TRUE(conso);
    ctl::StdSais* code = conso->Saisie[frmSuiviConso::kCode];
    code->setFocus();
    QTest::keyClick(code, Qt::Key_F11);
    // Kept before Tab, so that the form, the window and the database can all be compared with the
    // code F11 proposed.
    const QString nouveau = code->Text();
    ASSERT_FALSE(nouveau.isEmpty());
    QTest::keyClick(code, Qt::Key_Tab);
    settle();
    auto* fiche = shown<frmSuivi>();
    ASSERT_TRUE(fiche) << answers.texts.join('|').toStdString();
    EXPECT_EQ(fiche->windowTitle(), "Suivi [Créer]");
    EXPECT_EQ(fiche->Saisie[0]->Text(), nouveau);
    // "D" puts the site on an estimate, whose code goes in field 3. The client in field 2 is never
    // typed here: HUMEAU must come from the estimate.
    typeIn(fiche->Saisie[1], QStringLiteral("D"));
    typeIn(fiche->Saisie[3], QStringLiteral("DV26008"));
    EXPECT_EQ(fiche->Saisie[2]->Text(), "HUMEAU");
    // F2 from a field validates the form, as its button 1 does further down.
    QTest::keyClick(fiche->Saisie[4], Qt::Key_F2);
    settle();
    EXPECT_FALSE(shown<frmSuivi>()) << answers.texts.join('|').toStdString();
    EXPECT_EQ(conso->suivi(), nouveau);
    EXPECT_EQ(conso->Saisie[frmSuiviConso::kSupport]->Text(), "Devis DV26008");
    // rowOf gives -1 for a missing reference, so at least 1 means the line is in the grid.
    EXPECT_GE(rowOf(conso, QStringLiteral("(1)")), 1) << "the estimate's free line, planned";
    EXPECT_EQ(read("SELECT CodeClient FROM Suivi WHERE Code = '" + nouveau + "'").toString(), "HUMEAU");

    ASSERT_TRUE(conso->Bouton[frmSuiviConso::kBoutonSupport]->isEnabled());
    QTest::mouseClick(conso->Bouton[frmSuiviConso::kBoutonSupport], Qt::LeftButton);
    settle();
    // Looked up again rather than reusing the earlier pointer, as the first form has closed and
    // may no longer exist.
    fiche = shown<frmSuivi>();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(fiche->windowTitle(), "Suivi [Modifier]");
    EXPECT_EQ(fiche->Saisie[0]->Text(), nouveau);
    // "S" in field 5 with the estimate's code in field 3 asks for that estimate to be taken off.
    // The site keeps its code, its support reads "Aucun" and its planned consumption goes with the
    // estimate.
    typeIn(fiche->Saisie[5], QStringLiteral("S"));
    typeIn(fiche->Saisie[3], QStringLiteral("DV26008"));
    QTest::mouseClick(fiche->Bouton[1], Qt::LeftButton);
    settle();
    EXPECT_FALSE(shown<frmSuivi>()) << answers.texts.join('|').toStdString();
    EXPECT_EQ(conso->suivi(), nouveau);
    EXPECT_EQ(conso->Saisie[frmSuiviConso::kSupport]->Text(), "Aucun");
    EXPECT_EQ(read("SELECT Count(*) FROM SuiviConsoPrev WHERE CodeSuivi = '" + nouveau + "'").toInt(), 0);
}

// The consumption window's own keys: the previous and next sites, F3 and
// its search, Shift+F4 on a reference and F4 on the date.
TEST_F(JobSiteTest, TheConsumptionWindowsKeysOpenWhatTheyOpen)
{
    frmMenu& w = start();
    FirstButtonAnswers answers;
    frmSuiviConso* conso = openConsumption(w);
    ASSERT_TRUE(conso);
    QTest::mouseClick(conso->PrecSuiv[1], Qt::LeftButton);
    ASSERT_EQ(conso->suivi(), QString::fromLatin1(shell::kDemoSite)) << "next from none: the first site";
    QTest::mouseClick(conso->PrecSuiv[0], Qt::LeftButton);
    EXPECT_EQ(conso->suivi(), QString::fromLatin1(shell::kDemoSite)) << "nothing before the first";
    // The search below takes the line at index 2, so three lines are needed.
    ASSERT_GE(conso->lignes().size(), 3);

    // F3: the search window, on the reference column; Enter finds the line.
    const QString wanted = conso->lignes()[2].ref;
    enterCell(conso, 1, "Ref");
    QTest::keyClick(conso->SaisScroll, Qt::Key_F3);
    settle();
    frmDFChercher* search = conso->recherche();
    ASSERT_TRUE(search && search->isVisible());
    search->setColonne(1);
    // Typed in lower case to check that the search ignores case, and left with Return, which
    // starts it, instead of typeIn's usual Tab.
    typeIn(search->Saisie[0], wanted.toLower(), Qt::Key_Return);
    EXPECT_EQ(conso->grille().CurLig(), 3);
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('|').toStdString();
    QTest::mouseClick(conso->Bouton[frmSuiviConso::kChercher], Qt::LeftButton);
    settle();
    typeIn(search->Saisie[0], QStringLiteral("introuvable ici"), Qt::Key_Return);
    EXPECT_EQ(answers.texts.value(0), "Texte recherché introuvable !");
    EXPECT_EQ(conso->grille().CurLig(), 3);

    // Shift+F4 on a reference: the site has no unreferenced supply.
    answers.texts.clear();
    enterCell(conso, 1, "Ref");
    QTest::keyClick(conso->SaisScroll, Qt::Key_F4, Qt::ShiftModifier);
    settle();
    EXPECT_TRUE(answers.texts.value(0).startsWith("Aucun article non référencé n'a été défini"))
        << answers.texts.join('|').toStdString();
    // The message takes the place of the list, which must not open empty.
    EXPECT_FALSE(shown<frmSuiviListe>());

    // F4 on the entry date: the calendar, which writes its day there.
    ctl::StdSais* date = conso->Saisie[frmSuiviConso::kDate];
    date->setFocus();
    QTest::keyClick(date, Qt::Key_F4);
    settle();
    auto* calendrier = frmCalendrier::instance(false);
    ASSERT_TRUE(calendrier && calendrier->isVisible());
    // Compared with the calendar's own day rather than a fixed date, so the check holds whatever
    // day the walk runs.
    EXPECT_EQ(date->dateValue(), calendrier->currentDay());
}

// Shift+F4 on the reference of a tranche without the estimate's free line:
// the list holds it and validating adds its line there.
TEST_F(JobSiteTest, ShiftF4AddsAnUnreferencedSupplyOnTheCurrentTranche)
{
    frmMenu& w = start();
    FirstButtonAnswers answers;
    const QString site = QStringLiteral("PARQUET");
    // The site is built by a direct call, the record form being walked elsewhere. It rests on
    // DV26008, the estimate whose free line appears as "(1)".
    ASSERT_TRUE(GenereSuivi(site, QStringLiteral("D"), QStringLiteral("HUMEAU"), QStringLiteral("DV26008"),
                            QStringLiteral("Parquet"), QStringLiteral("A")));
    const int sol = read("SELECT Code FROM SuiviTranche WHERE CodeSuivi = 'PARQUET' AND Nom = 'Revêtement de sol'")
                        .toInt();
    // A tranche name that is not found reads as 0, which would choose no tranche of this site.
    ASSERT_GT(sol, 0);
    frmSuiviConso* conso = openConsumption(w);
    ASSERT_TRUE(conso);
    typeIn(conso->Saisie[frmSuiviConso::kCode], site);
    ASSERT_EQ(conso->suivi(), site);
    conso->Retour(QStringLiteral("1"), sol, false); // the tranche chosen in the tranche tree
    // The free line must be absent from this tranche at first, otherwise finding it at the end
    // would prove nothing.
    ASSERT_EQ(rowOf(conso, QStringLiteral("(1)")), -1);
    enterCell(conso, std::max(1, int(conso->lignes().size())), "Ref");
    QTest::keyClick(conso->SaisScroll, Qt::Key_F4, Qt::ShiftModifier);
    settle();
    frmSuiviListe* liste = shown<frmSuiviListe>();
    ASSERT_TRUE(liste) << answers.texts.join('|').toStdString();
    // Stops the walk unless there is exactly one entry, since item(0) is dereferenced next.
    ASSERT_EQ(liste->NbrTotal(), 1);
    EXPECT_TRUE(liste->ListeSal2->item(0)->text().startsWith("Déplacement et protection du mobilier"));
    liste->ListeSal2->item(0)->setSelected(true);
    QTest::mouseClick(liste->Bouton[1], Qt::LeftButton);
    settle();
    EXPECT_FALSE(liste->isVisible());
    const int row = rowOf(conso, QStringLiteral("(1)"));
    ASSERT_GE(row, 1);
    // The row counts from 1 and lignes() from 0, so row 1 is read at index 0.
    EXPECT_TRUE(conso->lignes()[row - 1].lib.startsWith("Déplacement et protection du mobilier"));
}

// Menu > Suivi de la main d'oeuvre > par chantier: the complement with F6,
// the record form with "&Support" and with an unknown site, the calendar
// with F4 on the day.
TEST_F(JobSiteTest, TheLabourWindowBySiteOpensItsComplementRecordFormAndCalendar)
{
    frmMenu& w = start();
    FirstButtonAnswers answers;
    w.action(QStringLiteral("SuivMo"), 0)->trigger();
    settle();
    auto* mo = shown<frmSuiviMO>();
    ASSERT_TRUE(mo);
    typeIn(mo->Code, QString::fromLatin1(shell::kDemoSite));
    ASSERT_EQ(mo->sheet().code(), QString::fromLatin1(shell::kDemoSite));

    // The complement holds the information and the rubrics; Esc leaves it.
    QStringList fields;
    // The timer is started before F6, so the panel can be read and left even if it runs its own
    // loop inside the key press.
    auto* poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [poll, &fields] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* panel = qobject_cast<grid::FrmScrollParam*>(w); panel && panel->isVisible()) {
                // Stopped before Escape, so that no further tick handles the panel again while it
                // closes; the timer then deletes itself.
                poll->stop();
                poll->deleteLater();
                // The identifiers are copied out while the panel is open, for checking once it has
                // gone.
                fields = panel->identifiants();
                QTest::keyClick(panel, Qt::Key_Escape);
                return;
            }
    });
    poll->start();
    QTest::keyClick(mo, Qt::Key_F6);
    settle();
    EXPECT_TRUE(fields.contains(QStringLiteral("Info"))) << fields.join(',').toStdString();
    EXPECT_FALSE(mo->grille().complementOpen());

    QTest::mouseClick(mo->Bouton[frmSuiviMO::kSupport], Qt::LeftButton);
    settle();
    auto* fiche = shown<frmSuivi>();
    ASSERT_TRUE(fiche) << answers.texts.join('|').toStdString();
    EXPECT_EQ(fiche->windowTitle(), "Suivi [Modifier]");
    EXPECT_EQ(fiche->Saisie[0]->Text(), QString::fromLatin1(shell::kDemoSite));
    // Button 0 leaves the form without validating, where button 1 validates it.
    QTest::mouseClick(fiche->Bouton[0], Qt::LeftButton);
    settle();
    // The form must have gone, or the lookup after the next code could find this one instead of a
    // new one.
    ASSERT_FALSE(shown<frmSuivi>());

    // A code with no site yet opens the form in creation, already holding that code.
    typeIn(mo->Code, QStringLiteral("GARAGE"));
    fiche = shown<frmSuivi>();
    ASSERT_TRUE(fiche) << answers.texts.join('|').toStdString();
    EXPECT_EQ(fiche->windowTitle(), "Suivi [Créer]");
    EXPECT_EQ(fiche->Saisie[0]->Text(), "GARAGE");
    // Only the client and the title are given. With no estimate named, the site is stored with
    // support type "A", which the query below checks.
    typeIn(fiche->Saisie[2], QStringLiteral("TESSIER"));
    typeIn(fiche->Saisie[4], QStringLiteral("Garage Tessier"));
    QTest::mouseClick(fiche->Bouton[1], Qt::LeftButton);
    settle();
    EXPECT_FALSE(shown<frmSuivi>()) << answers.texts.join('|').toStdString();
    EXPECT_EQ(mo->sheet().code(), "GARAGE");
    EXPECT_EQ(read("SELECT TypeSupport FROM Suivi WHERE Code = 'GARAGE'").toString(), "A");

    // The period type is chosen before F4, as the calendar is expected from the period field in
    // that mode.
    mo->TypePeriode[0]->click();
    settle();
    mo->Periode->setFocus();
    QTest::keyClick(mo->Periode, Qt::Key_F4);
    settle();
    auto* calendrier = frmCalendrier::instance(false);
    ASSERT_TRUE(calendrier && calendrier->isVisible());
}

