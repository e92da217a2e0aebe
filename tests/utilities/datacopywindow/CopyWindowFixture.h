/*
 * Builds small company databases in a temporary directory, opens SOC1 as the program's current
 * company and drives the copy window through its widgets. A test calls open() first, then source()
 * or type(), then copy(), since those three use the window that open() stores. Message boxes never
 * block: a responder answers them and keeps their wording in texts, which tests compare. The
 * current company is global to the program, so TearDown puts that state back before the next test.
 */
#pragma once

#include "utilities/datacopywindow/frmCopyData.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "schema/company/CompanyDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/SmallDisk.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The data directory D: SOC1 open in euros; Soc2 (euros) and OLD (francs)
// beside it. Copie de dossier is opened by its entry point, as the menu
// opens it.
class CopyWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("D"));
        company::useDataDirectory(data(""));
        makeCompany("SOC1", true);
        makeCompany("Soc2", true);
        makeCompany("OLD", false);
        // The two libraries hold different codes, so reading ElementArt in SOC1 tells whether a
        // copy took place: CIMENT after it, VIEUX without it.
        add("Soc2", "ElementArt", {{"Code", "CIMENT"}, {"Type", "F"}, {"PA", 5.5}});
        add("SOC1", "ElementArt", {{"Code", "VIEUX"}, {"Type", "F"}, {"PA", 1.0}});
        add("SOC1", "ElementMvtStock", {{"CodeElem", "VIEUX"}, {"TypeMvt", "E"}, {"Quantite", 3.0}});
        openCompany("SOC1");
        // Lines are joined with '@', so a box of two lines "a" and "b" is expected as "a@b". The
        // answer is 1 for whatever is asked.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.lines.join(QLatin1Char('@'));
            return 1;
        });
    }
    void TearDown() override
    {
        modal::Seam<messages::MessageRequest>::popResponder();
        if (window)
            window->close();
        QCoreApplication::processEvents();
        // The QPointer is null if the window has already been destroyed, and deleting null does
        // nothing.
        delete window.data();
        forms::resetFormTable();
        resetCompanyServices();
        setCurrentFolderName(QString());
        resetCompanyParameters();
        // Detached before FermeBase, so that the program is not left with a closed database as its
        // current one.
        setCompanyDatabase(nullptr);
        FermeBase(base);
    }

    // A path of the data directory; "../" leads out of it.
    QString data(const QString& relative) const { return dir.path() + "/D/" + relative; }
    // Only the tables listed here exist in a test company; a test that needs another must add its
    // name, which the schema has to declare because the lookup is dereferenced.
    void makeCompany(const QString& folder, bool euro)
    {
        QDir(data("")).mkpath(folder);
        auto db = dao::CreateDatabase(data(folder + "/Pradel.mdb"));
        const schema::DatabaseDecl decl = schema::companyDatabase();
        for (const char* name : {"DefSte", "ElementArt", "ElementPrixAchat", "ElementStock", "ElementMvtStock", "Client",
                                 "Fournisseur", "Facture", "FactureFour", "Tva"})
            schema::createTable(*db, *decl.table(name));
        db->Close();
        add(folder, "DefSte", {{"RS", "Société " + folder}, {"DossierEuro", euro}});
        QFile ste(data(folder + "/Ste.dat"));
        ASSERT_TRUE(ste.open(QIODevice::WriteOnly));
    }
    // The company the program has open.
    void openCompany(const QString& folder)
    {
        if (base)
            FermeBase(base);
        // The database is set before the parameters are loaded, because ChargeParametresSociete
        // takes no argument and works on the current company.
        base = OuvreBase({data(folder + "/Pradel.mdb")});
        setCompanyDatabase(base);
        ChargeParametresSociete();
        setCurrentFolderName(folder);
    }
    // Adds one row through a connection of its own, so it serves a company that is not open as
    // well as the current one. The map's keys are field names.
    void add(const QString& folder, const QString& table, const QVariantMap& values)
    {
        auto db = dao::OpenDatabase(data(folder + "/Pradel.mdb"));
        auto rs = db->OpenRecordset(table, dao::dbOpenTable);
        rs->AddNew();
        for (auto it = values.begin(); it != values.end(); ++it)
            rs->Fields(it.key()).SetValue(it.value());
        rs->Update();
    }
    QVariant value(const QString& sql)
    {
        auto rs = base->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    // Returns null when the entry point gives no window, which tests use to check a refusal.
    frmCopyData* open()
    {
        window = frmCopyData::CopieDossier(nullptr);
        if (window) {
            // Keyboard focus needs an active window; type() relies on it for the field to be
            // entered and left.
            window->activateWindow();
            QApplication::setActiveWindow(window);
        }
        QCoreApplication::processEvents();
        return window;
    }
    // Calls the leave handler directly, with no key or focus event; type() is the way through real
    // events.
    void source(const QString& folder)
    {
        window->Saisie->SetText(folder);
        window->Saisie_LostFocus();
    }
    // Typed into the source field and left with Tab, as the user does.
    void type(const QString& text)
    {
        window->Saisie->setFocus();
        QCoreApplication::processEvents();
        // Selected so that the keys replace a text left from before; with an empty argument that
        // text stays.
        window->Saisie->selectAll();
        QTest::keyClicks(window->Saisie, text);
        QTest::keyClick(window->Saisie, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // The chosen groups copied, every question answered yes.
    void copy(const QList<int>& groups)
    {
        // Each row is set or cleared, so a selection from an earlier copy does not carry over.
        // Groups are row positions in the list.
        for (int i = 0; i < window->Tables->count(); ++i)
            window->Tables->item(i)->setSelected(groups.contains(i));
        QTest::mouseClick(window->Bouton[1], Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Declared before disk, hence destroyed after it: a small disk mounted inside this directory
    // is given back before the directory is removed.
    QTemporaryDir dir;
    // A small disk some test puts a company on, given back after it.
    std::unique_ptr<SmallDisk> disk;
    std::shared_ptr<dao::Database> base;
    QPointer<frmCopyData> window;
    QStringList texts;
};
