#include "InvoiceWindowFixture.h"

#include "purchasing/invoicewindow/frmPiedFacFour.h"
#include "support/WriterWorkstation.h"

#include <QTimer>

using purchasing::ColonneFacture;

WRITER_WORKSTATION_TEST()

namespace workstationswindow {

constexpr int kRef = static_cast<int>(ColonneFacture::Reference);
constexpr int kQte = static_cast<int>(ColonneFacture::Quantite);

class WorkstationsWindowTest : public InvoiceWindowTest {
protected:
    // Another workstation saves its own invoice under `code`: one line of sand.
    void savedElsewhere(const QString& code)
    {
        ASSERT_TRUE(writeAsAnotherWorkstation(
            dir.filePath(QStringLiteral("Pradel.mdb")),
            {QStringLiteral("INSERT INTO FactureFour (Code, CodeFou, Info, TotalHT, TotalTTC, TotalNet, NetAPayer) "
                            "VALUES ('%1', 'DUPONT', 'AUTRE POSTE', 4, 4.8, 4.8, 4.8)")
                 .arg(code),
             QStringLiteral("INSERT INTO FactureFourLigne (Code, NumLig, TypeLig, CodeElem, Qte, PA, CodeTva, ID) "
                            "VALUES ('%1', 1, 'F', 'SABLE', 1, 4, 2, 1)")
                 .arg(code)}));
    }

    QString text(const QString& sql) { return value(sql).toString(); }

    struct FooterValidated {
        bool saved = false;
        bool validated = false;
        bool leftOpen = false;
        QStringList said;
    };
    // A new invoice typed and saved; its footer comes up, `meanwhile` runs
    // on it, then Valider is pressed: what it said and whether it stayed.
    FooterValidated footerValidatedAfter(const std::function<void(frmPiedFacFour*)>& meanwhile)
    {
        frmFactureFour::affichPied() = realFooter;
        FooterValidated r;
        QTimer footer;
        QObject::connect(&footer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* pied = qobject_cast<frmPiedFacFour*>(w);
                if (!pied || !pied->isVisible() || r.validated)
                    continue;
                r.validated = true;
                meanwhile(pied);
                texts.clear();
                pied->Bouton[1]->click();
                r.said = texts;
                r.leftOpen = pied->isVisible();
                pied->close();
            }
        });
        footer.start(5);
        r.saved = typedAndSaved() != nullptr;
        footer.stop();
        return r;
    }

    // A new invoice to DUPONT of two bags of cement, typed in the window
    // opened from the menu and saved with F2.
    frmFactureFour* typedAndSaved()
    {
        frmFactureFour* f = openFromMenu();
        if (!f)
            return nullptr;
        type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
        typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
        typeCell(f, 0, kQte, QStringLiteral("2"));
        texts.clear();
        QTest::keyClick(f, Qt::Key_F2);
        QCoreApplication::processEvents();
        return f;
    }
};

// The window proposes a code and another workstation saves an invoice under
// it meanwhile: leaving the code field does not bring that invoice in; the
// invoice typed is saved under the next code, the user is told which, and
// the other workstation's invoice keeps its own header and line.
TEST_F(WorkstationsWindowTest, ACodeLeftAsProposedIsTakenAtTheSaveNeverLoadedFromAnotherWorkstation)
{
    frmFactureFour* f = openFromMenu();
    ASSERT_TRUE(f);
    const QString proposed = f->field(InvoiceField::Code)->Text();
    ASSERT_EQ(proposed, QStringLiteral("00000001"));
    EXPECT_TRUE(f->field(InvoiceField::Code)->hasFocus()) << "the window opens on its code";
    savedElsewhere(proposed);

    type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Facture Fournisseur [Créer]")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
    typeCell(f, 0, kQte, QStringLiteral("3"));
    EXPECT_EQ(cell(f, 1, kRef), QString()) << "no line of the other invoice";
    texts.clear(); // the offer of a supplier price for the cement
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();

    EXPECT_EQ(texts.join(QLatin1Char('|')).toStdString(),
              "Le code '00000001' a été attribué entre-temps sur un autre poste :\n"
              "l'enregistrement est fait sous le code '00000002'.");
    EXPECT_EQ(footers, QStringList{QStringLiteral("00000002")});
    EXPECT_EQ(f->field(InvoiceField::Code)->Text(), QStringLiteral("00000002"));
    EXPECT_EQ(text("SELECT Info FROM FactureFour WHERE Code = '00000001'"), QStringLiteral("AUTRE POSTE"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FactureFourLigne WHERE Code = '00000001'"), 1);
    EXPECT_EQ(text("SELECT CodeElem FROM FactureFourLigne WHERE Code = '00000001'"), QStringLiteral("SABLE"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM FactureFourLigne WHERE Code = '00000002'"), 1);
    EXPECT_EQ(text("SELECT CodeElem FROM FactureFourLigne WHERE Code = '00000002'"), QStringLiteral("CIMENT"));
    EXPECT_DOUBLE_EQ(value("SELECT Qte FROM FactureFourLigne WHERE Code = '00000002'").toDouble(), 3.0);
    // 3 x 8.00 of the article's price, and 20 % of VAT: 28.80 more owed.
    EXPECT_DOUBLE_EQ(solde(), 1028.8);
}

// A code the user types is theirs: an invoice saved under it elsewhere
// loads, as any existing one does.
TEST_F(WorkstationsWindowTest, ACodeTypedLoadsTheInvoiceSavedUnderIt)
{
    frmFactureFour* f = openFromMenu();
    ASSERT_TRUE(f);
    savedElsewhere(QStringLiteral("FF9"));
    type(f, InvoiceField::Code, QStringLiteral("FF9"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Facture Fournisseur [FF9 - Dupont Matériaux]"));
    EXPECT_EQ(cell(f, 0, kRef), QStringLiteral("SABLE"));
}

// A new invoice once saved is the window's as a loaded one is: another
// workstation (a purge, another window) cannot take it while it is open.
TEST_F(WorkstationsWindowTest, ANewInvoiceOnceSavedIsHeldUntilItsWindowCloses)
{
    frmFactureFour* f = typedAndSaved();
    ASSERT_TRUE(f);
    const QString code = f->field(InvoiceField::Code)->Text();
    ASSERT_EQ(footers, QStringList{code});
    EXPECT_EQ(reserveOnB(code).toStdString(), "La facture [00000001] est en cours de modification@sur le poste 'Atelier'.");
    QPointer<frmFactureFour> window(f);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(reserveOnB(code), QString()) << "let go with its window";
}

// The footer is validated after another workstation deleted the invoice:
// nothing is written and the user is told why, where Valider said nothing.
TEST_F(WorkstationsWindowTest, AFooterValidatedOnAnInvoiceDeletedElsewhereSaysSo)
{
    const FooterValidated r = footerValidatedAfter([&](frmPiedFacFour*) {
        EXPECT_TRUE(writeAsAnotherWorkstation(dir.filePath(QStringLiteral("Pradel.mdb")),
                                              {QStringLiteral("DELETE FROM FactureFourLigne"),
                                               QStringLiteral("DELETE FROM FactureFour")}));
    });
    ASSERT_TRUE(r.saved);
    ASSERT_TRUE(r.validated);
    EXPECT_TRUE(r.leftOpen);
    EXPECT_EQ(r.said.join(QLatin1Char('|')).toStdString(), "Cette facture a été supprimée\npar un autre poste.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM FactureFour"), 0);
}

// The footer is validated after another workstation's accounting transfer
// sent the invoice: the accounting keeps what it was sent, so the footer
// writes nothing, due dates included, and says why.
TEST_F(WorkstationsWindowTest, AFooterValidatedOnAnInvoiceTransferredElsewhereWritesNothing)
{
    double net = 0;
    int dueDates = 0;
    const FooterValidated r = footerValidatedAfter([&](frmPiedFacFour* pied) {
        net = value(QStringLiteral("SELECT TotalNet FROM FactureFour")).toDouble();
        dueDates = count(QStringLiteral("SELECT COUNT(*) FROM FinancEcheancier"));
        EXPECT_TRUE(writeAsAnotherWorkstation(dir.filePath(QStringLiteral("Pradel.mdb")),
                                              {QStringLiteral("UPDATE FactureFour SET TransCompta = True")}));
        // A discount typed before Valider.
        ctl::StdSais* discount = pied->field(InvoiceFooterField::Escompte);
        discount->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        discount->selectAll();
        QTest::keyClicks(discount, QStringLiteral("1"));
        QTest::keyClick(discount, Qt::Key_Tab);
        QCoreApplication::processEvents();
    });
    ASSERT_TRUE(r.saved);
    ASSERT_TRUE(r.validated);
    EXPECT_TRUE(r.leftOpen);
    EXPECT_EQ(r.said.join(QLatin1Char('|')).toStdString(),
              "Cette facture ne peut plus être modifiée (transférée en comptabilité)");
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT TotalNet FROM FactureFour")).toDouble(), net);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Escompte FROM FactureFour")).toDouble(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FinancEcheancier")), dueDates);
}

// The body is saved after another workstation's accounting transfer sent
// the invoice: its lines and amounts stay as the accounting got them.
TEST_F(WorkstationsWindowTest, ABodySavedOnAnInvoiceTransferredElsewhereWritesNothing)
{
    frmFactureFour* f = openFromMenu();
    ASSERT_TRUE(f);
    savedElsewhere(QStringLiteral("FF9"));
    type(f, InvoiceField::Code, QStringLiteral("FF9"));
    ASSERT_EQ(cell(f, 0, kRef), QStringLiteral("SABLE"));
    ASSERT_TRUE(writeAsAnotherWorkstation(dir.filePath(QStringLiteral("Pradel.mdb")),
                                          {QStringLiteral("UPDATE FactureFour SET TransCompta = True")}));
    typeCell(f, 0, kQte, QStringLiteral("7"));
    texts.clear();
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();

    EXPECT_EQ(texts.join(QLatin1Char('|')).toStdString(),
              "Cette facture ne peut plus être modifiée (transférée en comptabilité)");
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Qte FROM FactureFourLigne WHERE Code = 'FF9'")).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT TotalHT FROM FactureFour WHERE Code = 'FF9'")).toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT TotalNet FROM FactureFour WHERE Code = 'FF9'")).toDouble(), 4.8);
}

} // namespace workstationswindow
