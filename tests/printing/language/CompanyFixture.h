#pragma once

#include "LanguageFixture.h"

#include "platform/dao/Database.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

namespace languagetest {

// A small company: customers ("Client": Code, Nom, Ville, index "Ville")
// and their invoices ("Facture": Code, CodeClient, DateFac, Montant, index
// "ClientDate" on CodeClient then DateFac), related by "ClientFacture".
class CompanyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void add(const QString& table, const QVariantMap& values);
    void addCustomer(const QString& code, const QString& name, const QString& town);
    // A table list on the index, held by the global `name`.
    ListHandle tableList(const QString& name, const QString& table, const QString& index);
    // Runs the script at level 1 of the interpreter.
    Outcome run(const QString& script);

    QTemporaryDir dir;
    std::shared_ptr<dao::Database> base;
    LayoutLanguage language;
};

} // namespace languagetest
