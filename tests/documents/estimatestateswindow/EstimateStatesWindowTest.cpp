/*
 * These tests drive the window that edits the ten estimate state labels, by key presses and button
 * calls, and check what lands in the DefSte row. A test opens the window with openStates, types
 * with label, validates with F2 or Bouton_Click(0), then reads the columns back with stored.
 * Saving packs the labels and also refreshes the choice list in the company parameters, which an
 * estimate header uses as the format of its state field. Opening asks for an access right, and
 * closing ends it.
 */
#include "documents/header/HeaderWindowFixture.h"

#include "company/services/CompanyServices.h"
#include "documents/estimatestateswindow/frmEtatsDevis.h"
#include "support/FormTexts.h"

namespace {

// The estimate states window of the header's small company.
class EstimateStatesWindowTest : public HeaderWindowTest {
protected:
    // The window goes first, while the services and the base it was opened with still exist. The
    // base fixture is torn down last.
    void TearDown() override
    {
        delete states.data();
        resetCompanyServices();
        HeaderWindowTest::TearDown();
    }

    // Returns nullptr when Charge refuses, so a test can assert on the result. Otherwise it waits
    // until the window is active, because key presses and focus checks depend on it.
    frmEtatsDevis* openStates()
    {
        states = new frmEtatsDevis;
        if (!states->Charge(nullptr))
            return nullptr;
        states->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(states));
        return states;
    }
    // Types a label and leaves the field with Enter.
    void label(int n, const QString& text)
    {
        ctl::StdSais* f = states->Etat[size_t(n)];
        f->setFocus();
        f->selectAll();
        // Typing an empty string would send no key and leave the old text selected, so an empty
        // label needs Delete.
        if (text.isEmpty())
            QTest::keyClick(f, Qt::Key_Delete);
        else
            QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Return);
    }
    void clearAll()
    {
        for (int n = 0; n < frmEtatsDevis::kStates; ++n)
            label(n, QString());
    }
    // Reads the ten columns in order. A null column turns into an empty string, so it compares
    // equal to a cleared label.
    QStringList stored()
    {
        QStringList out;
        for (int n = 0; n < 10; ++n)
            out << value(QStringLiteral("SELECT EtatDevis%1 FROM DefSte").arg(n)).toString();
        return out;
    }

    // A QPointer becomes null if the window deletes itself on closing, so TearDown then deletes
    // nothing and a test can check it before use.
    QPointer<frmEtatsDevis> states;
};

TEST_F(EstimateStatesWindowTest, LabelsArePackedUpInTheirOrderAndRightTrimmed)
{
    base->Execute(QStringLiteral("UPDATE DefSte SET EtatDevis0 = 'Ancien', EtatDevis1 = 'Vieux'"));
    ASSERT_TRUE(openStates());
    EXPECT_EQ(states->Etat[0]->Text(), QStringLiteral("Ancien"));
    EXPECT_TRUE(states->Etat[0]->hasFocus());
    clearAll();
    label(0, QStringLiteral("En cours  "));
    EXPECT_EQ(states->Etat[0]->Text(), QStringLiteral("En cours"));
    EXPECT_TRUE(states->Etat[1]->hasFocus()) << "Enter moves on";
    label(2, QStringLiteral("Accepte"));
    label(5, QStringLiteral("Refuse"));
    // Rows 0, 2 and 5 are filled at this point. Saving closes the gaps and keeps the order, so
    // they are stored as 0, 1 and 2 and the other seven columns are empty.
    QTest::keyClick(states->Etat[5], Qt::Key_F2);

    EXPECT_FALSE(states && states->isVisible());
    EXPECT_EQ(stored(), (QStringList{"En cours", "Accepte", "Refuse", "", "", "", "", "", "", ""}));
}

TEST_F(EstimateStatesWindowTest, OnlyTheFourthFilledBecomesTheFirst)
{
    ASSERT_TRUE(openStates());
    label(3, QStringLiteral("Signe"));
    // Calls the button handler directly, which saves just as F2 does in the test above.
    states->Bouton_Click(0);
    EXPECT_EQ(stored(), (QStringList{"Signe", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(EstimateStatesWindowTest, EveryLabelEmptyIsRefusedAndNothingIsSaved)
{
    base->Execute(QStringLiteral("UPDATE DefSte SET EtatDevis0 = 'Ancien'"));
    ASSERT_TRUE(openStates());
    clearAll();
    // Blanks are trimmed away on leaving the field, so this label counts as empty too.
    label(4, QStringLiteral("   "));
    // Drops earlier messages so that the count below covers this click alone.
    texts.clear();
    states->Bouton_Click(0);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], decoded(QStringLiteral("!#Un état au moins doit être défini !")));
    EXPECT_EQ(titles.last(), QStringLiteral("Etats des devis"));
    EXPECT_TRUE(states->isVisible());
    EXPECT_EQ(stored().first(), QStringLiteral("Ancien"));
}

TEST_F(EstimateStatesWindowTest, WithoutASettingsRowOneIsCreated)
{
    base->Execute(QStringLiteral("DELETE FROM DefSte"));
    ASSERT_TRUE(openStates());
    // The row is already there after opening, before anything is saved, so saving has a row to
    // update.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DefSte")).toInt(), 1);
    label(0, QStringLiteral("Devis"));
    states->Bouton_Click(0);
    EXPECT_EQ(stored().first(), QStringLiteral("Devis"));
}

TEST_F(EstimateStatesWindowTest, ANewEstimateHeaderOffersTheNewLabelsAtOnce)
{
    ASSERT_TRUE(openStates());
    clearAll();
    label(0, QStringLiteral("Brouillon"));
    label(1, QStringLiteral("Envoye"));
    states->Bouton_Click(0);
    // Each label adds "&n - label;" with n its packed position, and "#F" closes the list.
    EXPECT_EQ(companyParameters().ListeChoixEtatsDevis, QStringLiteral("&0 - Brouillon;&1 - Envoye;#F"));

    ASSERT_TRUE(open(QStringLiteral("DEVCLI")));
    EXPECT_EQ(field(HeaderField::Etat)->Format(), QStringLiteral("&0 - Brouillon;&1 - Envoye;#F"));
}

TEST_F(EstimateStatesWindowTest, TheRightIsAskedWithTheCompanyWideKeyAndEndedOnClosing)
{
    QList<std::pair<int, QString>> asked;
    // Records the question and refuses it, so Charge fails and openStates returns nullptr.
    companyServices().verifieDroitAcces = [&](int travail, const QString& cles) {
        asked.append({travail, cles});
        return false;
    };
    EXPECT_FALSE(openStates());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], (std::pair{23, QStringLiteral("{")}));

    QList<int> ended;
    // Takes the refusing check away again, otherwise the second opening would fail like the first.
    resetCompanyServices();
    companyServices().termineTravail = [&](int travail) { ended << travail; };
    ASSERT_TRUE(openStates());
    QTest::keyClick(states->Etat[0], Qt::Key_Escape);
    EXPECT_EQ(ended, QList<int>{23});
}

TEST_F(EstimateStatesWindowTest, TextsFitAtEveryScale)
{
    const QStringList problems =
        formtexts::renderAndCheck(QStringLiteral("frmEtatsDevis"), [] { return new frmEtatsDevis; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
