/*
 * Drives the payment-terms list through key presses and owner calls, then checks the result in the
 * list, in the owner's record and in the company tables. The fixture creates and opens a company
 * with three terms, and open() ties a list window to the owner given by the test. The deletion
 * test ticks rows and confirms, the search test passes a choice to the owner by hand. The last
 * test needs no list: it checks a typed code against the same three terms.
 */
#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/services/CompanyServices.h"
#include "company/support/CompanyFixture.h"
#include "core/records/VerifieExistence.h"
#include "core/tables/Tables.h"
#include "lists/sql/ListDefinition.h"
#include "lists/window/InitialiseListe.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/dao/Database.h"
#include "taxes/paymentwindow/PaymentTermsListWindow.h"
#include "taxes/paymentwindow/PaymentTermsRecord.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PaymentTermsListTest : public ShellTest {
protected:
    // The order matters: the folder name is set before OuvreSociete opens the company, and the
    // terms are written once it is open. A failed ASSERT ends the set-up there.
    void SetUp() override
    {
        ShellTest::SetUp();
        setCurrentFolderName(createCompany(QStringLiteral("Plâtrerie Vidal")));
        ASSERT_EQ(OuvreSociete(), 0);
        // Listed by name: Alpha (A), Bêta (B), Gamma (C).
        const QStringList names{QStringLiteral("Alpha"), QStringLiteral("Bêta"), QStringLiteral("Gamma")};
        const QStringList codes{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        // Each code gets the same values: 50 at positions 1 and 2, and 30 as vNj at position 2,
        // which the search test reads back.
        for (int i = 0; i < codes.size(); ++i) {
            ClsRgl r;
            ASSERT_TRUE(r.Init(codes[i], 1));
            r.setVNom(names[i]);
            r.setVPour(1, 50);
            r.setVPour(2, 50);
            r.setVNj(2, 30);
            ASSERT_EQ(r.Maj(), 0);
        }
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down. If it is already destroyed or was
        // never opened, the QPointer is null and the delete does nothing.
        delete window.data();
        ShellTest::TearDown();
    }
    // InitialiseListe gives back only success or failure, so the window is looked up among the
    // top-level widgets by its owner. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value; callers therefore test the pointer for null themselves.
    lists::frmZUVListe* open(lists::ListOwner& owner)
    {
        lists::DefListe def = lists::listDefinition(QStringLiteral("MODREG"), QStringLiteral("Complet"));
        def.feuille = &owner;
        EXPECT_TRUE(lists::InitialiseListe(nullptr, def));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->GetFeuille() == &owner)
                window = l;
        // The null test comes first, so the wait is not started on a missing window.
        EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
        return window;
    }
    // Returns the first column as text, in the order of the query; callers add ORDER BY to compare
    // with a fixed list.
    QStringList column(const QString& sql)
    {
        QStringList values;
        for (auto rs = companyDatabase()->OpenRecordset(sql); !rs->Eof(); rs->MoveNext())
            values << rs->Values().value(0).toString();
        return values;
    }
    QPointer<lists::frmZUVListe> window;
};

// Space ticks, Suppr deletes the ticked terms: their lines go with them and
// the list keeps only the rest.
TEST_F(PaymentTermsListTest, TickedTermsAreDeletedWithTheirLinesFromTheList)
{
    taxes::PaymentTermsListOwner owner;
    lists::frmZUVListe* list = open(owner);
    ASSERT_NE(list, nullptr);
    QWidget* page = list->page();
    page->setFocus();
    // Home goes to A and Space ticks it; two Downs pass B and reach C, ticked in turn. Only B
    // stays unticked.
    QTest::keyClick(page, Qt::Key_Home);
    QTest::keyClick(page, Qt::Key_Space);
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Space);
    ASSERT_EQ(list->NbrSelect(), 2);

    // The answer has to be in place before Delete is pressed, since the question comes up while
    // the key is handled.
    Messages m(1); // "&Oui"
    QTest::keyClick(page, Qt::Key_Delete);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].contains(QStringLiteral("Note : La suppression des modes de règlement peut entraîner")))
        << m.texts[0].toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT Code FROM FinancModeReg ORDER BY Code")), QStringList{"B"});
    // DISTINCT counts a code once, however many lines it has.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT Code FROM FinancModeRegLig ORDER BY Code")), QStringList{"B"});
    EXPECT_EQ(list->NbrTotal(), 1);
    // The current row and the owner's record must both have moved to B, the only term left.
    EXPECT_EQ(list->GetID().toString(), QStringLiteral("B"));
    EXPECT_EQ(owner.record().vCode(), QStringLiteral("B"));
}

// A search list: the code chosen is loaded; closing the list releases the
// record.
TEST_F(PaymentTermsListTest, TheSearchOwnerLoadsTheChosenTerms)
{
    taxes::PaymentTermsListOwner owner(true);
    lists::frmZUVListe* list = open(owner);
    ASSERT_NE(list, nullptr);
    list->setNoUnload(true);
    // The last argument decides: 1 loads the list's current row, which is A because Alpha comes
    // first by name, and 0 lets the record go.
    owner.FromZUVListe(list, QStringLiteral("MODREG"), 1);
    EXPECT_EQ(owner.record().vCode(), QStringLiteral("A"));
    EXPECT_EQ(owner.record().vNj(2), 30);
    owner.FromZUVListe(list, QStringLiteral("MODREG"), 0);
    EXPECT_FALSE(owner.record().usable());
}

// A customer's payment-terms field checked through the record.
TEST_F(PaymentTermsListTest, ALinkedFieldShowsTheNameOrIsClearedWhenTheCodeIsMissing)
{
    const struct {
        const char* typed;
        const char* field;
        const char* label;
        bool accepted;
    } cases[] = {
        {"B", "B", "Bêta", true},
        {"Z", "", "", false},
    };
    for (const auto& c : cases) {
        QWidget form;
        auto* field = new QLineEdit(QString::fromUtf8(c.typed), &form);
        // The label starts with a text of its own, so a cleared label can be told from one left
        // untouched.
        auto* label = new QLabel(QStringLiteral("avant"), &form);
        ContexteExistence context;
        context.mode = kExistenceQuiet;
        context.feuille = &form;
        context.champCode = field;
        context.libelle = label;
        context.fiche = std::make_shared<taxes::PaymentTermsRecord>();
        // The code is passed on its own as well as typed in the field; for Z the check must empty
        // the field and the label.
        context.code = QString::fromUtf8(c.typed);
        EXPECT_EQ(LitCodeLie(context), c.accepted) << c.typed;
        EXPECT_EQ(field->text(), QString::fromUtf8(c.field)) << c.typed;
        EXPECT_EQ(label->text(), QString::fromUtf8(c.label)) << c.typed;
    }
}

} // namespace
