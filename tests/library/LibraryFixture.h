/*
 * Gives the library tests a company database holding the library tables and one company row, with
 * short helpers to insert articles, works and lines and to read values back. The base SetUp opens
 * the database, the DefSte row is then added, and settings() updates that row and reloads the
 * company parameters from it. The parameters live outside the fixture, so TearDown resets them
 * before the base closes.
 */
#pragma once

#include "company/settings/DecimalSettings.h"
#include "company/settings/ParametresSociete.h"

#include "platform/dao/Field.h"
#include "platform/dao/Property.h"
#include "platform/dao/TableDef.h"
#include "support/SchemaCompany.h"

#include <QDate>

// The library tables of an open company, its calculation mode and decimals.
class LibraryTest : public SchemaCompanyTest {
protected:
    // A derived fixture names here the further tables it needs, such as ElementPrixAchat.
    explicit LibraryTest(const QStringList& others = {})
        : SchemaCompanyTest(QStringList{"DefSte", "ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul",
                                        "ElementStock", "ElementMvtStock"}
                            + others)
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        // The row must exist before settings() runs: its UPDATE would match nothing in an empty
        // table, and the mode and decimals would be lost.
        add("DefSte", {{"RS", "Bâtiments Moreau"}});
        settings("S", 2, 2, 2);
    }
    void TearDown() override
    {
        resetCompanyParameters();
        SchemaCompanyTest::TearDown();
    }

    // The company's work mode and decimals of quantities, unit prices and totals.
    void settings(const QString& mode, int quantites, int prix, int totaux)
    {
        base->Execute(QStringLiteral("UPDATE DefSte SET ModeCalcPVOuv = '%1', DecQte = %2, DecPU = %3, DecPTot = %4")
                          .arg(mode)
                          .arg(quantites)
                          .arg(prix)
                          .arg(totaux));
        // Loads the row just written, so a test may change mode in mid-course and the next save
        // works with it.
        ChargeParametresSociete();
    }

    void article(const QString& code, const QString& type, double pa, double pr, double pv)
    {
        add("ElementArt", {{"Code", code}, {"Type", type}, {"PA", pa}, {"Pr", pr}, {"Pv", pv}});
    }
    void work(const QString& code, const QVariantMap& values = {})
    {
        QVariantMap row = values;
        // Inserted last, so the code argument wins over a "Code" given among the values.
        row.insert(QStringLiteral("Code"), code);
        add("ElementOuv", row);
    }
    void line(const QString& work, int numero, const QString& component, double quantite)
    {
        add("ElementCompo", {{"CodeOuv", work}, {"NumLig", numero}, {"CodeCompo", component}, {"Quantite", quantite}});
    }
    double field(const QString& table, const QString& code, const QString& name)
    {
        // One arg() call with three texts replaces them in a single pass, so a percent sign in a
        // code is not taken for a place marker.
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE Code = '%3'").arg(name, table, code)).toDouble();
    }
    // A user column of the table, as the extra fields form adds it.
    void addExtraField(const QString& table, const QString& nom, int type, int taille, const QString& format)
    {
        dao::TableDef td = base->TableDefs()[table];
        dao::Field f = td.CreateField(nom, type, taille);
        if (type == dao::dbText)
            f.SetAllowZeroLength(true);
        // DAO accepts user-defined properties only on a field already stored in its table, so the
        // field is appended before its properties.
        td.Fields().Append(f);
        dao::Properties p = f.Properties();
        p.Append(f.CreateProperty("NomClair", dao::dbText, nom));
        p.Append(f.CreateProperty("FormatSaisie", dao::dbText, format));
        p.Append(f.CreateProperty("Supplement", dao::dbBoolean, true));
    }
    QStringList queued()
    {
        QStringList codes;
        // Sorted by code, so that a test can compare the result with a plain list.
        auto rs = base->OpenRecordset(QStringLiteral("SELECT Code FROM OuvrageRecalcul ORDER BY Code"),
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            codes << rs->Fields(0).Value().toString();
        return codes;
    }
};
