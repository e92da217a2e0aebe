/*
 * Plays a user at the keyboard of a purchase-price grid who types a supplier code that does not
 * exist, agrees to create it and saves the new record. The fixture registers the maker through
 * which the supplier form is built, and withdraws it at the end. The form is filled by a timer
 * callback queued before the Tab key is sent, because the whole creation takes place while that
 * key press is still being handled. The checks then follow the new name into the table and back
 * into the grid's row.
 */
#include "parties/supplierwindow/frmFourni.h"

#include "company/settings/ParametresSociete.h"
#include "core/forms/FormTable.h"
#include "core/records/RecordForms.h"
#include "library/subforms/frmElemPA.h"
#include "library/purchase/GrillePrixAchat.h"
#include "platform/ctl/StdSais.h"

#include "library/ArticleHostStub.h"
#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

class SupplierFromPricesTest : public SchemaCompanyTest {
protected:
    SupplierFromPricesTest()
        : SchemaCompanyTest({"DefSte", "ElementArt", "ElementPrixAchat", "Fournisseur", "FinancModeReg",
                             "SysPositFiches"})
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        add("DefSte", {{"RS", "Bâtiments Moreau"}, {"DecPTot", 2}, {"DecPU", 2}, {"DecQte", 2}});
        ChargeParametresSociete();
        records::setRecordFormMaker(QStringLiteral("Fournisseur"), [] {
            // Deletion is put off to the event loop, so a form released during one of its own
            // handlers is not destroyed under it.
            return std::shared_ptr<RecordForm>(new frmFourni,
                                               [](RecordForm* f) { static_cast<frmFourni*>(f)->deleteLater(); });
        });
    }
    void TearDown() override
    {
        // The grid holds the address of host, so it goes here, before the members do; deleting a
        // null pointer is harmless if the test stopped early.
        delete prices.data();
        records::setRecordFormMaker(QStringLiteral("Fournisseur"), {});
        // Runs the deletions left by deleteLater now, since no event loop follows to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forms::resetFormTable();
        resetCompanyParameters();
        SchemaCompanyTest::TearDown();
    }

    ArticleHostStub host;
    QPointer<frmElemPA> prices;
};

TEST_F(SupplierFromPricesTest, AnUnknownSupplierIsCreatedThroughItsRecordFormAndNamedInTheRow)
{
    prices = new frmElemPA;
    prices->FromElements(&host, QStringLiteral("CIMENT"));
    prices->ActiveScroll(0);
    QApplication::setActiveWindow(prices);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prices));
    prices->Cellule->setFocus();
    QCoreApplication::processEvents();

    // Once the record form shows, its name is typed and saved.
    QPointer<frmFourni> opened;
    QString codeShown;
    std::function<void()> fill = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmFourni*>(w); f && f->isVisible())
                opened = f;
        // Until the form is visible the callback queues itself again, which lets the loop go on
        // opening it.
        if (!opened) {
            QTimer::singleShot(0, fill);
            return;
        }
        // The form opens with the typed code already in it, so the name is all that is left to
        // enter.
        codeShown = opened->Saisie[frmFourni::kCode]->Text();
        QTest::keyClicks(opened->Saisie[frmFourni::kNom], QStringLiteral("Negoce Nouveau"));
        QTest::keyClick(opened->Saisie[frmFourni::kNom], Qt::Key_F2);
    };
    QTimer::singleShot(0, fill);
    MessageRecorder messages(1);  // "&Oui" to the creation
    prices->Cellule->selectAll();
    QTest::keyClicks(prices->Cellule, QStringLiteral("NOUVO"));
    QTest::keyClick(prices->Cellule, Qt::Key_Tab);

    ASSERT_TRUE(opened);
    EXPECT_EQ(codeShown, "NOUVO");
    EXPECT_EQ(messages.texts.value(0), QStringLiteral("Ce fournisseur n'existe pas.\nSouhaitez-vous le créer ?"));
    EXPECT_EQ(value("SELECT Nom FROM Fournisseur WHERE Code = 'NOUVO'").toString(), "Negoce Nouveau");
    EXPECT_FALSE(opened->isVisible()) << "a form opened for one code closes once saved";
    EXPECT_EQ(prices->grille().texte(1, achats::ColNom), QStringLiteral("Negoce Nouveau"));
}

} // namespace
