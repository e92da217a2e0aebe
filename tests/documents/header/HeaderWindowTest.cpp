/*
 * Checks the header window from the user's side: loading by code, searching, saving, paging,
 * notes, read-only documents and window size. One fixture stores estimates that can be edited, the
 * other an estimate and an invoice that can't. A typical test opens a document, types or presses
 * keys, then compares the fields with the stored columns and with the calls caught in bodies. F2
 * links these, as it saves the header and then hands over to the body.
 */
#include "HeaderWindowFixture.h"

#include "core/records/MemoRequest.h"
#include "dialogs/calendar/frmCalendrier.h"

#include "support/FormTexts.h"

#include <QPlainTextEdit>

namespace {

// D0001 and D0002 are taken, so D0003 is the first free estimate code; in the same way CL0003 is
// the first free customer.
class HeaderWindowEstimateWindowTest : public HeaderWindowTest {
protected:
    void SetUp() override
    {
        HeaderWindowTest::SetUp();
        customer(QStringLiteral("CL0001"), {{"CalculEuro", false}});
        customer(QStringLiteral("CL0002"), {{"Nom", "MARTIN"}, {"CalculEuro", false}});
        for (const char* code : {"D0001", "D0002"})
            document(QStringLiteral("Devis"), QString::fromLatin1(code),
                     {{"CodeClient", "CL0001"}, {"Nom", "DUPONT SA"}, {"Etat", "0"}});
    }
};

TEST_F(HeaderWindowEstimateWindowTest, OpensANewEstimateOnTheFirstFreeCodeAndLoadsATypedOne)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(form->windowTitle(), "Devis [Créer]");
    EXPECT_EQ(field(HeaderField::Code)->Text(), "D0003");
    EXPECT_TRUE(field(HeaderField::Code)->hasFocus());

    // The typed code replaces the proposed D0003, and leaving the field is what loads the
    // document.
    typeCode(QStringLiteral("D0002"));
    EXPECT_EQ(form->windowTitle(), "Devis Euro [D0002 - DUPONT SA]");
    EXPECT_EQ(field(HeaderField::Nom)->Text(), "DUPONT SA");
    EXPECT_EQ(field(HeaderField::CodeClient)->Text(), "CL0001");
    EXPECT_TRUE(field(HeaderField::Etat)->hasFocus()) << "the focus field sends the focus on to the state";
    EXPECT_TRUE(texts.isEmpty()) << texts.join(' ').toStdString();
}

TEST_F(HeaderWindowEstimateWindowTest, F4OnTheCodeSearchesTheEstimatesAndTheChosenOneIsLoaded)
{
    ASSERT_TRUE(open());
    // A new estimate opens with the focus on the code, so F4 needs no setFocus before it.
    key(Qt::Key_F4);
    lists::frmZUVListe* list = shownList(QStringLiteral("DEVIS"));
    ASSERT_TRUE(list);
    choose(list, QStringLiteral("D0001"));
    EXPECT_EQ(form->windowTitle(), "Devis Euro [D0001 - DUPONT SA]");
    EXPECT_EQ(field(HeaderField::Code)->Text(), "D0001");
}

TEST_F(HeaderWindowEstimateWindowTest, F11ProposesTheFirstFreeCustomerAndLeavingAKnownOneFillsTheAddress)
{
    ASSERT_TRUE(open());
    field(HeaderField::CodeClient)->setFocus();
    key(Qt::Key_F11);
    EXPECT_EQ(field(HeaderField::CodeClient)->Text(), "CL0003");

    type(HeaderField::CodeClient, QStringLiteral("CL0002"));
    // The customer is looked up when the field is left, not while the code is typed.
    key(Qt::Key_Tab);
    // CL0002 was stored with only a name of its own, so the street and town checked below come
    // from the defaults of customer().
    EXPECT_EQ(field(HeaderField::Nom)->Text(), "MARTIN");
    EXPECT_EQ(field(HeaderField::AdrTrav)->Text(), "1 rue Haute") << "the job site starts at the customer's";
    EXPECT_EQ(field(HeaderField::Ville)->Text(), "LYON");
}

TEST_F(HeaderWindowEstimateWindowTest, F4OnADateDropsTheCalendar)
{
    ASSERT_TRUE(open());
    field(HeaderField::Date)->setFocus();
    key(Qt::Key_F4);
    frmCalendrier* calendar = frmCalendrier::instance(false);
    ASSERT_TRUE(calendar);
    EXPECT_TRUE(calendar->isVisible());
    // TearDown deletes only lists and header windows, so the calendar has to be closed here or it
    // would stay open for the next test.
    calendar->close();
}

TEST_F(HeaderWindowEstimateWindowTest, PageDownSavesTheEstimateThenLoadsTheNext)
{
    ASSERT_TRUE(open(QStringLiteral("DEVCLI"), 1, QStringLiteral("D0001")));
    type(HeaderField::Info, QStringLiteral("Urgent"));
    // The focus is still in the field just typed in, so paging has to take up an edit that was
    // never left.
    key(Qt::Key_PageDown);
    EXPECT_EQ(column(QStringLiteral("Devis"), QStringLiteral("D0001"), QStringLiteral("Info")).toString(), "Urgent");
    EXPECT_EQ(form->windowTitle(), "Devis Euro [D0002 - DUPONT SA]");
    // An empty field shows that D0002's own value was loaded and that Urgent did not stay behind.
    EXPECT_EQ(field(HeaderField::Info)->Text(), "");
    EXPECT_TRUE(field(HeaderField::Info)->hasFocus()) << "the field that had the focus gets it back";
}

// The field shortens a typed date to two digits of the year when left: the
// header saves the date as typed, past 2030 too.
TEST_F(HeaderWindowEstimateWindowTest, DatesTypedPast2030AreSavedWithTheirCentury)
{
    ASSERT_TRUE(open(QStringLiteral("DEVCLI"), 1, QStringLiteral("D0002")));
    // Both fields are typed with ten characters and show eight after Tab. Read back from the shown
    // text, 15/03/31 could pass for 1931, so the stored date tells whether the century was kept.
    for (HeaderField f : {HeaderField::Date, HeaderField::DateTrav}) {
        type(f, QStringLiteral("15/03/2031"));
        key(Qt::Key_Tab);
        EXPECT_EQ(field(f)->Text(), QStringLiteral("15/03/31")) << texts.join(u'|').toStdString();
    }
    key(Qt::Key_F2);
    EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
    for (const char* c : {"Date", "DateTrav"})
        EXPECT_EQ(column(QStringLiteral("Devis"), QStringLiteral("D0002"), QLatin1String(c)).toDate(), QDate(2031, 3, 15))
            << c;
}

// F2 pressed in the start of works: a text that is no date is refused, never
// saved as an empty date over the one stored.
TEST_F(HeaderWindowEstimateWindowTest, F2FromAWorksStartThatIsNoDateKeepsTheStoredOne)
{
    ASSERT_TRUE(open(QStringLiteral("DEVCLI"), 1, QStringLiteral("D0002")));
    // A valid date is stored first, so that there is something to lose. F2 is pressed with the
    // focus still in the field, without a Tab that would have checked it.
    type(HeaderField::DateTrav, QStringLiteral("15/03/2031"));
    key(Qt::Key_F2);
    ASSERT_EQ(column(QStringLiteral("Devis"), QStringLiteral("D0002"), QStringLiteral("DateTrav")).toDate(),
              QDate(2031, 3, 15)) << texts.join(u'|').toStdString();
    // Dropped so that a message found below can only be the refusal.
    texts.clear();
    // This has the shape of a date but no February has 31 days, so only a check against the
    // calendar refuses it.
    type(HeaderField::DateTrav, QStringLiteral("31/02/2001"));
    key(Qt::Key_F2);
    EXPECT_FALSE(texts.isEmpty());
    EXPECT_EQ(column(QStringLiteral("Devis"), QStringLiteral("D0002"), QStringLiteral("DateTrav")).toDate(),
              QDate(2031, 3, 15)) << texts.join(u'|').toStdString();
}

TEST_F(HeaderWindowEstimateWindowTest, F2SavesTheChangedHeaderAndHandsTheBodyItsNineArgumentsThenEscapeCloses)
{
    ASSERT_TRUE(open(QStringLiteral("DEVCLI"), 1, QStringLiteral("D0002")));
    type(HeaderField::Nom, QStringLiteral("DUPONT ET FILS"));
    key(Qt::Key_F2);
    EXPECT_EQ(column(QStringLiteral("Devis"), QStringLiteral("D0002"), QStringLiteral("Nom")).toString(),
              "DUPONT ET FILS");
    ASSERT_EQ(bodies.size(), 1u);
    const header::ActiveScrollCall& c = bodies[0];
    EXPECT_EQ(c.FEntete, form.data());
    EXPECT_EQ(c.TypeDF, "DEVCLI");
    EXPECT_EQ(c.CodeDF, "D0002");
    // The title carries the name just typed, so it was rebuilt before the hand-over.
    EXPECT_EQ(c.Titre, "Devis Euro [D0002 - DUPONT ET FILS]");
    // Empty for a document that can be changed; a read-only one carries its reason here.
    EXPECT_EQ(c.MesDisabled, "");
    EXPECT_EQ(c.TransAcompte, 0.0);
    EXPECT_TRUE(c.FlagCalcEuro);
    EXPECT_EQ(c.ListeTvaElement, "");
    EXPECT_FALSE(c.FlagMajTva);

    key(Qt::Key_Escape);
    // Closing may delete the window or only hide it, and both will do. The null test comes first,
    // as a deleted window can't be asked whether it is visible.
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    // The reservation went with the window: another workstation takes it.
    EXPECT_EQ(reserveOnB(49, QStringLiteral("D0002")), "");
}

TEST_F(HeaderWindowEstimateWindowTest, EnterAfterTheLastInformationLineActsAsF2)
{
    ASSERT_TRUE(open(QStringLiteral("DEVCLI"), 1, QStringLiteral("D0001")));
    type(HeaderField::InfoSuite, QStringLiteral("Fin"));
    key(Qt::Key_Return);
    EXPECT_EQ(column(QStringLiteral("Devis"), QStringLiteral("D0001"), QStringLiteral("InfoSuite")).toString(), "Fin");
    // The hand-over shows that Enter did more here than move to the next field.
    EXPECT_EQ(bodies.size(), 1u);
}

TEST_F(HeaderWindowEstimateWindowTest, ADocumentReservedElsewhereOffersToViewItAndOpensTheBodyReadOnly)
{
    // An empty answer means the reservation was granted, so the other workstation holds D0001
    // before the header opens.
    ASSERT_EQ(reserveOnB(49, QStringLiteral("D0001")), "");
    ASSERT_TRUE(open());
    // The fixture answers 1 anyway; it is spelled out because the rest of the test depends on this
    // choice.
    answer = [](const QString&) { return 1; }; // Visualiser
    typeCode(QStringLiteral("D0001"));
    // value(0) gives an empty string when no message came, so the test fails with a plain mismatch
    // instead of reading past the end.
    ASSERT_EQ(titles.value(0), "Réseau");
    // Choosing to view leads straight to the body, with no F2 pressed.
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].MesDisabled, "Ce devis ne peut pas être modifié (réseau).");
    EXPECT_FALSE(field(HeaderField::Nom)->isEnabled());
}

TEST_F(HeaderWindowEstimateWindowTest, EachSearchFieldShowsItsKeysInTheStatusLine)
{
    // The order matters. Nom follows a search field, so its empty text shows that the earlier hint
    // is cleared. Code comes last because the window opens with the focus on it, and focusing it
    // again at once would send no event.
    const std::pair<HeaderField, const char*> cases[] = {
        {HeaderField::Date, "F4 : Calendrier"},
        {HeaderField::CodeClient, "F4 : Liste des clients - Shift F4 : Fiche - F11 : Code libre"},
        {HeaderField::Civilite, "F4 : Liste des civilités"},
        {HeaderField::DateTrav, "F4 : Calendrier"},
        {HeaderField::Nom, ""},
        {HeaderField::Code, "F4 : Liste des devis - F11 : Code libre"},
    };
    ASSERT_TRUE(open());
    for (const auto& [f, text] : cases) {
        field(f)->setFocus();
        EXPECT_EQ(panel.text, QString::fromUtf8(text)) << static_cast<int>(f);
    }
}

TEST_F(HeaderWindowEstimateWindowTest, TheNoteAndTheLetterEditedAreSavedWithTheHeader)
{
    struct Case {
        Qt::Key key;
        const char* title;
        const char* column;
    };
    const Case cases[] = {
        {Qt::Key_F12, "Note [Devis D0001]", "note"},
        {Qt::Key_F6, "Lettre d'en-tête [Devis D0001]", "LettreEntete"},
    };
    ASSERT_TRUE(open(QStringLiteral("DEVCLI"), 1, QStringLiteral("D0001")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        QString asked;
        // Answers in place of the memo window and notes the title it was asked for. It is scoped
        // to one turn of the loop, so each case installs its own.
        modal::ScopedResponder<MemoRequest> memo([&](const MemoRequest& r) {
            asked = r.title;
            return MemoRequest::Answer{true, QStringLiteral("Accès par la cour")};
        });
        // Each turn starts from the same field, wherever the previous F2 left the focus.
        field(HeaderField::Info)->setFocus();
        key(c.key);
        EXPECT_EQ(asked, QString::fromUtf8(c.title));
        key(Qt::Key_F2);
        EXPECT_EQ(column(QStringLiteral("Devis"), QStringLiteral("D0001"), QString::fromLatin1(c.column)).toString(),
                  "Accès par la cour");
    }
    // The window stays open after F2, so both cases run in it and add one hand-over each.
    EXPECT_EQ(bodies.size(), 2u);
}

// Each document is read-only for its own reason: the estimate is locked, and the invoice names a
// following one in facsuiv.
class HeaderWindowReadOnlyWindowTest : public HeaderWindowTest {
protected:
    void SetUp() override
    {
        HeaderWindowTest::SetUp();
        customer(QStringLiteral("CL0001"));
        document(QStringLiteral("Devis"), QStringLiteral("D0001"), {{"Locked", true}, {"CodeClient", "CL0001"}});
        document(QStringLiteral("Facture"), QStringLiteral("F0001"),
                 {{"facsuiv", "F0002"}, {"CodeClient", "CL0001"}, {"NumOrdre", 1}});
    }
};

TEST_F(HeaderWindowReadOnlyWindowTest, OnlyTheCodeStaysOpenTheReasonShowsAndF2OpensTheBodyUnlessLocked)
{
    struct Case {
        const char* type;
        const char* code;
        const char* reason;
        bool bodyOpens;
    };
    // The locked estimate stops at the message. The intermediate invoice goes on to its body,
    // which is handed the same reason.
    const Case cases[] = {
        {"DEVCLI", "D0001", "Ce devis ne peut pas être modifié.", false},
        {"FACCLI", "F0001", "Cette facture ne peut pas être modifiée (situation intermédiaire).", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The same lists serve both turns, so they are emptied for the counts below to concern one
        // document only.
        bodies.clear();
        texts.clear();
        ASSERT_TRUE(open(QString::fromLatin1(c.type), 1, QString::fromLatin1(c.code)));
        const QString reason = QString::fromUtf8(c.reason);
        // The history is searched because a later change of focus may already have put another
        // text on the status line.
        EXPECT_TRUE(panel.history.contains(reason));
        EXPECT_TRUE(field(HeaderField::Code)->isEnabled());
        for (HeaderField f : {HeaderField::Etat, HeaderField::Date, HeaderField::CodeClient, HeaderField::Nom,
                              HeaderField::AdrTrav, HeaderField::Info, HeaderField::CalculEuro})
            EXPECT_FALSE(field(f)->isEnabled()) << static_cast<int>(f);
        EXPECT_FALSE(form->description()->isEnabled());
        EXPECT_FALSE(form->Bouton[4]->isEnabled());
        // The fields checked above are greyed and can't take the focus, so F2 is sent from the
        // code.
        field(HeaderField::Code)->setFocus();
        key(Qt::Key_F2);
        ASSERT_FALSE(texts.isEmpty());
        // Only the start is compared, as the message may say more after the reason.
        EXPECT_TRUE(texts.last().startsWith(reason));
        // Asserted rather than expected, so that bodies[0] is never read from an empty vector.
        ASSERT_EQ(bodies.size(), c.bodyOpens ? 1u : 0u);
        if (c.bodyOpens) {
            EXPECT_EQ(bodies[0].MesDisabled, reason);
        }
        // The window goes before the next turn, so the invoice does not open on top of the
        // estimate; form then turns null by itself.
        delete form.data();
    }
}

TEST_F(HeaderWindowReadOnlyWindowTest, TabFromTheCodeOfAReadOnlyDocumentComesBackWithTheReason)
{
    ASSERT_TRUE(open(QStringLiteral("FACCLI"), 1, QStringLiteral("F0001")));
    field(HeaderField::Code)->setFocus();
    // Messages shown on opening are dropped, so the exact comparison below covers the Tab alone.
    texts.clear();
    key(Qt::Key_Tab);
    EXPECT_TRUE(field(HeaderField::Code)->hasFocus());
    EXPECT_EQ(texts, QStringList{"Cette facture ne peut pas être modifiée (situation intermédiaire)."});
    EXPECT_EQ(titles.last(), "Information");
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("Historique"))->isVisible());
}

// The invoice header is the larger: each kind comes back at its own size.
// An estimate opened after an invoice took the invoice's.
TEST_F(HeaderWindowEstimateWindowTest, AnEstimateKeepsItsSizeAfterAnInvoice)
{
    document(QStringLiteral("Facture"), QStringLiteral("F0001"),
             {{"CodeClient", "CL0001"}, {"Nom", "DUPONT SA"}, {"Avoir", false}});
    ASSERT_TRUE(open());
    const QSize estimate = form->size();
    form->close();
    ASSERT_TRUE(open(QStringLiteral("FACCLI"), 0, QStringLiteral("F0001")));
    // The invoice is made 40 wider and 30 higher, so the two sizes are sure to differ: an estimate
    // of 600 by 400, for instance, gives an invoice of 640 by 430.
    form->resize(estimate + QSize(40, 30));
    // Read back rather than calculated, since a window may adjust the size it is given, for
    // example to its minimum.
    const QSize invoice = form->size();
    // The form is closed before each new opening, so the size has to come from where it was kept
    // for that kind, not from a window still open.
    form->close();
    ASSERT_TRUE(open());
    EXPECT_EQ(form->size(), estimate);
    form->close();
    ASSERT_TRUE(open(QStringLiteral("FACCLI"), 0, QStringLiteral("F0001")));
    EXPECT_EQ(form->size(), invoice);
    form->close();
}

TEST_F(HeaderWindowEstimateWindowTest, TextsFitAtEveryScale)
{
    // The window is built directly, without Ouvre, so no document is loaded and a typical title is
    // set by hand.
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmDFEntete"), [] {
        auto* f = new frmDFEntete;
        f->setWindowTitle(QStringLiteral("Devis Euro [D0001 - DUPONT SA]"));
        return f;
    });
    // The problems are joined into one message, so a failure shows them all at once.
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
