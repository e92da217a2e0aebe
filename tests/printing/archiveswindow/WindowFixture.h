/*
 * Sets up a company folder with its own layout database, so that archiving and restoring run
 * through the real windows and files. SetUp stores the preview's layout under the type and number
 * of the fixture's edition, and archive() then prints that edition to the archive output while
 * answering the name question. The remaining helpers drive the archive window: whenWindowShown
 * queues the actions, find locates a line and clickItem clicks it. The company settings are global
 * to the program, so TearDown puts them back to empty.
 */
#pragma once

#include "printing/preview/PreviewFixture.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/lifecycle/BasesSociete.h"
#include "core/tables/Tables.h"
#include "dialogs/input/InputRequest.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "printing/archives/ArchiveEdition.h"
#include "printing/archives/ArchiveLibrary.h"
#include "printing/archiveswindow/frmEdtRest.h"
#include "printing/layouts/LayoutStore.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QTest>
#include <QDir>
#include <QTimer>
#include <QTreeWidget>

// The preview's customer list stored as a layout of the company, archived
// through the program's own windows.
class ArchiveWindowTest : public previewtest::PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        company::useDataDirectory(dir.path() + QLatin1Char('/'));
        setCurrentFolderName(QStringLiteral("SOC01"));
        folder = company::companyFolderPath(QStringLiteral("SOC01"));
        // The folder must exist before the settings path and the layout database are placed in it.
        ASSERT_TRUE(QDir().mkpath(folder));
        setCompanySettingsPath(folder + QStringLiteral("Ste.ini"));
        const QString path = folder + QStringLiteral("PrmEdt.mdb");
        schema::writeDatabase(schema::layoutDatabase(), path);
        layouts = OuvreBase({path});
        setBaseEditions(layouts);
        // The layout takes the key of the edition; the engine could not find it for that edition
        // under another type or number.
        layout.type = edition.TypeEdition;
        layout.number = edition.NumParam;
        layout.name = QStringLiteral("Liste simple");
        ASSERT_EQ(printing::EnregistreParamEdition(layouts.get(), layout, QRect(0, 0, 750, 1060)), 1);
        // Read from the company's layouts, as the program does.
        printing::engineServices().loadLayout = nullptr;
        printing::archives::installArchiveWindows();
    }
    void TearDown() override
    {
        PreviewTest::TearDown();
        printing::archives::archivePrinter() = printing::archives::ArchivePrinter();
        // The global reference is dropped before the base is closed, so nothing keeps using a
        // closed database through it.
        setBaseEditions(nullptr);
        FermeBase(layouts);
        setCompanySettingsPath(QString());
        setCurrentFolderName(QString());
        company::useDataDirectory(QString());
    }

    // An archive of `lines` customers named `name`, the name typed in frmInput.
    void archive(int lines, const QString& name)
    {
        // The responder answers only while it is in scope, so it has to live until LanceEdition
        // has returned.
        modal::ScopedResponder<InputRequest> input([name](const InputRequest&) {
            InputRequest::Answer a;
            a.validated = true;
            a.text = name;
            return a;
        });
        printing::DescriptionEdition e = edition;
        e.Sortie = QLatin1Char(printing::kOutputArchive);
        // The script stays in `language` after this call, which is why the line count is captured
        // by value. It prints the title once, then one line block for each row from 1 to `lines`.
        language.script = [this, lines](printing::PrintEngine& engine) {
            engine.ImprimeBlocs(QStringLiteral("Titre"), 1);
            for (customers.row = 1; customers.row <= lines; ++customers.row)
                engine.ImprimeBlocs(QStringLiteral("Ligne"));
        };
        printing::LanceEdition(e);
    }

    QString library() const { return folder + printing::archives::kDefaultLibrary; }

    // Runs `drive` on the archived editions window once it is up.
    static void whenWindowShown(std::function<void(frmEdtRest&)> drive)
    {
        // The timer fires once an event loop runs, so this must be called before the call that
        // opens the window and blocks. If no visible window is found then, nothing is driven.
        QTimer::singleShot(0, qApp, [drive] {
            frmEdtRest* window = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<frmEdtRest*>(w); found && found->isVisible())
                    window = found;
            if (!window)
                return;
            drive(*window);
            // A window left open by `drive` would keep the blocking call from returning.
            if (window->isVisible())
                window->Bouton_Click(1);
        });
    }

    // The line's item under the outline, by its texts from the top.
    static QTreeWidgetItem* find(QTreeWidget* tree, const QStringList& path)
    {
        QTreeWidgetItem* at = nullptr;
        for (const QString& text : path) {
            QTreeWidgetItem* next = nullptr;
            const int count = at ? at->childCount() : tree->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* child = at ? at->child(i) : tree->topLevelItem(i);
                // The first item that begins with the text wins, so "Clients [" finds a line whose
                // date is not known beforehand. A step without a match gives null.
                if (child->text(0).startsWith(text))
                    next = child;
            }
            if (!next)
                return nullptr;
            at = next;
        }
        return at;
    }

    static void clickItem(QTreeWidget* tree, QTreeWidgetItem* item)
    {
        // An item under a closed group or outside the view has no usable rectangle until the tree
        // has scrolled to it and opened its parents.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    QString folder;
    // Shared with the global editions base from SetUp until TearDown.
    std::shared_ptr<dao::Database> layouts;
};
