#pragma once

#include "exchange/importwindow/frmCorrespImport.h"
#include "exchange/importwindow/frmImport.h"
#include "exchange/importwindow/frmListesImport.h"

#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "schema/writer/TemplateWriter.h"

#include "support/RecordingPanel.h"
#include "support/SchemaCompany.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <type_traits>

// A company with the library and import tables, the reference import
// models and the list views; every message recorded and answered by
// `answer` (1 unless told), the status panel recorded.
class ImportWindowFixture : public SchemaCompanyTest {
protected:
    ImportWindowFixture()
        : SchemaCompanyTest({"DefSte", "ElementArt", "ElementOuv", "ElementCompo", "OuvrageRecalcul", "ElementStock",
                             "ElementPrixAchat", "FamilleArticle", "FamilleOuvrage", "Fournisseur", "ImportModele",
                             "ImportChamp", "ImportDef", "ImportLig", "ImportCorresp"})
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        const schema::DatabaseDecl company = schema::companyDatabase();
        schema::addReferenceRows(*base, *company.table(QStringLiteral("ImportModele")));
        schema::addReferenceRows(*base, *company.table(QStringLiteral("ImportChamp")));
        lists::CreeTablesVues(base.get());
        resetCompanyServices();
        add("DefSte", {{"RS", "Bâtiments Moreau"}, {"FgF", 10.0}, {"FgMO", 10.0}, {"FgMat", 10.0}, {"Ben", 20.0},
                       {"DecQte", 2}, {"DecPU", 2}, {"DecPTot", 2}});
        ChargeParametresSociete();
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return answer ? answer(r.text()) : 1;
        });
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmImport*>(w)
                || qobject_cast<frmCorrespImport*>(w) || qobject_cast<frmListesImport*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        resetCompanyParameters();
        resetCompanyServices();
        SchemaCompanyTest::TearDown();
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    int count(const QString& sql) { return value(sql).toInt(); }

    template <class W>
    W* shown(const QString& typeListe = QString())
    {
        W* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<W*>(w); t && t->isVisible()) {
                if constexpr (std::is_same_v<W, lists::frmZUVListe>)
                    if (!typeListe.isEmpty() && (t->isUnloaded() || t->GetType() != typeListe))
                        continue;
                found = t;
            }
        return found;
    }

    // The definitions list of a model, from the menu's entry point.
    lists::frmZUVListe* openList(int modele = 1)
    {
        frmImport::ActiveForm(&caller, modele);
        list = shown<lists::frmZUVListe>(QStringLiteral("IMPORT"));
        if (list) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(list));
        }
        return list;
    }
    // A list key, and the definition form it shows.
    frmImport* press(Qt::Key key)
    {
        QTest::keyClick(list->page(), key);
        form = shown<frmImport>();
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        }
        return form;
    }
    // Types into a header field and leaves it for the label field (or the
    // file field when the label is the one typed).
    void type(int field, const QString& text)
    {
        ctl::StdSais* f = form->Saisie[size_t(field)];
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        form->Saisie[field == frmImport::Libelle ? frmImport::Fichier : frmImport::Libelle]->setFocus();
        QApplication::processEvents();
    }
    // Types into a cell of the definition grid, as the keyboard does.
    void cell(int row, int column, const QString& text)
    {
        QTableWidget* grid = form->Definition;
        grid->setFocus();
        grid->setCurrentCell(row, column);
        // The first key opens the cell's editor, which takes the others.
        QTest::keyClicks(grid, text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        for (QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                QTest::keyClick(editor, Qt::Key_Return);
        // The view commits an editor's text through a queued call.
        QApplication::processEvents();
    }
    void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

    // A coded message as the message window shows it.
    static QString decoded(const QString& coded)
    {
        QString text = coded.size() > 1 && coded.at(1) == QLatin1Char('#') ? coded.mid(2) : coded;
        return text.replace(QLatin1Char('@'), QLatin1Char('\n'));
    }

    RecordingPanel panel;
    std::function<int(const QString&)> answer;
    QStringList texts;
    QStringList titles;
    QWidget caller;
    QPointer<lists::frmZUVListe> list;
    QPointer<frmImport> form;
};
