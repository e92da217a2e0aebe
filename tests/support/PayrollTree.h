#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/payroll/PayrollDatabase.h"
#include "schema/writer/TemplateWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <iostream>
#include <string>

// A payroll program's data folder as the payroll link finds it: the marker
// database in the folder and one sub-folder per dossier with its identity
// file and its dossier database. Link with schema_payroll, schema_writer.
namespace payrolltree {

inline void touch(const QString& path, const QByteArray& content = "Dossier de paye\r\n")
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

// Creates `folder` with the marker "PAYE.MDB" (or another marker name).
inline void makeFolder(const QString& folder, const QString& marker = QStringLiteral("PAYE.MDB"))
{
    QDir().mkpath(folder);
    touch(folder + QLatin1Char('/') + marker, QByteArray());
}

// Adds dossier SOC + number with Ste + number + ".dat" and PAYE + number +
// ".mdb"; rubrics are {code, label, type} (type only for the older kind).
struct Rubric {
    QString code;
    QString label;
    QString type;
};

inline QString makeDossier(const QString& folder, const QString& number, const QList<Rubric>& rubrics,
                           bool olderCatalogue = false, const QString& baseName = QStringLiteral("PAYE"))
{
    const QString dossier = folder + QStringLiteral("/SOC") + number;
    QDir().mkpath(dossier);
    touch(dossier + QStringLiteral("/Ste") + number + QStringLiteral(".dat"),
          QStringLiteral("Société %1\r\n").arg(number).toLatin1());
    const QString file = dossier + QLatin1Char('/') + baseName + number + QStringLiteral(".mdb");
    schema::writeDatabase(schema::payrollDossierDatabase(olderCatalogue), file);
    auto db = dao::OpenDatabase(file);
    auto rs = db->OpenRecordset(olderCatalogue ? QStringLiteral("Rubrique") : QStringLiteral("RubJournal"),
                                dao::dbOpenTable);
    for (const Rubric& r : rubrics) {
        rs->AddNew();
        rs->Fields("Code").SetValue(r.code);
        rs->Fields(olderCatalogue ? "Nom" : "Libelle").SetValue(r.label);
        if (olderCatalogue)
            rs->Fields("Type").SetValue(r.type);
        rs->Update();
    }
    rs->Close();
    db->Close();
    return file;
}

inline const char* const kHolderVariable = "PAYROLL_HOLDER_DB";

// The payroll program at work on a dossier: the test binary started again
// on its test `holderTest` (which calls holdWhenAsked), holding the dossier
// database exclusively until this object goes.
class PayrollProgram {
public:
    PayrollProgram(const QString& file, const QString& holderTest)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHolderVariable), file);
        process_.setProcessEnvironment(env);
        process_.setProgram(QCoreApplication::applicationFilePath());
        process_.setArguments({QStringLiteral("--gtest_filter=") + holderTest});
        process_.start();
        process_.waitForStarted();
        QByteArray seen;
        while (!seen.contains("@@held") && process_.waitForReadyRead(30000))
            seen += process_.readAllStandardOutput();
    }
    ~PayrollProgram()
    {
        process_.closeWriteChannel();
        process_.waitForFinished(10000);
    }
    PayrollProgram(const PayrollProgram&) = delete;
    PayrollProgram& operator=(const PayrollProgram&) = delete;

private:
    QProcess process_;
};

// In the started copy: holds the database until the input closes. False in
// the test run itself.
inline bool holdWhenAsked()
{
    const QString file = qEnvironmentVariable(kHolderVariable);
    if (file.isEmpty())
        return false;
    auto db = dao::OpenDatabase(file, true);
    std::cout << "@@held" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    db->Close();
    return true;
}

} // namespace payrolltree
