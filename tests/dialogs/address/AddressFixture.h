/*
 * Prepares what the address tests share: an open company, a temporary settings file and a small
 * postcode database. SetUp points the program's global paths at the temporary directory and
 * TearDown puts the former ones back, so the tests leave no trace in each other. The order
 * matters, because the completion switches are written to whichever settings file is current.
 */
#pragma once

#include "company/settings/GeneralOptions.h"
#include "core/settings/Parametres.h"
#include "core/startup/StartState.h"
#include "dialogs/address/Adresse.h"
#include "dialogs/address/EntryField.h"
#include "schema/postcodes/PostcodeDatabase.h"
#include "support/SchemaCompany.h"

#include <QFile>
#include <QStringList>

// An open company with an empty title table, a data directory whose postcode
// database holds the towns below, and both completions switched on. Link
// with schema_postcodes, schema_company and schema_writer.
class AddressTest : public SchemaCompanyTest {
protected:
    AddressTest() : SchemaCompanyTest({QStringLiteral("Civilite")}) {}

    void SetUp() override
    {
        // Comes first because the lines below need the directory and the open company that the
        // base class provides.
        SchemaCompanyTest::SetUp();
        previousSettings_ = sharedSettingsPath();
        previousData_ = startup::dataDirectory();
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        switchCompletions(QStringLiteral("OUI"));
        startup::setDataDirectory(dir.path() + QLatin1Char('/'));
        writePostcodes();
    }
    void TearDown() override
    {
        // Closes the postcode connection before its directory goes away. The completions are
        // switched off while the settings path still points to the temporary file; after the path
        // is restored, the write would land in the former settings.
        FermeDonnees();
        switchCompletions(QStringLiteral("NON"));
        startup::setDataDirectory(previousData_);
        setSharedSettingsPath(previousSettings_);
        SchemaCompanyTest::TearDown();
    }

    // The postcode database afresh with the towns below only.
    void writePostcodes()
    {
        // A connection left open would still belong to the old file, so it is closed before the
        // file is replaced.
        FermeDonnees();
        QFile::remove(cedexPath());
        schema::DatabaseDecl postcodes = schema::postcodeDatabase();
        postcodes.tables[0].rows.clear();
        for (const auto& [cp, ville] : kTowns)
            postcodes.tables[0].row({{QStringLiteral("CP"), QString::fromUtf8(cp)},
                                     {QStringLiteral("Ville"), QString::fromUtf8(ville)}});
        schema::writeDatabase(postcodes, cedexPath());
    }

    QString cedexPath() const { return dir.filePath(QStringLiteral("Cedex.MDB")); }

    // "CP Ville" for every row, in postcode then town order, read through a
    // connection of its own.
    QStringList pairs()
    {
        auto db = OuvreBase({cedexPath()});
        QStringList out;
        auto rs = db->OpenRecordset(QStringLiteral("SELECT CP, Ville FROM Cedex ORDER BY CP, Ville"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString() + QLatin1Char(' ') + rs->Fields(1).Value().toString();
        rs->Close();
        FermeBase(db);
        return out;
    }

    QStringList titles()
    {
        QStringList out;
        auto rs = base->OpenRecordset(QStringLiteral("SELECT Libelle FROM Civilite ORDER BY Libelle"), dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString();
        return out;
    }

    // Paris is there under two postcodes, while the other towns have one each.
    static constexpr const char* kTowns[][2] = {
        {"22000", "Saint-Brieuc"}, {"35000", "Rennes"}, {"35400", "Saint-Malo"},
        {"44600", "Saint-Nazaire"}, {"75001", "Paris"},  {"75008", "Paris"},
    };

private:
    static void switchCompletions(const QString& value)
    {
        EcritParametre(QStringLiteral("Général"), QStringLiteral("Codes postaux"), value);
        EcritParametre(QStringLiteral("Général"), QStringLiteral("Civilité"), value);
        // Writing the settings is not enough: the menu options are read again here so that the new
        // values take effect.
        InitialiseMenuGeneral();
    }

    QString previousSettings_;
    QString previousData_;
};
