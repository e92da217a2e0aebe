/*
 * Follows the choice offered when a new invoice code is entered in the header: direct invoice,
 * transfer of an estimate, or next progress invoice. The fixture fills a company with estimates
 * and linked invoices, then reaches the choice window in one of two ways. whenChoiceShown handles
 * the modal window that the header opens itself, driving it from a timer, while choice shows one
 * without blocking so that a test can go through it step by step. An accepted source is passed to
 * the header, and nothing is written to the tables until F2 is pressed there.
 */
#include "documents/header/HeaderWindowFixture.h"

#include "documents/invoicechoicewindow/frmFactureCreer.h"

#include "support/FormTexts.h"

#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {

// The header window of invoices with the choice window behind it, on a
// company holding a franc estimate and a chain of invoices.
class InvoiceChoiceWindowTest : public HeaderWindowTest {
protected:
    InvoiceChoiceWindowTest() : HeaderWindowTest({"DevisLigne", "DevisPoste", "FactureLigne", "FacturePoste"}) {}

    // The documents cover the states a source can be in: free, already transferred, credit note,
    // already followed by another invoice, and without an estimate of origin.
    void SetUp() override
    {
        HeaderWindowTest::SetUp();
        frmFactureCreer::installWindow();
        // At this rate the deposit of 1000 francs is 152.45 euros, and the line price of 100
        // francs is 15.24.
        documentSettings().TauxEuro = 6.55957;
        customer(QStringLiteral("DUPONT"));
        document(QStringLiteral("Devis"), QStringLiteral("D0001"),
                 {{"CalculEuro", false}, {"Acompte", 1000.0}, {"Etat", "0"}});
        for (auto [n, type, niveau, variante] : {std::tuple{1, "F", 0, false}, std::tuple{2, "O", 0, true},
                                                 std::tuple{3, "F", 1, true}})
            add(QStringLiteral("DevisLigne"), {{"Code", "D0001"}, {"NumLig", n}, {"Type", type}, {"NivOuv", niveau},
                                               {"Variante", variante}, {"Qte", 3.0}, {"Pv", 100.0},
                                               {"PvEuro", 15.24}, {"Tva", 2}});
        document(QStringLiteral("Devis"), QStringLiteral("D0002"), {{"TransFac", true}, {"Nom", "MARTIN"}});
        document(QStringLiteral("Facture"), QStringLiteral("F0001"), {{"Avoir", true}});
        // F0002 and F0003 name each other through facsuiv and FacPrec, so F0002 is taken and F0003
        // is the free end of the chain. D0009 exists only as a code in these rows.
        document(QStringLiteral("Facture"), QStringLiteral("F0002"),
                 {{"DevOrig", "D0009"}, {"NumOrdre", 1}, {"facsuiv", "F0003"}});
        document(QStringLiteral("Facture"), QStringLiteral("F0003"),
                 {{"DevOrig", "D0009"}, {"NumOrdre", 2}, {"FacPrec", "F0002"}, {"Nom", "DURAND"}});
        // Neither F0004 nor F0005 has a DevOrig. Only F0004, with NumOrdre 1, raises a question
        // when chosen; F0005, with 2, is accepted without one.
        document(QStringLiteral("Facture"), QStringLiteral("F0004"), {{"NumOrdre", 1}});
        document(QStringLiteral("Facture"), QStringLiteral("F0005"), {{"NumOrdre", 2}});
    }

    // Runs `drive` on the choice window once the code typed in the header
    // opens it.
    void typeNewCode(const QString& code, const std::function<void(frmFactureCreer*)>& drive)
    {
        whenChoiceShown([&] { typeCode(code); }, drive);
    }
    // Runs `drive` on the choice window once `action` opens it.
    void whenChoiceShown(const std::function<void()>& action, const std::function<void(frmFactureCreer*)>& drive)
    {
        // The action blocks while the modal window runs its own loop, so the window can only be
        // driven from a timer firing inside that loop. The locals captured by reference stay valid
        // because the action returns before this function does.
        bool shown = false;
        // Looked for until it is up: the choice takes the keys typed ahead
        // of it before its own loop starts.
        QTimer look;
        int tries = 0;
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* choix = qobject_cast<frmFactureCreer*>(QApplication::activeModalWidget());
            if (!choix) {
                // Some other modal window, such as an unexpected message, would block the action
                // for good. It is closed, and the missing choice window is reported at the end.
                if (QApplication::activeModalWidget()) {
                    look.stop();
                    QApplication::activeModalWidget()->close();
                } else if (++tries > 500) {
                    look.stop();
                }
                return;
            }
            // Stopped before driving: the key presses and waits in drive process events, and a
            // further tick would start drive a second time.
            look.stop();
            shown = true;
            EXPECT_TRUE(active(choix));
            drive(choix);
            // A window that drive left open would keep its loop running, and the action would not
            // return.
            if (choix->isVisible())
                choix->reject();
        });
        look.start(5);
        action();
        // Covers an action that returns without having opened a window; a late tick must not act
        // on whatever the test opens next.
        look.stop();
        EXPECT_TRUE(shown) << "no choice window";
    }

    // The choice window on its own over the header, shown without waiting.
    frmFactureCreer* choice()
    {
        auto* choix = new frmFactureCreer(form);
        choix->show();
        EXPECT_TRUE(active(choix));
        return choix;
    }
    // A window over its parent counts as active while the parent is:
    // this waits until it has the keys itself.
    static bool active(QWidget* w)
    {
        // Returns false once the wait runs out, so callers wrap it in EXPECT_TRUE.
        return QTest::qWaitFor([w] { return QGuiApplication::focusWindow() == w->windowHandle(); });
    }
    // Rows are 0 for a direct invoice, 1 for an estimate and 2 for a previous invoice. F2 on row 1
    // or 2 moves on to the code field, which enterCode needs.
    static void pick(frmFactureCreer* choix, int row)
    {
        choix->Choix->setCurrentRow(row);
        QTest::keyClick(choix->Choix, Qt::Key_F2);
    }
    // An empty code types nothing and goes straight to F2, which is how a missing code is tried
    // out.
    static void enterCode(frmFactureCreer* choix, const QString& code)
    {
        choix->Code->selectAll();
        QTest::keyClicks(choix->Code, code);
        QTest::keyClick(choix->Code, Qt::Key_F2);
    }
    // The name must be that of a field present in the header, since the pointer found is used
    // without a check.
    QString text(const char* name) const
    {
        return form->findChild<ctl::StdSais*>(QString::fromLatin1(name))->Text();
    }
};

TEST_F(InvoiceChoiceWindowTest, AFrancEstimateTransferredThroughTheWindowsCarriesItsDepositInEurosToTheBody)
{
    ASSERT_TRUE(open(QStringLiteral("FACCLI")));
    QStringList seen;
    typeNewCode(QStringLiteral("F0010"), [&](frmFactureCreer* choix) {
        // What the window shows is gathered at both steps: the list first, then the request for a
        // code, where the help context moves from 646 to 647.
        seen << choix->windowTitle() << QString::number(choix->property("HelpContext").toInt());
        for (int i = 0; i < choix->Choix->count(); ++i)
            seen << choix->Choix->item(i)->text();
        EXPECT_FALSE(choix->Code->isVisible());
        QTest::keyClick(choix->Choix, Qt::Key_Down);
        QTest::keyClick(choix->Choix, Qt::Key_F2);
        seen << choix->LibelleCode->text() << QString::number(choix->property("HelpContext").toInt()) << panel.text;
        EXPECT_TRUE(choix->Code->hasFocus());
        // Typed in lower case on purpose: the header must show D0001 afterwards.
        QTest::keyClicks(choix->Code, QStringLiteral("d0001"));
        QTest::keyClick(choix->Code, Qt::Key_F2);
    });
    EXPECT_EQ(seen, QStringList({"Nouvelle facture", "646", "Facture directe", "Transfert de devis",
                                 "Situation intermédiaire", "Devis d'origine:", "647", "F4 : Liste des devis"}));
    EXPECT_EQ(form->windowTitle(), "Facture [Transfert de devis]");
    EXPECT_EQ(field(HeaderField::Code)->Text(), "F0010");
    EXPECT_EQ(field(HeaderField::Nom)->Text(), "DUPONT SA");
    EXPECT_EQ(field(HeaderField::Etat)->Text(), "F");
    EXPECT_FALSE(field(HeaderField::Etat)->isEnabled());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("Historique"))->isVisible());
    EXPECT_EQ(text("Historique1"), "D0001");
    EXPECT_EQ(text("NumOrdre"), "1");
    // A franc estimate may become a euro invoice.
    ASSERT_TRUE(field(HeaderField::CalculEuro)->isEnabled());
    // Switched to euro before F2, because the deposit and the prices are converted when the
    // invoice is made.
    field(HeaderField::CalculEuro)->SetText(QStringLiteral("O"));
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();

    field(HeaderField::Nom)->setFocus();
    key(Qt::Key_F2);
    // Fatal, since bodies[0] is read next. F2 in the header must have opened exactly one body.
    ASSERT_EQ(bodies.size(), 1u) << texts.join('|').toStdString();
    EXPECT_EQ(bodies[0].CodeDF, "F0010");
    // 1000 francs / 6.55957 = 152.449, rounded to 152.45.
    EXPECT_DOUBLE_EQ(bodies[0].TransAcompte, 152.45);
    EXPECT_TRUE(bodies[0].FlagCalcEuro);
    EXPECT_TRUE(column(QStringLiteral("Devis"), QStringLiteral("D0001"), QStringLiteral("TransFac")).toBool());
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F0010"), QStringLiteral("DevOrig")).toString(), "D0001");
    // Reads one field of a copied line straight from the table, so the check does not rely on the
    // body window.
    const auto ligne = [&](int n, const char* f) {
        return value(QStringLiteral("SELECT * FROM FactureLigne WHERE Code = 'F0010' AND NumLig = %1").arg(n),
                     QString::fromLatin1(f))
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(ligne(1, "Avt"), 100.0);
    EXPECT_DOUBLE_EQ(ligne(2, "Avt"), 0.0);
    EXPECT_DOUBLE_EQ(ligne(2, "Qte"), 0.0);
    EXPECT_DOUBLE_EQ(ligne(3, "Qte"), 3.0);
    // The original price is the line's PvEuro, 15.24, not its 100 francs.
    EXPECT_DOUBLE_EQ(ligne(3, "PvOrig"), 15.24);
    EXPECT_EQ(form->windowTitle(), "Facture Euro [F0010 - DUPONT SA]");
}

// The number the header proposes is the next one of the series: leaving it
// offers the same choice as a typed one, so that an estimate transferred
// takes it and the numbering keeps no gap.
TEST_F(InvoiceChoiceWindowTest, TheProposedNumberIsTheInvoiceTheTransferOfAnEstimateMakes)
{
    ASSERT_TRUE(open(QStringLiteral("FACCLI")));
    EXPECT_EQ(form->windowTitle(), "Facture [Créer]");
    const QString proposed = field(HeaderField::Code)->Text();
    // F0005 is the highest invoice added in SetUp, so the next number is F0006.
    EXPECT_EQ(proposed, "F0006");
    whenChoiceShown([&] { QTest::keyClick(field(HeaderField::Code), Qt::Key_Tab); },
                    [&](frmFactureCreer* choix) {
                        pick(choix, 1);
                        enterCode(choix, QStringLiteral("D0001"));
                    });
    EXPECT_EQ(form->windowTitle(), "Facture [Transfert de devis]");
    EXPECT_EQ(field(HeaderField::Code)->Text(), proposed);
    field(HeaderField::Nom)->setFocus();
    key(Qt::Key_F2);
    ASSERT_EQ(bodies.size(), 1u) << texts.join('|').toStdString();
    EXPECT_EQ(bodies[0].CodeDF, proposed);
    EXPECT_EQ(column(QStringLiteral("Facture"), proposed, QStringLiteral("DevOrig")).toString(), "D0001");
    // The transfer must use the proposed number and not draw another one. The codes compare as
    // text, which follows the numbering because they have the same length.
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) AS N FROM Facture WHERE Code > 'F0006'"), QStringLiteral("N")).toInt(),
              0);
}

// Escape works in two steps: from the code field it returns to the list, and from the list it
// closes the window. The header then keeps the typed code as a direct invoice, with an empty
// transfertType.
TEST_F(InvoiceChoiceWindowTest, QuitGoesBackToTheChoiceThenCancelsAndTheHeaderStaysADirectInvoiceOnItsCode)
{
    ASSERT_TRUE(open(QStringLiteral("FACCLI")));
    bool back = false;
    typeNewCode(QStringLiteral("F0010"), [&](frmFactureCreer* choix) {
        pick(choix, 2);
        EXPECT_EQ(choix->LibelleCode->text(), "Facture précédente:");
        EXPECT_EQ(choix->property("HelpContext").toInt(), 648);
        QTest::keyClick(choix->Code, Qt::Key_Escape);
        // Recorded between the two Escapes, as the next one closes the window and this state is
        // gone.
        back = choix->isVisible() && !choix->Code->isVisible() && choix->Choix->isEnabled();
        QTest::keyClick(choix->Choix, Qt::Key_Escape);
        EXPECT_FALSE(choix->isVisible());
    });
    EXPECT_TRUE(back);
    EXPECT_EQ(form->windowTitle(), "Facture [Créer]");
    // As the window manager would, back to the header.
    form->activateWindow();
    EXPECT_TRUE(active(form));
    EXPECT_TRUE(field(HeaderField::Code)->hasFocus());
    EXPECT_FALSE(form->PrecSuiv[0]->isEnabled());
    EXPECT_EQ(form->rules()->transfertType(), "");
}

// Each case starts with a new choice window and cleared messages. D0002 and F0004 appear once per
// reply because their message is a question: 1 goes on and 2 refuses. For the credit note F0001
// and the already followed F0002, the reply 1 does not lift the refusal.
TEST_F(InvoiceChoiceWindowTest, EachCodeIsCheckedAndOnlyAnAcceptedOneIsDescribed)
{
    ASSERT_TRUE(open(QStringLiteral("FACCLI")));
    struct Case {
        int row;
        const char* code;
        int answer;               // to a question
        const char* message;      // empty: none
        const char* title;
        const char* description;  // empty: refused
    };
    const Case cases[] = {
        {1, "", 1, "Vous devez préciser le code\ndu devis à transférer.", "Transfert devis", ""},
        {2, "", 1, "Vous devez préciser le code\nde la facture à transférer.", "Situation intermédiaire", ""},
        {1, "D0002", 2, "Ce devis a déjà été transféré en facture.", "Information", ""},
        {1, "D0002", 1, "Ce devis a déjà été transféré en facture.", "Information", "Devis du 15/01/25 - MARTIN"},
        {2, "F0001", 1, "Transfert non autorisé :\nCette facture est une facture d'avoir !", "Situation intermédiaire", ""},
        {2, "F0002", 1, "Transfert non autorisé :\nCette facture a déjà été transférée\nvers la facture [F0003] !",
         "Situation intermédiaire", ""},
        {2, "F0004", 2, "Cette facture n'est pas issue d'un devis.", "Information", ""},
        {2, "F0004", 1, "Cette facture n'est pas issue d'un devis.", "Information", "Facture du 15/01/25 - DUPONT SA"},
        {2, "F0005", 1, "", "", "Facture du 15/01/25 - DUPONT SA"},
        {2, "F0003", 1, "", "", "Facture du 15/01/25 - DURAND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.row).arg(QString::fromLatin1(c.code)).arg(c.answer).toStdString());
        texts.clear();
        titles.clear();
        answer = [&c](const QString&) { return c.answer; };
        QPointer<frmFactureCreer> choix = choice();
        pick(choix, c.row);
        enterCode(choix, QString::fromLatin1(c.code));
        // An empty description marks a refused case, so the table needs no separate flag.
        const bool accepted = QByteArray(c.description).size() > 0;
        EXPECT_EQ(texts, QByteArray(c.message).isEmpty() ? QStringList() : QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(titles, QByteArray(c.title).isEmpty() ? QStringList() : QStringList{QString::fromUtf8(c.title)});
        // A dialog still open also has the result Rejected, so the refused branch checks
        // separately that it is still visible.
        EXPECT_EQ(choix->result(), accepted ? QDialog::Accepted : QDialog::Rejected);
        if (accepted) {
            EXPECT_EQ(choix->Description->text(), QString::fromUtf8(c.description));
        } else {
            EXPECT_TRUE(choix->isVisible());
            // After a refusal the field is emptied and keeps the focus, ready for another code.
            EXPECT_EQ(choix->Code->Text(), "");
            EXPECT_EQ(choix->Description->text(), "");
            EXPECT_TRUE(choix->Code->hasFocus());
        }
        delete choix.data();
        // The header was told only of an accepted source; each is let go.
        if (form->rules()->transfertType().isEmpty())
            continue;
        EXPECT_TRUE(accepted);
        // Resets the header to a direct invoice; otherwise the next refused case would find this
        // source still set and fail the check above.
        form->InitTransfert(QString());
    }
}

TEST_F(InvoiceChoiceWindowTest, TheNextProgressInvoiceIsChosenFromTheListAndFollowsItsPredecessor)
{
    ASSERT_TRUE(open(QStringLiteral("FACCLI")));
    // Set directly instead of typed, so that the header does not open its own modal choice before
    // the one made here.
    field(HeaderField::Code)->SetText(QStringLiteral("F0010"));
    QPointer<frmFactureCreer> choix = choice();
    pick(choix, 2);
    QTest::keyClick(choix->Code, Qt::Key_F4);
    lists::frmZUVListe* list = shownList(QStringLiteral("FACCLI"));
    ASSERT_TRUE(list);
    choose(list, QStringLiteral("F0003"));
    EXPECT_EQ(choix->Code->Text(), "F0003");
    // The description appears as soon as the list has given the code, before F2 confirms it.
    EXPECT_EQ(choix->Description->text(), "Facture du 15/01/25 - DURAND");
    QTest::keyClick(choix->Code, Qt::Key_F2);
    EXPECT_EQ(choix->result(), QDialog::Accepted);
    delete choix.data();

    EXPECT_EQ(form->windowTitle(), "Facture [Situation intermédiaire]");
    // F0003 has NumOrdre 2, so its successor is 3. The estimate of origin, D0009, is taken over
    // from F0003 as well.
    EXPECT_EQ(text("NumOrdre"), "3");
    EXPECT_EQ(text("Historique1"), "D0009");
    EXPECT_EQ(text("Historique2"), "F0003");
    field(HeaderField::Nom)->setFocus();
    key(Qt::Key_F2);
    ASSERT_EQ(bodies.size(), 1u) << texts.join('|').toStdString();
    // The link is written on both sides: F0003 now points to F0010, and F0010 points back to
    // F0003.
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F0003"), QStringLiteral("facsuiv")).toString(), "F0010");
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F0010"), QStringLiteral("NumOrdre")).toInt(), 3);
    EXPECT_EQ(column(QStringLiteral("Facture"), QStringLiteral("F0010"), QStringLiteral("FacPrec")).toString(), "F0003");
}

// Two failures on the same header window. In the first, the copy breaks midway and the tables must
// read as before; in the second, the estimate disappears between the choice and F2.
TEST_F(InvoiceChoiceWindowTest, F2WritesNothingWhenTheEstimateWentOrWhenItsLinesCannotBeCopied)
{
    const QStringList tables{"Devis", "Client", "Facture", "FactureLigne", "FacturePoste"};
    const auto snapshot = [&] {
        QStringList rows;
        for (const QString& t : tables)
            rows << content(t);
        return rows;
    };
    ASSERT_TRUE(open(QStringLiteral("FACCLI")));
    // A line left under the new code: copying the estimate's second line fails.
    add(QStringLiteral("FactureLigne"), {{"Code", "F0010"}, {"NumLig", 2}, {"Type", "F"}});
    const QStringList before = snapshot();
    typeNewCode(QStringLiteral("F0010"), [](frmFactureCreer* choix) {
        pick(choix, 1);
        enterCode(choix, QStringLiteral("D0001"));
    });
    field(HeaderField::Nom)->setFocus();
    key(Qt::Key_F2);
    EXPECT_TRUE(bodies.empty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(texts.isEmpty());
    // The header must have survived the failure, and still be set for the transfer so that F2 can
    // be tried again.
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Facture [Transfert de devis]");

    base->Execute(QStringLiteral("DELETE FROM FactureLigne WHERE Code = 'F0010'"));
    base->Execute(QStringLiteral("DELETE FROM DevisLigne WHERE Code = 'D0001'"));
    base->Execute(QStringLiteral("DELETE FROM Devis WHERE Code = 'D0001'"));
    // Taken again because the three deletions changed the tables; the second F2 is compared with
    // this state.
    const QStringList emptied = snapshot();
    texts.clear();
    key(Qt::Key_F2);
    EXPECT_TRUE(bodies.empty());
    EXPECT_EQ(snapshot(), emptied);
    EXPECT_EQ(texts, QStringList{"Transfert impossible !\nLe devis 'D0001' a été supprimé."});
    // With its source gone, the header drops the transfer and is a plain new invoice again, with
    // Historique hidden.
    EXPECT_EQ(form->windowTitle(), "Facture [Créer]");
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("Historique"))->isVisible());
}

TEST_F(InvoiceChoiceWindowTest, TextsFitAtEveryScale)
{
    for (int row : {0, 1, 2}) {
        const QStringList problems = formtexts::renderAndCheck(
            QStringLiteral("frmFactureCreer%1").arg(row), [] { return new frmFactureCreer; },
            [row](QWidget* w) {
                auto* choix = static_cast<frmFactureCreer*>(w);
                // Rows 1 and 2 are picked so that the code step with its own label is drawn; row 0
                // shows the list as it opens.
                if (row > 0)
                    pick(choix, row);
            });
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    }
}

} // namespace
