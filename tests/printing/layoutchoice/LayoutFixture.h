/*
 * Gives the layout choice tests a real layout database and a settings file, both in a temporary
 * folder. Setup writes an empty database, opens it, adds layouts through the same function the
 * program saves with, and points the company settings at a path in that folder. Teardown undoes
 * this in the same process, so nothing is carried into the next test. A small view kept in memory
 * stands in for a saved list view.
 */
#pragma once

#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/profile/Profile.h"
#include "printing/layoutchoice/ViewRecord.h"
#include "printing/layouts/LayoutBlock.h"
#include "printing/layouts/LayoutStore.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A layout database holding "devis" 2 and 5 and "DEVIS" 3 beside types
// whose names sort around it, and a company settings file of its own.
class LayoutFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = dir.filePath(QStringLiteral("PrmEdt.mdb"));
        schema::writeDatabase(schema::layoutDatabase(), path);
        db = OuvreBase({path});
        add(QStringLiteral("DEVIR"), 1, QStringLiteral("Avant"));
        add(QStringLiteral("devis"), 2, QStringLiteral("Devis simple"));
        add(QStringLiteral("devis"), 5, QStringLiteral("Devis détaillé"));
        add(QStringLiteral("DEVIS"), 3, QStringLiteral("Devis chiffré"));
        add(QStringLiteral("DEVISX"), 1, QStringLiteral("Après"));
        setCompanySettingsPath(settingsPath());
    }
    void TearDown() override
    {
        setCompanySettingsPath(QString());
        FermeBase(db);
    }

    // Saves a layout with one block of height 100. The returned number must be the one asked for,
    // since the tests rely on 2, 3 and 5.
    void add(const QString& type, int number, const QString& name)
    {
        printing::Layout l;
        l.type = type;
        l.number = number;
        l.name = name;
        printing::LayoutBlock b;
        b.name = QStringLiteral("Corps");
        b.height = 100;
        l.blocks = {b};
        ASSERT_EQ(printing::EnregistreParamEdition(db.get(), l, QRect(0, 0, 750, 1060)), number);
    }

    QString settingsPath() const { return dir.filePath(QStringLiteral("Ste.ini")); }
    // The workstation's default as the file holds it; "none" when missing.
    QString savedDefault(const QString& type = QStringLiteral("DEVIS")) const
    {
        return profile::readString(settingsPath(), QStringLiteral("Poste : 01"), QStringLiteral("ParamDéfaut_") + type,
                                   QStringLiteral("none"));
    }

    // Declared first, hence destroyed last, after the database handle has let go of its file.
    QTemporaryDir dir;
    std::shared_ptr<dao::Database> db;
};

// A saved list view's layout number, kept in memory.
class FakeView : public printing::ViewRecord {
public:
    // The number is public, so a test can read what the dialog stored in the view; the tests
    // expect 0 after unticking.
    explicit FakeView(int number) : number(number) {}
    int ParamNum() const override { return number; }
    void setParamNum(int n) override { number = n; }
    int number;
};
