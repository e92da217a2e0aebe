/*
 * Gives each test a new company database in a temporary directory, with ten document tables and
 * default settings, and helpers to fill and read it. The add functions write rows straight into
 * the tables, without the checks or totals of the engine, so a test states the whole starting
 * state itself. Reading goes through value(), amount(), content() and header(), which open a new
 * recordset at each call. The document settings are shared by the whole process, so SetUp copies
 * them and TearDown puts them back.
 */
#pragma once

#include "LineBuilders.h"

#include "core/settings/DocumentSettings.h"
#include "documents/engine/LineRow.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A company file holding the document tables, empty but for what a test adds.
class CompanyFixture : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it first, since db does not exist before.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = dao::CreateDatabase(dir.filePath(QStringLiteral("Pradel.mdb")));
        const schema::DatabaseDecl company = schema::companyDatabase();
        // Just these tables are created; a test that needs another one has to create it. The name
        // must be known to the company schema, because the result of table() is dereferenced at
        // once.
        for (const char* name : {"Client", "FinancModeReg", "FinancModeRegLig", "FinancEcheancier", "Devis",
                                 "DevisLigne", "DevisPoste", "Facture", "FactureLigne", "FacturePoste"})
            schema::createTable(*db, *company.table(QString::fromLatin1(name)));
        // The copy must be taken before the reset on the next line, or the defaults would be what
        // TearDown restores.
        saved = documentSettings();
        documentSettings() = DocumentSettings();
        documentSettings().DossierEuro = false;
    }
    void TearDown() override
    {
        documentSettings() = saved;
        // Closes the database before the temporary directory is removed along with the fixture.
        db.reset();
    }

    static QVariant date(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

    // The rates 20 and 5.5 are written before the given values, so a test that passes "Taux1" or
    // "Taux2" replaces them.
    void addHeader(const QString& table, const QString& code, const QVariantMap& values)
    {
        auto rs = db->OpenRecordset(table, dao::dbOpenTable);
        rs->AddNew();
        rs->Fields(QStringLiteral("Code")).SetValue(code);
        rs->Fields(QStringLiteral("Taux1")).SetValue(20.0);
        rs->Fields(QStringLiteral("Taux2")).SetValue(5.5);
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        rs->Update();
    }

    void addLines(const QString& table, const QString& code, const std::vector<LigneDocument>& lignes)
    {
        auto rs = db->OpenRecordset(table, dao::dbOpenTable);
        // Numbering starts again from 0 at each call, so the lines of one document must be given
        // in a single call, or their numbers would repeat.
        int numero = 0;
        for (const LigneDocument& l : lignes) {
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(code);
            rs->Fields(QStringLiteral("NumLig")).SetValue(numero++);
            EcritLigneDocument(*rs, l);
            rs->Update();
        }
    }

    void addFooter(const QString& table, const QString& code, int numero, bool pourCent, double valeur,
                   const QString& libelle)
    {
        auto rs = db->OpenRecordset(table, dao::dbOpenTable);
        rs->AddNew();
        rs->Fields(QStringLiteral("Code")).SetValue(code);
        rs->Fields(QStringLiteral("NumLig")).SetValue(numero);
        rs->Fields(QStringLiteral("ChoixPC")).SetValue(pourCent);
        // One of the two fields is written, and ChoixPC says which: 5 with pourCent goes to
        // PourCent, without it to Montant. The other keeps what the new row gives it.
        rs->Fields(pourCent ? QStringLiteral("PourCent") : QStringLiteral("Montant")).SetValue(valeur);
        rs->Fields(QStringLiteral("Libelle")).SetValue(libelle);
        rs->Update();
    }

    void addCustomer(const QString& code, bool euro, double ca, double solde, const QString& modeReg = {})
    {
        auto rs = db->OpenRecordset(QStringLiteral("Client"), dao::dbOpenTable);
        rs->AddNew();
        rs->Fields(QStringLiteral("Code")).SetValue(code);
        rs->Fields(QStringLiteral("CalculEuro")).SetValue(euro);
        rs->Fields(QStringLiteral("CA")).SetValue(ca);
        rs->Fields(QStringLiteral("Solde")).SetValue(solde);
        rs->Fields(QStringLiteral("ModeReg")).SetValue(modeReg);
        rs->Update();
    }

    // Adds one row per call, and the caller gives its number in lig: unlike addLines(), nothing
    // counts here.
    void addTermsLine(const QString& code, int lig, double pour, const QString& type, int nj, int jour,
                      const QString& mode, bool moisEntier)
    {
        auto rs = db->OpenRecordset(QStringLiteral("FinancModeRegLig"), dao::dbOpenTable);
        rs->AddNew();
        rs->Fields(QStringLiteral("Code")).SetValue(code);
        rs->Fields(QStringLiteral("Lig")).SetValue(lig);
        rs->Fields(QStringLiteral("Pour")).SetValue(pour);
        rs->Fields(QStringLiteral("Typep")).SetValue(type);
        rs->Fields(QStringLiteral("Nj")).SetValue(nj);
        rs->Fields(QStringLiteral("Jour")).SetValue(jour);
        rs->Fields(QStringLiteral("ModeP")).SetValue(mode);
        rs->Fields(QStringLiteral("MoisEntier")).SetValue(moisEntier);
        rs->Update();
    }

    // One value of the row found by SQL, Null when there is none.
    QVariant value(const QString& sql, const QString& field)
    {
        auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
        if (rs->Eof())
            return QVariant();
        return rs->Fields(field).Value();
    }
    // A missing row gives 0, since a null QVariant converts to 0, so a test that expects 0 does
    // not prove that the row exists.
    double amount(const QString& sql, const QString& field) { return value(sql, field).toDouble(); }

    // Every row of the tables, field by field, in a fixed order: what a
    // write that failed must leave as it found.
    QString content(const QStringList& tables)
    {
        QStringList rows;
        for (const QString& table : tables) {
            auto rs = db->OpenRecordset(table, dao::dbOpenTable);
            for (; !rs->Eof(); rs->MoveNext()) {
                // The table's name opens the row, so that equal rows of two tables stay distinct.
                QStringList values{table};
                for (int i = 0; i < rs->Fields().Count(); ++i)
                    values << rs->Fields(i).Value().toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        // Sorting makes the text independent of the order in which rows are stored, so a row
        // deleted and written again alike does not show.
        rows.sort();
        return rows.join(QLatin1Char('\n'));
    }

    // Opens the table itself, not a query, because Seek in DAO needs a table recordset with its
    // index already chosen. The caller owns the recordset, and gets one even when no row has this
    // code.
    std::unique_ptr<dao::Recordset> header(const QString& table, const QString& code)
    {
        auto rs = db->OpenRecordset(table, dao::dbOpenTable);
        rs->SetIndex(QStringLiteral("Code"));
        rs->Seek(QStringLiteral("="), {code});
        return rs;
    }

    // Declared before db, so it is destroyed after it: the file is closed by the time its
    // directory goes.
    QTemporaryDir dir;
    std::unique_ptr<dao::Database> db;
    DocumentSettings saved;
};
