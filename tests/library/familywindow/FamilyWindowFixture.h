/*
 * Prepares a company with family tables for the window tests, replies to the messages their
 * windows raise, and cleans up after them. SetUp stores the settings row before loading the
 * settings and then installs a responder that records each message; TearDown undoes this in an
 * order that keeps the responder until the windows are gone. The helpers seed families, read them
 * back and find the windows on screen.
 */
#pragma once

#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/FormTable.h"
#include "library/familywindow/frmFamille.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"

#include "support/SchemaCompany.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <functional>
#include <type_traits>

// Both family tables of an open company, the list views, and every
// message recorded and answered by `answer` (1 unless told).
class FamilyWindowTest : public SchemaCompanyTest {
protected:
    FamilyWindowTest() : SchemaCompanyTest({"DefSte", "FamilleArticle", "FamilleOuvrage", "ElementOuv"}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        lists::CreeTablesVues(base.get());
        resetCompanyServices();
        // Has to be stored before the settings are loaded on the next line. VisuFamArbo true makes
        // the search use its tree.
        add("DefSte", {{"RS", "Bâtiments Moreau"}, {"VisuFamArbo", true}});
        ChargeParametresSociete();
        // Captures this, so it must be removed in TearDown before the fixture is destroyed.
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return answer ? answer(r.text()) : 1;
        });
    }
    void TearDown() override
    {
        // Deleting one window may destroy another in the list. Its QPointer is then null, and
        // deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmFamille*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // Removed after the windows, so a message raised while they close still gets its reply.
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        resetCompanyParameters();
        resetCompanyServices();
        SchemaCompanyTest::TearDown();
    }

    // The level is the number of dots, 2 for "01.02.", so the code must be given with its final
    // dot.
    void family(const QString& table, const QString& code, const QString& libelle)
    {
        add(table, {{"Code", code}, {"Niveau", code.count(QLatin1Char('.'))}, {"Libelle", libelle}});
    }
    // "01." and "010." share their first digits on purpose of the checks: a match that forgets the
    // dot takes both.
    void articleFamilies()
    {
        for (const auto& [code, libelle] : {std::pair{"01.", "Maçonnerie"}, {"01.01.", "Briques"},
                                            {"01.02.", "Parpaings"}, {"01.02.A.", "Parpaings creux"},
                                            {"010.", "Divers"}, {"02.", "Plâtrerie"}})
            family(QStringLiteral("FamilleArticle"), QString::fromUtf8(code), QString::fromUtf8(libelle));
    }
    QStringList codes(const QString& table)
    {
        QStringList found;
        auto rs = base->OpenRecordset(QStringLiteral("SELECT Code FROM %1 ORDER BY Code").arg(table),
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            found << rs->Fields(0).Value().toString();
        return found;
    }
    QString label(const QString& table, const QString& code)
    {
        return value(QStringLiteral("SELECT Libelle FROM %1 WHERE Code = '%2'").arg(table, code)).toString();
    }

    // The shown top-level window of a class, the last one found.
    template <class W>
    W* shown(const QString& typeListe = QString())
    {
        W* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<W*>(w); t && t->isVisible()) {
                // Only lists have a type to compare. isUnloaded is tested first, so an unloaded
                // list is never asked for its type.
                if constexpr (std::is_same_v<W, lists::frmZUVListe>)
                    if (!typeListe.isEmpty() && (t->isUnloaded() || t->GetType() != typeListe))
                        continue;
                found = t;
            }
        return found;
    }
    // Moves the list to the family of that code.
    static void goTo(lists::frmZUVListe* list, const QString& code)
    {
        // Stops past the last row if the code is absent, without reporting a failure.
        for (list->MoveFirst(); !list->EOF_() && list->GetID().toString() != code;)
            list->MoveNext();
    }

    // A coded message ("!#Texte@suite") as the message window shows it.
    static QString decoded(const QString& coded)
    {
        // "!#Un@Deux" gives "Un" and "Deux" on two lines. A text without '#' in second place keeps
        // all its characters; the size test protects at(1).
        QString text = coded.size() > 1 && coded.at(1) == QLatin1Char('#') ? coded.mid(2) : coded;
        return text.replace(QLatin1Char('@'), QLatin1Char('\n'));
    }

    // Answers each message by its text as shown.
    std::function<int(const QString&)> answer;
    // Filled in step with titles: the same index in both is the same message.
    QStringList texts;
    QStringList titles;
};
