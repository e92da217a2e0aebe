/*
 * Saves one layout, DEVIS number 3, in a new layout database, makes that database the current one,
 * and checks that a lookup by type and number writes the layout's name into the control, be it a
 * label or a StdSais. The number may come as an integer or as text.
 */
#include "printing/ChercheParamEdition.h"

#include "company/lifecycle/BasesSociete.h"
#include "core/tables/Tables.h"
#include "printing/layouts/LayoutStore.h"
#include "platform/ctl/StdSais.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ChercheParamEditionTest, NamesTheLayoutFound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PrmEdt.mdb"));
    schema::writeDatabase(schema::layoutDatabase(), path);
    auto db = OuvreBase({path});
    printing::Layout l;
    l.type = QStringLiteral("DEVIS");
    l.number = 3;
    l.name = QStringLiteral("Devis détaillé");
    ASSERT_EQ(printing::EnregistreParamEdition(db.get(), l, QRect(0, 0, 750, 1060)), 3);
    setBaseEditions(db);

    QLabel label(QStringLiteral("avant"));
    ctl::StdSais field;
    EXPECT_TRUE(ChercheParamEdition("DEVIS", 3, &label));
    EXPECT_EQ(label.text(), "Devis détaillé");
    EXPECT_TRUE(ChercheParamEdition("DEVIS", "3", &field));
    EXPECT_EQ(field.Text(), "Devis détaillé");
    EXPECT_FALSE(ChercheParamEdition("DEVIS", 4, &label));
    EXPECT_FALSE(ChercheParamEdition("FACTURE", 3, &label));
    EXPECT_EQ(label.text(), "Devis détaillé") << "nothing found: the control keeps its text";

    // Detached before FermeBase, so that no lookup can reach a closed database; without one the
    // lookup answers false.
    setBaseEditions(nullptr);
    EXPECT_FALSE(ChercheParamEdition("DEVIS", 3, &label)) << "no company open";
    FermeBase(db);
}
