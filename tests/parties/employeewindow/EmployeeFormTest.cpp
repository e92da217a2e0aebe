#include "parties/employeewindow/frmSalarie.h"

#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/forms/FormTable.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/records/MemoRequest.h"
#include "lists/views/SavedViews.h"
#include "lists/window/ListPage.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/runtime/RuntimeError.h"

#include "support/FormTexts.h"
#include "support/SchemaCompany.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <functional>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class EmployeeFormTest : public SchemaCompanyTest {
protected:
    EmployeeFormTest() : SchemaCompanyTest({"DefSte", "Salarie", "SysPositFiches"}) {}
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        add("DefSte", {{"RS", "Bâtiments Moreau"}, {"DecPTot", 2}, {"DecPU", 2}, {"DossierEuro", true}});
        ChargeParametresSociete();
        lists::CreeTablesVues(base.get());
        resetCompanyServices();
        modal::Seam<messages::MessageRequest>::pushResponder([this](const messages::MessageRequest& r) {
            texts << r.text();
            titles << r.title;
            QStringList coded;
            for (const messages::MessageButton& b : r.buttons)
                coded << QString(b.isDefault ? "+" : "") + (b.isEscape ? "-" : "") + b.caption;
            buttons << coded.join(';');
            return answer ? answer(r.text()) : 1;
        });
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<lists::frmZUVListe*>(w) || qobject_cast<frmSalarie*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        modal::Seam<messages::MessageRequest>::popResponder();
        forms::resetFormTable();
        resetCompanyServices();
        resetCompanyParameters();
        SchemaCompanyTest::TearDown();
    }

    lists::frmZUVListe* openList()
    {
        frmSalarie::OuvreListe(&caller, QStringLiteral("Fiche"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<lists::frmZUVListe*>(w); l && l->isVisible())
                list = l;
        if (list) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(list));
        }
        return list;
    }
    frmSalarie* press(Qt::Key key)
    {
        QTest::keyClick(list->page(), key);
        form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmSalarie*>(w); f && f->isVisible())
                form = f;
        if (form) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        }
        return form;
    }
    static void goTo(lists::frmZUVListe* l, int code)
    {
        for (l->MoveFirst(); !l->EOF_() && l->GetID().toInt() != code;)
            l->MoveNext();
    }
    ctl::StdSais* field(int index) const { return form->Saisie[index]; }
    void type(int index, const QString& text, bool leave = true)
    {
        ctl::StdSais* f = field(index);
        f->setFocus();
        f->selectAll();
        QTest::keyClicks(f, text);
        if (leave)
            QTest::keyClick(f, Qt::Key_Tab);
    }
    void f2(int index) { QTest::keyClick(field(index), Qt::Key_F2); }
    QString text(const QString& sql) { return value(sql).toString(); }
    int count(const QString& sql) { return value(sql).toInt(); }
    static QString decoded(const QString& coded)
    {
        QString t = coded.size() > 1 && coded.at(1) == QLatin1Char('#') ? coded.mid(2) : coded;
        return t.replace(QLatin1Char('@'), QLatin1Char('\n'));
    }
    void employee(int code, const QString& nom, const QVariantMap& more = {})
    {
        QVariantMap row = more;
        row.insert(QStringLiteral("Code"), code);
        row.insert(QStringLiteral("Nom"), nom);
        add("Salarie", row);
    }

    QWidget caller;
    QPointer<lists::frmZUVListe> list;
    QPointer<frmSalarie> form;
    std::function<int(const QString&)> answer;
    QStringList texts;
    QStringList titles;
    QStringList buttons;
};

TEST_F(EmployeeFormTest, CreatingTakesTheNextNumberAndWritesTheCostsAsNumbers)
{
    employee(4, QStringLiteral("Martin"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    EXPECT_EQ(form->windowTitle(), "Fiche Salarié [Créer]");
    EXPECT_EQ(field(0)->Text(), "5");
    EXPECT_EQ(form->LblMonnaie[0]->text(), "Eur");
    type(frmSalarie::kNom, QStringLiteral("Roux"));
    type(frmSalarie::kCoutTrav, QStringLiteral("21,5"));
    type(frmSalarie::kCoutIntemp, QStringLiteral("12"));
    type(frmSalarie::kInfoSuite, QStringLiteral("Chef"), false);
    QTest::keyClick(field(frmSalarie::kInfoSuite), Qt::Key_Return);
    EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
    EXPECT_EQ(text("SELECT Nom & '|' & SuiteInfo FROM Salarie WHERE Code = 5"), "Roux|Chef");
    EXPECT_DOUBLE_EQ(value("SELECT CoutTrav FROM Salarie WHERE Code = 5").toDouble(), 21.5);
    EXPECT_DOUBLE_EQ(value("SELECT CoutAbsence FROM Salarie WHERE Code = 5").toDouble(), 0);
    EXPECT_DOUBLE_EQ(value("SELECT CoutIntemp FROM Salarie WHERE Code = 5").toDouble(), 12);
    ASSERT_TRUE(form->isVisible()) << "ready for the next employee";
    EXPECT_EQ(field(0)->Text(), "6");
}

TEST_F(EmployeeFormTest, TheCodeIsANumberOtherThanZero)
{
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    type(0, QStringLiteral("AB"), false);
    EXPECT_EQ(field(0)->Text(), "1") << "letters are not taken";
    type(0, QStringLiteral("0"));
    type(frmSalarie::kNom, QStringLiteral("Roux"));
    f2(frmSalarie::kNom);
    EXPECT_EQ(texts, QStringList{decoded("!#La zone \"Code\" doit être renseignée !")});
    EXPECT_EQ(titles, QStringList{"Fiche Salarié [Créer]"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Salarie"), 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(EmployeeFormTest, AnExistingNumberInCreationAsksToReplaceItNonKeepsTheForm)
{
    employee(7, QStringLiteral("Martin"), {{"CoutTrav", 30.0}});
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Insert));
    texts.clear();
    titles.clear();
    buttons.clear();
    type(0, QStringLiteral("7"));
    type(frmSalarie::kNom, QStringLiteral("Roux"));
    answer = [](const QString&) { return 2; };
    f2(frmSalarie::kNom);
    EXPECT_EQ(texts, QStringList{decoded("?#Ce code correspond à une fiche@Voulez-vous remplacer cette fiche ?")});
    EXPECT_EQ(titles, QStringList{"Fiche Salarié [Créer]"});
    EXPECT_EQ(buttons, QStringList{"&Oui;+&Non"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(text("SELECT Nom FROM Salarie"), "Martin");
    answer = nullptr;
    f2(frmSalarie::kNom);
    EXPECT_EQ(text("SELECT Nom FROM Salarie WHERE Code = 7"), "Roux");
    EXPECT_DOUBLE_EQ(value("SELECT CoutTrav FROM Salarie").toDouble(), 0) << "replaced whole";
    EXPECT_EQ(count("SELECT COUNT(*) FROM Salarie"), 1);
}

TEST_F(EmployeeFormTest, ModifyingCopyingAndDeleting)
{
    employee(1, QStringLiteral("Martin"), {{"CoutTrav", 25.0}, {"Ville", "Lyon"}});
    employee(2, QStringLiteral("Roux"));
    ASSERT_TRUE(openList());
    goTo(list, 1);
    ASSERT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(form->windowTitle(), "Fiche Salarié [Modifier]");
    EXPECT_EQ(field(frmSalarie::kCoutTrav)->valeur(), 25);
    type(frmSalarie::kCoutAbsence, QStringLiteral("18"));
    QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_DOUBLE_EQ(value("SELECT CoutAbsence FROM Salarie WHERE Code = 1").toDouble(), 18);

    goTo(list, 1);
    ASSERT_TRUE(press(Qt::Key_F5));
    EXPECT_EQ(form->windowTitle(), "Fiche Salarié [Copier]");
    EXPECT_EQ(field(0)->Text(), "3");
    f2(0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(text("SELECT Nom & '|' & Ville FROM Salarie WHERE Code = 3"), "Martin|Lyon");

    goTo(list, 2);
    QTest::keyClick(list->page(), Qt::Key_Delete);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Salarie WHERE Code = 2"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Salarie"), 2);
}

TEST_F(EmployeeFormTest, AnErrorInTheButtonHandlerIsReportedUnderItsTagAndTheFormUnloads)
{
    employee(1, QStringLiteral("Martin"));
    ASSERT_TRUE(openList());
    ASSERT_TRUE(press(Qt::Key_Return));
    modal::ScopedResponder<MemoRequest> memo([](const MemoRequest&) -> MemoRequest::Answer {
        throw runtime::RuntimeError(3021, QStringLiteral("Aucun enregistrement en cours."));
    });
    QTest::mouseClick(form->Note, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList errors = texts.filter("Référence");
    ASSERT_EQ(errors.size(), 1) << texts.join('|').toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("3021 Fiche Salarié [Modifier] (BC)"))) << errors[0].toStdString();
    EXPECT_TRUE(form.isNull() || !form->isVisible()) << "the form unloads";
    ASSERT_TRUE(list);
    ASSERT_TRUE(press(Qt::Key_Return)) << "the program goes on";
}

TEST_F(EmployeeFormTest, TextsFitAtEveryScale)
{
    const QStringList problems =
        formtexts::renderAndCheck(QStringLiteral("frmSalarie"), [] { return new frmSalarie; });
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
