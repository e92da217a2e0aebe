#include "WalkFixture.h"

#include "core/tables/Tables.h"
#include "documents/bodywindow/BodyGrid.h"
#include "documents/bodywindow/BodyMenus.h"
#include "dialogs/menus/frmPopupMenu.h"
#include "documents/bodywindow/PopupDriving.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/BodyColumns.h"
#include "documents/header/frmDFEntete.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "support/WaitUntil.h"

#include <QWindow>

namespace {

// The body of the demonstration's first estimate, opened as a contractor
// does: Rédaction de devis, its code typed in, F2.
class BodyLineMenuWalkTest : public WalkTest {
protected:
    frmDFCorps* openFirstEstimateBody()
    {
        frmMenu& w = start();
        EXPECT_FALSE(currentFolderName().isEmpty());
        {
            auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Code FROM Devis ORDER BY Code"),
                                                       dao::dbOpenSnapshot);
            if (rs->Eof())
                return nullptr;
            code = rs->Fields(0).Value().toString();
        }
        w.action(QStringLiteral("QuotDev"), 0)->trigger();
        QCoreApplication::processEvents();
        auto* header = qobject_cast<frmDFEntete*>(shownWindow("frmDFEntete"));
        if (!header)
            return nullptr;
        QApplication::setActiveWindow(header->window());
        ctl::StdSais* field = header->field(HeaderField::Code);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : header, Qt::Key_F2);
        if (!waitUntil([] { return shownWindow("frmDFCorps") != nullptr; }))
            return nullptr;
        auto* body = qobject_cast<frmDFCorps*>(shownWindow("frmDFCorps"));
        QApplication::setActiveWindow(body->window());
        return body;
    }
    // The grid point of a row's cell in column `numero`.
    static QPoint cellOf(frmDFCorps* body, int row, int numero)
    {
        const auto& cols = body->screen().displayed();
        for (int p = 0; p < int(cols.size()); ++p)
            if (cols[size_t(p)].numero == numero)
                return body->grid()->cellRect(row, p).center();
        ADD_FAILURE() << "column " << numero << " not shown";
        return {};
    }
    static QPoint designationOf(frmDFCorps* body, int row) { return cellOf(body, row, body::kDesignationColumn); }
    // Pops the line menu with the right button at `at` of `on`, then
    // chooses Insérer > Tranche with the mouse.
    static void insertSectionFromMenu(frmDFCorps* body, QWidget* on, QPoint at)
    {
        frmPopupMenu& menus = body::BodyMenus::of(body)->frmPopMenu();
        bool chosen = false;
        whenPopup(nullptr, [&](QMenu* m) {
            clickEntry(m, menus.MnuLigDevFac[0]);
            whenPopup(m, [&](QMenu* sub) {
                clickEntry(sub, menus.MnuLigDevFacIns[1]);
                chosen = true;
            });
        });
        // Through the window system, which follows a right press with the
        // context menu event a text box answers with its own menu.
        QWindow* window = on->window()->windowHandle();
        QTest::mouseClick(window, Qt::RightButton, {}, on->mapTo(on->window(), at));
        EXPECT_TRUE(waitUntil([&] { return chosen && !QApplication::activePopupWidget(); }));
        // The body active again, as it is long before the user types.
        QApplication::setActiveWindow(body);
        EXPECT_TRUE(waitUntil([&] { return body->isActiveWindow(); }));
        QTest::qWait(20);
    }
    // What the user types goes where the body's keyboard is.
    static void type(frmDFCorps* body, const QString& text, Qt::Key end)
    {
        QWidget* keys = body->focusWidget();
        ASSERT_EQ(keys, body->Cellule) << (keys ? keys->objectName().toStdString() : "none");
        QTest::keyClicks(keys, text);
        QTest::keyClick(body->focusWidget(), end);
    }
    // The saved section headings of the estimate, in line order.
    QStringList savedSections()
    {
        QStringList found;
        auto rs = companyDatabase()->OpenRecordset(QStringLiteral("SELECT Libelle FROM DevisLigne WHERE Code = '") + code
                                                       + QStringLiteral("' AND Type = 'T' AND NumLig > 0 ORDER BY NumLig"),
                                                   dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            found << rs->Fields(0).Value().toString();
        return found;
    }
    QString code;
};

} // namespace

// Right button on a line, Insérer > Tranche, then the section's name typed at
// once and the body saved: the name is in the estimate's lines.
TEST_F(BodyLineMenuWalkTest, ASectionNameTypedRightAfterTheMenuIsSavedUnderAWindowManager)
{
    EscapeAnswers answers;
    frmDFCorps* body = openFirstEstimateBody();
    ASSERT_TRUE(body) << answers.texts.join(QLatin1Char('|')).toStdString();
    const QStringList before = savedSections();
    insertSectionFromMenu(body, body->grid(), designationOf(body, 2));
    ASSERT_EQ(body->document().store().line(body->screen().currentLine()).Type, QStringLiteral("T"));
    type(body, QStringLiteral("Gros oeuvre"), Qt::Key_Return);
    QTest::keyClick(body->focusWidget(), Qt::Key_F2, Qt::ControlModifier);
    const QStringList after = savedSections();
    EXPECT_EQ(after.size(), before.size() + 1) << after.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("Gros oeuvre"))) << after.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}

// The right button on a designation being typed opens the body's line menu,
// not the text box's Couper/Copier menu: its Insérer > Tranche inserts the
// section and the typed designation is kept.
TEST_F(BodyLineMenuWalkTest, TheRightButtonOnACellBeingTypedOpensTheLineMenu)
{
    EscapeAnswers answers;
    frmDFCorps* body = openFirstEstimateBody();
    ASSERT_TRUE(body) << answers.texts.join(QLatin1Char('|')).toStdString();
    const QStringList before = savedSections();
    QTest::mouseClick(body->grid(), Qt::LeftButton, {}, designationOf(body, 2));
    ASSERT_TRUE(body->Cellule->isVisible());
    ASSERT_EQ(body->focusWidget(), body->Cellule);
    const int typedLine = body->screen().currentLine();
    QTest::keyClicks(body->Cellule, QStringLiteral("Ciment gris"));
    insertSectionFromMenu(body, body->Cellule, body->Cellule->rect().center());
    ASSERT_EQ(body->document().store().line(body->screen().currentLine()).Type, QStringLiteral("T"));
    EXPECT_EQ(body->document().store().line(typedLine + 1).Libelle, QStringLiteral("Ciment gris"))
        << "the designation typed, under the new section";
    type(body, QStringLiteral("Fondations"), Qt::Key_Return);
    QTest::keyClick(body->focusWidget(), Qt::Key_F2, Qt::ControlModifier);
    const QStringList after = savedSections();
    EXPECT_EQ(after.size(), before.size() + 1) << after.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("Fondations"))) << after.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}

// The caret in another column than the designation (the unit of an article
// line): the title typed right after Insérer > Tranche is the new section's
// designation, not that column's.
TEST_F(BodyLineMenuWalkTest, ASectionTitleTypedFromTheUnitColumnIsTheSectionsDesignation)
{
    constexpr int kUnitColumn = 4;
    EscapeAnswers answers;
    frmDFCorps* body = openFirstEstimateBody();
    ASSERT_TRUE(body) << answers.texts.join(QLatin1Char('|')).toStdString();
    const QStringList before = savedSections();
    int row = 1;
    for (; row <= 8; ++row) {
        QTest::mouseClick(body->grid(), Qt::LeftButton, {}, cellOf(body, row, kUnitColumn));
        if (body->screen().currentColumn() == kUnitColumn)
            break;
    }
    ASSERT_EQ(body->screen().currentColumn(), kUnitColumn) << "no line of the estimate takes a unit";
    insertSectionFromMenu(body, body->grid(), cellOf(body, row, kUnitColumn));
    const int section = body->screen().currentLine();
    ASSERT_EQ(body->document().store().line(section).Type, QStringLiteral("T"));
    EXPECT_EQ(body->screen().currentColumn(), body::kDesignationColumn);
    type(body, QStringLiteral("Cloison"), Qt::Key_Return);
    EXPECT_EQ(body->document().store().line(section).Libelle, QStringLiteral("Cloison"));
    EXPECT_TRUE(body->document().store().line(section).Unite.isEmpty());
    QTest::keyClick(body->focusWidget(), Qt::Key_F2, Qt::ControlModifier);
    const QStringList after = savedSections();
    EXPECT_EQ(after.size(), before.size() + 1) << after.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("Cloison"))) << after.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(answers.errorReports().isEmpty()) << answers.errorReports().join(QLatin1Char('|')).toStdString();
}
