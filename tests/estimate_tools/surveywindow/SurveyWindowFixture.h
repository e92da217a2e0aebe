/*
 * Drives the survey window in tests as a user would, without blocking on its modal loops. SetUp
 * opens a company, loads its parameters and installs a responder that records each message and
 * answers it, and TearDown undoes all this in an order that destroys the windows first. A test
 * opens the window through saisie(), whose steps run inside the window's own event loop, and then
 * checks the recorded texts and what the window returns.
 */
#pragma once

#include "estimate_tools/survey/SurveyEngine.h"
#include "estimate_tools/surveywindow/frmMetre.h"

#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/settings/Parametres.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"

#include "support/SchemaCompany.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <type_traits>

// GoogleTest finds this overload by name and prints the text itself; otherwise a QString would
// show up in failures as a container of characters.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// An open company with its templates table and list views, the shared
// settings file, and every message recorded and answered by `answer`.
class SurveyWindowTest : public SchemaCompanyTest {
protected:
    SurveyWindowTest() : SchemaCompanyTest({"DefSte", "MetreType", "SysPositFiches"}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        lists::CreeTablesVues(base.get());
        resetCompanyServices();
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        // The row has to be in the table before ChargeParametresSociete is called. The figures'
        // two decimals are set here, and the tests rely on them: 12 is shown as "12,00".
        add("DefSte", {{"RS", "Bâtiments Moreau"}, {"DecQte", 2}, {"DecPU", 2}, {"DecPTot", 2}});
        ChargeParametresSociete();
        engine.InitFormules(true, true);
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            return answer ? answer(r.text()) : 1;
        });
    }
    void TearDown() override
    {
        // Deleting a window also deletes its children, which may be top-level windows in the same
        // list, so QPointer turns those entries null and delete then does nothing. `caller` is
        // left out because it is a member and not on the heap.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &caller)
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        resetCompanyParameters();
        resetCompanyServices();
        setSharedSettingsPath(QString());
        SchemaCompanyTest::TearDown();
    }

    // A line survey shown by Saisie; `steps` run once the window is up, and
    // whatever they leave open is closed, so no failure blocks the test.
    bool saisie(const QString& formule, const std::function<void()>& steps, bool disabled = false,
                bool general = false)
    {
        // Queued before Saisie is entered, as Saisie returns only once the window is done. A
        // failed ASSERT inside `steps` leaves only that lambda, so the closing click still
        // happens.
        QTimer::singleShot(0, window, [this, steps] {
            steps();
            if (window->isVisible())
                window->Bouton_Click(0);
        });
        return window->Saisie(&caller, formule, false, false, false, general, disabled);
    }

    void addTemplate(const QString& code, const QString& libelle, const QString& formule)
    {
        add("MetreType", {{"Code", code}, {"Libelle", libelle}, {"Formule", formule}, {"Resultat", QString()},
                          {"note", QString()}});
    }
    QString field(const QString& code, const QString& name)
    {
        return value(QStringLiteral("SELECT %1 FROM MetreType WHERE Code = '%2'").arg(name, code)).toString();
    }
    int templateCount() { return value(QStringLiteral("SELECT COUNT(*) FROM MetreType")).toInt(); }

    // The shown top-level window of a class, the last one found.
    template <class W>
    W* shown(const QString& typeListe = QString())
    {
        W* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<W*>(w); t && t->isVisible()) {
                // Only the list window has a type to compare, hence the compile-time test. An
                // unloaded list is skipped before GetType is called on it.
                if constexpr (std::is_same_v<W, lists::frmZUVListe>)
                    if (!typeListe.isEmpty() && (t->isUnloaded() || t->GetType() != typeListe))
                        continue;
                found = t;
            }
        return found;
    }
    static void goTo(lists::frmZUVListe* list, const QString& code)
    {
        // A code that is not in the list leaves it at EOF, with no failure reported here.
        for (list->MoveFirst(); !list->EOF_() && list->GetID().toString() != code;)
            list->MoveNext();
    }
    // A coded message ("!#Texte@suite") as the message window shows it.
    static QString decoded(const QString& coded)
    {
        // "!#Texte@suite" loses its first two characters and becomes "Texte", a line break,
        // "suite". Text without the "#" mark keeps its start, but its "@" still become line
        // breaks.
        QString text = coded.size() > 1 && coded.at(1) == QLatin1Char('#') ? coded.mid(2) : coded;
        return text.replace(QLatin1Char('@'), QLatin1Char('\n'));
    }

    QWidget caller;
    survey::SurveyEngine engine;
    // The body's window over its survey object; deleted with the others.
    QPointer<frmMetre> window = new frmMetre(&engine);
    // Receives the message text and returns the reply; while it is empty, each message is answered
    // 1.
    std::function<int(const QString&)> answer;
    QStringList texts;
    QStringList titles;
};
