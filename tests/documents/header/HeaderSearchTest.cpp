/*
 * Checks the search lists opened with F4 from the header and how the chosen row comes back into
 * its fields. A search starts by giving a field the focus and pressing F4; shownList then finds
 * the list by its type, and choose validates a row, from which the header fills itself. The
 * messages and key hints shown on the way are checked too.
 */
#include "HeaderWindowFixture.h"

#include "lists/engine/ListEngine.h"

namespace {

// The second customer and the second title make the choice a real one, not the only row there is.
// Invoice F0001 makes F0002 the first free code.
class HeaderSearchTest : public HeaderWindowTest {
protected:
    void SetUp() override
    {
        HeaderWindowTest::SetUp();
        customer(QStringLiteral("CL0001"));
        customer(QStringLiteral("CL0002"), {{"Nom", "MARTIN"}, {"Ville", "VIENNE"}});
        add(QStringLiteral("Civilite"), {{"Libelle", "Mme"}});
        add(QStringLiteral("Civilite"), {{"Libelle", "M."}});
        document(QStringLiteral("Facture"), QStringLiteral("F0001"), {{"CodeClient", "CL0001"}});
    }
};

TEST_F(HeaderSearchTest, TheCustomerAndTitleListsFillTheirFields)
{
    ASSERT_TRUE(open());
    field(HeaderField::CodeClient)->setFocus();
    key(Qt::Key_F4);
    lists::frmZUVListe* list = shownList(QStringLiteral("CLIENT"));
    ASSERT_TRUE(list);
    choose(list, QStringLiteral("CL0002"));
    EXPECT_EQ(field(HeaderField::Ville)->Text(), "VIENNE");
    EXPECT_EQ(field(HeaderField::Nom)->Text(), "MARTIN");

    // The titles have no key: the row chosen is told by its text.
    field(HeaderField::Civilite)->setFocus();
    key(Qt::Key_F4);
    list = shownList(QStringLiteral("CIVIL"));
    ASSERT_TRUE(list);
    // Stops on the wanted title or at the end of the list. If it were missing, the check of the
    // Civilite field below would fail.
    for (list->MoveFirst(); !list->EOF_() && list->engine().valueOf(QStringLiteral("Libelle")) != "Mme";)
        list->MoveNext();
    // choose() compares keys and can't serve here, so the row is handed to the header directly
    // instead of by Enter.
    form->FromZUVListe(list, QStringLiteral("CIVIL"), 0);
    EXPECT_EQ(field(HeaderField::Civilite)->Text(), "Mme");
    EXPECT_TRUE(texts.isEmpty()) << texts.join(' ').toStdString();
}

TEST_F(HeaderSearchTest, ShiftF4SaysTheCustomerRecordIsNotThereYet)
{
    ASSERT_TRUE(open());
    // The field is not left, so Shift F4 reaches it with a known customer code in it.
    type(HeaderField::CodeClient, QStringLiteral("CL0001"));
    key(Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(texts, QStringList{"Cette fonction n'est pas disponible dans cette version du logiciel."});
}

TEST_F(HeaderSearchTest, ANewInvoiceOffersItsTypeAndSearchesTheInvoices)
{
    ASSERT_TRUE(open(QStringLiteral("FACCLI")));
    EXPECT_EQ(form->windowTitle(), "Facture [Créer]");
    EXPECT_EQ(field(HeaderField::Code)->Text(), "F0002");
    EXPECT_EQ(panel.text, "F4 : Liste des factures - F11 : Code libre");
    // F0003 is typed over the proposed F0002 and is just as free, so the header goes on with a new
    // invoice: the focus moves to the type, preset to F, and the date is today's.
    typeCode(QStringLiteral("F0003"));
    EXPECT_TRUE(field(HeaderField::Etat)->hasFocus());
    EXPECT_EQ(field(HeaderField::Etat)->Text(), "F");
    EXPECT_EQ(field(HeaderField::Date)->Text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));

    field(HeaderField::Code)->setFocus();
    key(Qt::Key_F4);
    lists::frmZUVListe* list = shownList(QStringLiteral("FACCLI"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetNomFeuille(), "frmDFEntete");
    choose(list, QStringLiteral("F0001"));
    EXPECT_EQ(form->windowTitle(), "Facture Euro [F0001 - DUPONT SA]");
    EXPECT_FALSE(field(HeaderField::Etat)->isEnabled()) << "a saved invoice keeps its type";
}

} // namespace
