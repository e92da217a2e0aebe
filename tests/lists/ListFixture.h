/*
 * Gives list tests a Client table in a temporary database and fills it on request with predictable
 * rows. A test calls addClients() for the number of rows it needs, and TearDown closes the base.
 */
#pragma once

#include "support/ListDatabase.h"

#include <gtest/gtest.h>

// A company file with Client(Code key, Nom, Solde) holding C01..Cnn, named
// "DUPONT 01"... ordered by code, and the views tables.
class ListFixture : public ::testing::Test {
protected:
    void TearDown() override { FermeBase(db); }

    void addClients(int count)
    {
        db->BeginTrans();
        // Row 1 is C01, "DUPONT 01", 10 and row 2 is C02, "MARTIN 02", 20. Codes are padded to two
        // digits, so text order matches number order up to 99; C100 would sort before C11.
        for (int i = 1; i <= count; ++i)
            db->Execute(QStringLiteral("INSERT INTO Client (Code, Nom, Solde) VALUES ('C%1', '%2 %1', %3)")
                            .arg(i, 2, 10, QLatin1Char('0'))
                            .arg(i % 2 ? QStringLiteral("DUPONT") : QStringLiteral("MARTIN"))
                            .arg(i * 10));
        db->CommitTrans();
    }

    ListDatabase file{QStringLiteral("Client"),
                      {{QStringLiteral("Code"), dao::dbText, 8},
                       {QStringLiteral("Nom"), dao::dbText, 30},
                       {QStringLiteral("Solde"), dao::dbDouble}}};
    // These references are bound to members of file, which must stay declared above them.
    QTemporaryDir& dir = file.dir;
    const QString& path = file.path;
    std::shared_ptr<dao::Database>& db = file.db;
};
