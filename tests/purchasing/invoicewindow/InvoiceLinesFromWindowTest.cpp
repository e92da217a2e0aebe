/*
 * Presses the keys a user would press in the supplier invoice window and checks what its lists and
 * drop-downs put into the grid. newInvoice() gives a window with a supplier typed, orderLines()
 * opens the list over it with F8, and F2 then acts on whichever window receives it: on the list's
 * page it takes a line, on the invoice it saves. After a save the tests read the order back from
 * the company to see its invoiced quantity and state. The supplier has to be entered before F8,
 * because the list depends on it.
 */
#include "InvoiceWindowFixture.h"

#include "library/listfilters/RechercheFamille.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"

#include <QAbstractButton>
#include <QComboBox>

using purchasing::ColonneFacture;

namespace invoicelines {

constexpr int kRef = static_cast<int>(ColonneFacture::Reference);
constexpr int kQte = static_cast<int>(ColonneFacture::Quantite);
constexpr int kTva = static_cast<int>(ColonneFacture::Tva);

// The key press that opens a list returns nothing, so the list is looked for among the top-level
// windows. Hidden or unloaded lists are passed over, since one closed earlier may still exist;
// null means that no such list is showing.
lists::frmZUVListe* shownList(const QString& type)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible() && !l->isUnloaded()
                                                             && l->GetType() == type)
            return l;
    return nullptr;
}

class InvoiceLinesFromWindowTest : public InvoiceWindowTest {
protected:
    // The lists opened from the invoice go with it.
    void TearDown() override
    {
        // Guarded pointers, because deleting one window may take another with it: its entry then
        // becomes null, and deleting null does nothing.
        QList<QPointer<QWidget>> lists;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w))
                lists << w;
        for (const QPointer<QWidget>& w : lists)
            delete w.data();
        // The base goes last: it deletes the invoice windows and removes the message responder,
        // which is thus still in place while the lists go.
        InvoiceWindowTest::TearDown();
    }
    // A new invoice to DUPONT, from its window, its grid focused.
    frmFactureFour* newInvoice()
    {
        frmFactureFour* f = open();
        if (!f)
            return nullptr;
        type(f, InvoiceField::Fournisseur, QStringLiteral("DUPONT"));
        f->Grille->setFocus(Qt::OtherFocusReason);
        f->Grille->setCurrentCell(0, kRef);
        return f;
    }
    // F8 lists the supplier's order lines to invoice; F2 takes the current
    // one, or the marked ones.
    lists::frmZUVListe* orderLines(frmFactureFour* f)
    {
        QTest::keyClick(f->Grille, Qt::Key_F8);
        return shownList(QStringLiteral("CDEFACFOU"));
    }
    // Narrowed to int, ample for the one or two rows listed here.
    int rowsOf(lists::frmZUVListe* l) { return int(l->NbrTotal()); }
};

// The order lines still to invoice come into the invoice from its window:
// the first invoice takes one line of two (the order becomes "P"), the
// second the other one (the order becomes "T"), and a line already
// invoiced is no longer offered.
TEST_F(InvoiceLinesFromWindowTest, OrderLinesTakenFromTheWindowMoveTheOrderToPartlyThenTotallyInvoiced)
{
    order(QStringLiteral("C1"));
    orderLine(QStringLiteral("C1"), 1, QStringLiteral("F"), 10, 12, 0);
    orderLine(QStringLiteral("C1"), 2, QStringLiteral("F"), 4, 0, 0);
    orderLine(QStringLiteral("C1"), 3, QStringLiteral("I"), 0, 0, 0);

    frmFactureFour* f = newInvoice();
    ASSERT_TRUE(f);
    lists::frmZUVListe* l = orderLines(f);
    ASSERT_TRUE(l);
    EXPECT_EQ(rowsOf(l), 2) << "the text line is not offered";
    // Sent to the list's page and not to the invoice, where F2 would save.
    QTest::keyClick(l->page(), Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(f, 0, kRef), QStringLiteral("CIMENT"));
    EXPECT_EQ(cell(f, 0, kQte), QStringLiteral("12,00")) << "the delivered quantity, larger than the ordered one";
    // Row 1 still empty shows that F2 took the current line alone, not both lines offered.
    EXPECT_EQ(cell(f, 1, kRef), QString());
    // The same line is not taken twice.
    l = orderLines(f);
    ASSERT_TRUE(l);
    QTest::keyClick(l->page(), Qt::Key_F2);
    QCoreApplication::processEvents();
    // A repeat would have put CIMENT here a second time.
    EXPECT_EQ(cell(f, 1, kRef), QString());
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(invoiced(QStringLiteral("C1"), 1), 12);
    EXPECT_EQ(orderState(QStringLiteral("C1")), QStringLiteral("P"));
    delete f;

    f = newInvoice();
    ASSERT_TRUE(f);
    l = orderLines(f);
    ASSERT_TRUE(l);
    EXPECT_EQ(rowsOf(l), 1) << "the invoiced line is gone from the list";
    QTest::keyClick(l->page(), Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(f, 0, kQte), QStringLiteral("4,00"));
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(invoiced(QStringLiteral("C1"), 2), 4);
    // The text line, type "I", has no quantity to invoice and does not hold the order back from
    // "T".
    EXPECT_EQ(orderState(QStringLiteral("C1")), QStringLiteral("T"));
}

// An order line as the order windows write it, its delivered and invoiced
// quantities never set, is still to invoice.
TEST_F(InvoiceLinesFromWindowTest, AnOrderLineNeverDeliveredNorInvoicedIsOffered)
{
    order(QStringLiteral("C1"));
    orderLine(QStringLiteral("C1"), 1, QStringLiteral("F"), 10, 0, 0);
    // The helper stores zeros, so the Nulls are set afterwards. In SQL a comparison with Null is
    // not true, so a filter that compared these columns directly would drop the line.
    base->Execute("UPDATE CmdFouLigne SET QteLivr = Null, QteFac = Null WHERE Code = 'C1'");
    frmFactureFour* f = newInvoice();
    ASSERT_TRUE(f);
    lists::frmZUVListe* l = orderLines(f);
    ASSERT_TRUE(l);
    ASSERT_EQ(rowsOf(l), 1);
    QTest::keyClick(l->page(), Qt::Key_F2);
    QCoreApplication::processEvents();
    // With a Null delivered quantity the ordered 10 is proposed, just as with a delivered zero.
    EXPECT_EQ(cell(f, 0, kQte), QStringLiteral("10,00"));
    QTest::keyClick(f, Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(invoiced(QStringLiteral("C1"), 1), 10);
    EXPECT_EQ(orderState(QStringLiteral("C1")), QStringLiteral("T"));
}

// The list is the invoice's supplier's each time, not the one of the
// supplier it was first opened for: its query is stored with its layout.
TEST_F(InvoiceLinesFromWindowTest, EachInvoiceListsTheOrderLinesOfItsOwnSupplier)
{
    add("Fournisseur", {{"Code", "MARTIN"}, {"Nom", "Martin"}});
    order(QStringLiteral("C1"));
    orderLine(QStringLiteral("C1"), 1, QStringLiteral("F"), 10, 0, 0);
    add("CmdFou", {{"Code", "C2"}, {"CodeFou", "MARTIN"}, {"FlagDejaFacturee", ""}});
    // Each supplier has one line to invoice, with a different article, so the article taken tells
    // whose order was listed.
    add("CmdFouLigne", {{"Code", "C2"}, {"NumLig", 1}, {"ID", 1}, {"TypeLig", "F"}, {"CodeElem", "SABLE"},
                        {"Libelle", "Sable"}, {"Qte", 3.0}, {"QteLivr", 3.0}, {"QteFac", 0.0}, {"CodeTva", 2}});
    // The order matters: DUPONT's list is opened first, so if its query were reused, MARTIN's pass
    // would bring CIMENT instead of SABLE.
    for (const char* supplier : {"DUPONT", "MARTIN"}) {
        SCOPED_TRACE(supplier);
        frmFactureFour* f = open();
        ASSERT_TRUE(f);
        type(f, InvoiceField::Fournisseur, QString::fromLatin1(supplier));
        f->Grille->setFocus(Qt::OtherFocusReason);
        lists::frmZUVListe* l = orderLines(f);
        ASSERT_TRUE(l);
        ASSERT_EQ(rowsOf(l), 1);
        QTest::keyClick(l->page(), Qt::Key_F2);
        QCoreApplication::processEvents();
        EXPECT_EQ(cell(f, 0, kRef), QLatin1String(supplier) == QLatin1String("DUPONT") ? QStringLiteral("CIMENT")
                                                                                       : QStringLiteral("SABLE"));
        // Neither invoice is saved. The changed mark is cleared before the delete, as the
        // fixture's TearDown does.
        f->facture().modifie = false;
        delete f;
    }
}

// An order line is waiting to be invoiced, so the list stays away for want of a supplier and not
// for want of lines.
TEST_F(InvoiceLinesFromWindowTest, OrderLinesNeedASupplier)
{
    order(QStringLiteral("C1"));
    orderLine(QStringLiteral("C1"), 1, QStringLiteral("F"), 10, 0, 0);
    frmFactureFour* f = open();
    ASSERT_TRUE(f);
    f->Grille->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(f->Grille, Qt::Key_F8);
    EXPECT_EQ(shownList(QStringLiteral("CDEFACFOU")), nullptr);
    // value() gives an empty string when the index is out of range, so if no message came the
    // comparison fails instead of reading outside the list.
    EXPECT_EQ(texts.value(texts.size() - 1), QStringLiteral("La zone 'Fournisseur' doit être renseignée !"));
}

// The article list of the grid filters on a family with its button 13.
TEST_F(InvoiceLinesFromWindowTest, TheArticleListFiltersOnAnArticleFamily)
{
    // Answers in place of the family chooser without showing anything: it notes which kind of
    // family was asked for and returns a fixed filter.
    class Chooser : public RechercheFamille {
    public:
        explicit Chooser(QString* type) : type_(type) {}
        QString Go(QWidget*, const QString& typeFamille, bool, bool) override
        {
            *type_ = typeFamille;
            return QStringLiteral("Famille Like \"01.*\"");
        }
        QString LibelleFamille() const override { return QStringLiteral("Maçonnerie"); }
        QString MakeFiltre() const override { return QStringLiteral("Famille Like \"01.*\""); }

    private:
        // Points at the test's own variable and does not own it, so that variable has to outlive
        // the chooser.
        QString* type_;
    };
    QString asked;
    setRechercheFamilleFactory([&asked] { return std::make_unique<Chooser>(&asked); });
    // Puts CIMENT in a family that "01.*" matches; it must be the only such article for the count
    // of 1 below.
    base->Execute("UPDATE ElementArt SET Famille = '01.01' WHERE Code = 'CIMENT'");
    frmFactureFour* f = newInvoice();
    ASSERT_TRUE(f);
    QTest::keyClick(f->Grille, Qt::Key_F4);
    lists::frmZUVListe* l = shownList(QStringLiteral("ELEMART"));
    ASSERT_TRUE(l);
    const long long before = l->NbrTotal();
    QAbstractButton* famille = nullptr;
    // The list's buttons share one object name and are told apart by their "Index" property.
    for (QWidget* w : l->findChildren<QWidget*>(QStringLiteral("Bouton")))
        if (w->property("Index").toInt() == 13)
            famille = qobject_cast<QAbstractButton*>(w);
    ASSERT_TRUE(famille && famille->isVisible() && famille->isEnabled());
    QTest::mouseClick(famille, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, QStringLiteral("FAMART"));
    EXPECT_EQ(l->NbrTotal(), 1);
    // Without more than one article at the start, a count of 1 would not show that the filter did
    // anything.
    EXPECT_GT(before, 1);
    // The factory holds a reference to `asked`, so it is removed before that variable goes out of
    // scope.
    setRechercheFamilleFactory({});
}

// The VAT cell is a drop-down of the company's codes; the chosen code is
// the line's.
TEST_F(InvoiceLinesFromWindowTest, TheVatColumnOffersTheCompanyCodes)
{
    frmFactureFour* f = newInvoice();
    ASSERT_TRUE(f);
    // The reference comes first, so that the row is a real line with a VAT code before its VAT
    // cell is opened.
    typeCell(f, 0, kRef, QStringLiteral("CIMENT"));
    QTableWidget* g = f->Grille;
    g->setCurrentCell(0, kTva);
    g->editItem(g->item(0, kTva));
    QCoreApplication::processEvents();
    // The opened editor takes the focus, which is how the drop-down is reached; a plain text
    // editor would make this cast null.
    auto* choix = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_TRUE(choix);
    ASSERT_EQ(choix->count(), 3);
    EXPECT_EQ(choix->itemText(1), QStringLiteral("1 - 5,50 %"));
    // Index 2 is selected at the start, so choosing index 1 is a real change.
    EXPECT_EQ(choix->currentIndex(), 2);
    choix->setCurrentIndex(1);
    QTest::keyClick(choix, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->facture().lignes[0].CodeTva, 1);
    // The cell shows the bare code, not the "1 - 5,50 %" of the drop-down.
    EXPECT_EQ(cell(f, 0, kTva), QStringLiteral("1"));
}

} // namespace invoicelines
