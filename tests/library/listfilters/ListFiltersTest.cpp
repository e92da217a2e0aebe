/*
 * Checks how the type boxes and the family button narrow the articles list. The list is opened for
 * an `Owner` that adds a fixed main clause and passes the filter buttons on to
 * `FiltreListeFamille`. A stub replaces the family dialog and always picks "01.". The tests click
 * the controls and compare the codes still shown, so the main clause, the type and the family have
 * to combine properly.
 */
#include "library/listfilters/FiltresListe.h"
#include "library/listfilters/RechercheFamille.h"

#include "company/services/CompanyServices.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListOwner.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"

#include "support/SchemaCompany.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

// Chooses the family "01." (and all below it) when asked.
class FamilySearch : public RechercheFamille {
public:
    // Marks the family as chosen, after which the label and the filter are no longer empty. The
    // caller gets either the condition or the bare code, depending on `ajouteWhere`.
    QString Go(QWidget*, const QString& typeFamille, bool ajouteWhere, bool) override
    {
        type = typeFamille;
        chosen = true;
        return ajouteWhere ? MakeFiltre() : QStringLiteral("01.");
    }
    QString LibelleFamille() const override { return chosen ? QStringLiteral("Maçonnerie") : QString(); }
    // The pattern takes in the families below: "01." and "01.01." match, "02." doesn't.
    QString MakeFiltre() const override { return chosen ? QStringLiteral("Famille Like \"01.*\"") : QString(); }
    QString type;
    bool chosen = false;
};

// An articles list's owner: the family and type buttons go to the filters.
class Owner : public lists::ListOwner {
public:
    void FromZUVListe(lists::frmZUVListe* liste, const QString&, int index) override
    {
        // GRUE is excluded here for good, so it must stay out of the results whatever boxes are
        // checked.
        if (index == -2)
            liste->AddWherePrincipal(QStringLiteral("ElementArt.Code <> \"GRUE\""));
        if (index >= 10 && index <= kBoutonFamille)
            FiltreListeFamille(liste, index, search, QStringLiteral("FAMART"));
    }
    // Kept between calls so that the chosen family is still known when a type box is clicked
    // later.
    std::unique_ptr<RechercheFamille> search;
};

class ListFiltersTest : public SchemaCompanyTest {
protected:
    ListFiltersTest() : SchemaCompanyTest({"ElementArt"}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        lists::CreeTablesVues(base.get());
        resetCompanyServices();
        // Types and families are crossed so that each filter gives a different set: F is SABLE and
        // CIMENT, M is POSE and ETAI, and family "01." holds SABLE, POSE and GRUE.
        for (const auto& [code, type, famille] : {std::tuple{"SABLE", "F", "01.01."}, {"CIMENT", "F", "02."},
                                                  {"POSE", "M", "01."}, {"ETAI", "M", "02."}, {"GRUE", "A", "01."}})
            add("ElementArt", {{"Code", code}, {"Type", type}, {"Famille", famille}, {"Libelle", code}});
        setRechercheFamilleFactory([] { return std::make_unique<FamilySearch>(); });
        parent.setObjectName(QStringLiteral("frmElement"));
        lists::OuvreListe(&parent, QStringLiteral("ELEMART"), &owner, QStringLiteral("Recherche"));
        // `OuvreListe` is called without keeping a result, so the window is found among the
        // visible top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible())
                list = l;
        ASSERT_TRUE(list);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    }
    void TearDown() override
    {
        delete list.data();
        setRechercheFamilleFactory({});
        resetCompanyServices();
        SchemaCompanyTest::TearDown();
    }

    ctl::StdCoche* box(const QString& caption)
    {
        for (ctl::StdCoche* b : list->findChildren<ctl::StdCoche*>())
            if (b->text() == caption)
                return b;
        return nullptr;
    }
    QStringList shownCodes()
    {
        QStringList codes;
        // The loop ends on `EOF_`, so an empty list gives no codes.
        for (QVariant id = list->MoveFirst(); !list->EOF_(); id = list->MoveNext())
            codes << list->GetID().toString();
        // Sorted so that the comparisons don't depend on the order of the list.
        codes.sort();
        return codes;
    }

    QWidget parent;
    Owner owner;
    QPointer<lists::frmZUVListe> list;
};

TEST_F(ListFiltersTest, OneTypeBoxAtATimeFiltersTheArticles)
{
    ASSERT_TRUE(box("Fourniture") && box("M.O.") && box("Matériels"));
    EXPECT_EQ(shownCodes(), (QStringList{"CIMENT", "ETAI", "POSE", "SABLE"})) << "the main clause holds";

    box("Fourniture")->click();
    EXPECT_EQ(shownCodes(), (QStringList{"CIMENT", "SABLE"}));

    // Checking a second box unchecks the first, so the types replace each other and are never
    // added together.
    box("M.O.")->click();
    EXPECT_FALSE(box("Fourniture")->isChecked());
    EXPECT_EQ(shownCodes(), (QStringList{"ETAI", "POSE"}));

    // A second click on the same box clears the type filter, and only the main clause remains.
    box("M.O.")->click();
    EXPECT_EQ(shownCodes(), (QStringList{"CIMENT", "ETAI", "POSE", "SABLE"}));
    EXPECT_EQ(FiltreTypesCoches(list), "");
}

TEST_F(ListFiltersTest, FamilyButtonKeepsTheTypeAndNamesTheFamily)
{
    box("M.O.")->click();
    ctl::StdBout* family = nullptr;
    for (ctl::StdBout* b : list->findChildren<ctl::StdBout*>())
        if (b->property("Index").toInt() == kBoutonFamille)
            family = b;
    ASSERT_TRUE(family);
    family->click();
    // POSE alone has both type M and a family under "01.". ETAI fails on the family and SABLE on
    // the type.
    EXPECT_EQ(shownCodes(), QStringList{"POSE"});
    EXPECT_TRUE(list->windowTitle().endsWith(" [Famille Maçonnerie]")) << list->windowTitle().toStdString();
    // The cast holds because the factory set in `SetUp` creates nothing but `FamilySearch`.
    EXPECT_EQ(static_cast<FamilySearch*>(owner.search.get())->type, "FAMART");

    box("Fourniture")->click();
    // SABLE qualifies through "01.01.", while CIMENT has the right type but family "02.".
    EXPECT_EQ(shownCodes(), QStringList{"SABLE"}) << "the family's condition stays with the new type";
    EXPECT_EQ(FiltreTypesCoches(list), "Type LIKE \"F\"");
}

TEST(ListFiltersTypeBoxesTest, KnownByTheirCaption)
{
    struct Case {
        const char* caption;
        const char* type;
    };
    // The variants cover the shortcut mark "&", plurals, capitals and missing accents. A caption
    // that names no type gives an empty string.
    for (const Case& c : {Case{"Fourniture", "F"}, Case{"&Fournitures", "F"}, Case{"M.O.", "M"}, Case{"MO", "M"},
                          Case{"Main d'oeuvre", "M"}, Case{"Matériels", "A"}, Case{"MATERIEL", "A"},
                          Case{"Permanente", ""}})
        EXPECT_EQ(lists::typeOfBox(QString::fromUtf8(c.caption)), c.type) << c.caption;
}

} // namespace
