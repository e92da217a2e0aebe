/*
 * Checks that ChoisitModeleExport opens a list window for the EXPORT argument and leaves no list
 * visible for the two others tried. The window is looked for among the application's top-level
 * widgets, then its buttons, owner and current record are compared.
 */
#include "QtPrinters.h"
#include "core/tables/Tables.h"
#include "lists/export/ChoisitModeleExport.h"
#include "lists/window/ListOwner.h"
#include "lists/window/frmZUVListe.h"
#include "support/ListDatabase.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

struct ExportForm : lists::ListOwner {
    void FromZUVListe(lists::frmZUVListe*, const QString&, int) override {}
};

QList<lists::frmZUVListe*> openLists()
{
    QList<lists::frmZUVListe*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible())
            out << l;
    return out;
}

TEST(ChooseTest, OpensTheExportDefinitionsOnlyForTheirListArgument)
{
    ListDatabase file{QStringLiteral("EXPORT"),
                      {{QStringLiteral("Nom"), dao::dbText, 30},
                       {QStringLiteral("Table"), dao::dbText, 30},
                       {QStringLiteral("TypeExport"), dao::dbInteger}}};
    file.db->Execute(QStringLiteral("INSERT INTO EXPORT (Nom, [Table], TypeExport) VALUES ('Clients', 'Client', 1)"));
    // The company database is shared state: set before the first call, and cleared at the end
    // while file still holds the database.
    setCompanyDatabase(file.db);
    ExportForm form;
    for (const char* other : {"CLIENT", ""})
        lists::ChoisitModeleExport(&form, QString::fromUtf8(other));
    EXPECT_TRUE(openLists().isEmpty());

    lists::ChoisitModeleExport(&form, QStringLiteral("EXPORT"), true);
    const QList<lists::frmZUVListe*> shown = openLists();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->GetBoutons(), QStringLiteral("1,&Fermer,Ech,27;0,&Valider,Ent,13"));
    EXPECT_EQ(shown[0]->GetFeuille(), &form);
    // The table holds a single row, so the list stands on it and its Nom is the identifier.
    EXPECT_EQ(shown[0]->GetID().toString(), QStringLiteral("Clients"));
    // Deleted here, while the form it points to still exists.
    delete shown[0];
    setCompanyDatabase(nullptr);
}

} // namespace
