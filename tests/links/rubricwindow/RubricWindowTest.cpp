/*
 * Drives the frmRubPaye window as a user would, filling its grid and clicking its buttons, then
 * reads the company database to see what was stored. The fixture creates and opens a company
 * first, because the checks query that database directly. A test calls open, fills rows with line
 * and ends with validate. The form pointer then tells the outcome: null when the window accepted
 * and closed, still set when it refused.
 */
#include "links/rubricwindow/frmRubPaye.h"

#include "company/files/Societe.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/support/CompanyFixture.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "core/tables/Tables.h"
#include "platform/ctl/StdBout.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Types.h"
#include "support/FormTexts.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace {

class RubricWindowTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(InscritUtilisateur(60));
        dossier = createCompany("Entreprise Martin");
        // The folder name has to be set before OuvreSociete, which takes no argument and is
        // expected to return 0 here.
        setCurrentFolderName(dossier);
        ASSERT_EQ(OuvreSociete(), 0);
        taskContext().identity = QStringLiteral("Poste A");
    }
    void TearDown() override
    {
        // The pointer is already null when the test closed the window; a window left open by a
        // failed check is destroyed here, before the task file is closed.
        if (form)
            delete form.data();
        FermeFichierTaches();
        ShellTest::TearDown();
    }
    frmRubPaye& open()
    {
        form = frmRubPaye::Ouvre(nullptr);
        // An EXPECT rather than an ASSERT, since googletest's ASSERT macros return without a value
        // and this method returns a reference.
        EXPECT_FALSE(form.isNull());
        QApplication::setActiveWindow(form);
        return *form;
    }
    // Writes into the open window's grid, so open must come first. Values are passed as text, as
    // typed: a decimal may carry a comma.
    void line(int n, const QString& code, const QString& label, const QString& value = QStringLiteral("1"))
    {
        form->grille().setDonneeL(n, QStringLiteral("Code"), code);
        form->grille().setDonneeL(n, QStringLiteral("Libelle"), label);
        form->grille().setDonneeL(n, QStringLiteral("Valeur"), value);
    }
    void validate()
    {
        QTest::mouseClick(form->Bouton[1], Qt::LeftButton);
        // A window closed through deleteLater is destroyed only when its deferred delete event is
        // handled. Sending those events now lets the caller read form.isNull() straight after the
        // click.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Turns each record into one string with its fields joined by a bar, so a whole result
    // compares with a string list. A null or empty field leaves an empty part: a second line
    // without a note reads "PANIER|5|1|".
    static QStringList rows(const QString& sql)
    {
        QStringList out;
        auto rs = companyDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList row;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                row << rs->Fields(i).Value().toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
    static bool hasColumn(const QString& table, const QString& column)
    {
        return companyDatabase()->TableDefs()[table].Fields().Contains(column);
    }

    QString dossier;
    QPointer<frmRubPaye> form;
};

} // namespace

TEST_F(RubricWindowTest, RefusesReservedAndRepeatedCodes)
{
    MessageRecorder recorder;
    const struct {
        QList<QPair<int, QString>> codes;
        int line;
        // Only the start of the message is compared, so the window may add further text after it.
        const char* text;
    } cases[] = {
        {{{3, "H25"}}, 3, "Le code 'H25' est une référence réservée"},
        {{{1, "[HN]"}}, 1, "Le code '[HN]' est une référence réservée"},
        {{{2, "PRIME"}, {6, "PANIER"}, {9, "PRIME"}}, 9, "Le code 'PRIME' est déjà défini dans la liste."},
    };
    for (const auto& c : cases) {
        open();
        for (const auto& [n, code] : c.codes)
            line(n, code, QStringLiteral("Libellé"));
        // The recorder outlives the three windows, so it is emptied before each validation;
        // otherwise the title check would also see the messages of the previous case.
        recorder.texts.clear();
        recorder.titles.clear();
        validate();
        ASSERT_FALSE(form.isNull()) << c.text;
        ASSERT_EQ(recorder.titles, QStringList{QStringLiteral("Contrôle de saisie")});
        EXPECT_TRUE(recorder.texts.first().startsWith(QString::fromUtf8(c.text))) << recorder.texts.first().toStdString();
        EXPECT_EQ(form->grille().CurLig(), c.line);
        // Bouton[0] leaves the window without saving, and the next case starts from a new one. The
        // empty table checked after the loop confirms that neither the refusals nor this exit
        // wrote anything.
        QTest::mouseClick(form->Bouton[0], Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(form.isNull());
    }
    EXPECT_TRUE(rows(QStringLiteral("SELECT Code FROM RubriquePaye")).isEmpty());
}

TEST_F(RubricWindowTest, SavesTheLinesWhereTheyStandAndKeepsTheAnalysisInStep)
{
    // This temporary copy serves as a witness: saving a changed list must drop it, while
    // validating an unchanged list must leave it alone.
    companyDatabase()->Execute(QStringLiteral("SELECT * INTO Tmp_AnaMo1 FROM SysAnaMo"));
    open();
    line(2, QStringLiteral("PRIME"), QStringLiteral("Prime"), QStringLiteral("12,5"));
    line(5, QStringLiteral("PANIER"), QStringLiteral("Panier"));
    form->setNote(QStringLiteral("Note de la liste"));
    validate();
    ASSERT_TRUE(form.isNull());
    // The grid row number is stored as Ordre, gaps included (2 and 5), "12,5" is stored as 12.5,
    // and the note goes on the first record alone.
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, Ordre, Valeur, note FROM RubriquePaye ORDER BY Ordre")),
              (QStringList{"PRIME|2|12.5|Note de la liste", "PANIER|5|1|"}));
    EXPECT_TRUE(hasColumn(QStringLiteral("SysAnaMo"), QStringLiteral("NbPRIME")));
    EXPECT_TRUE(hasColumn(QStringLiteral("SysAnaMo"), QStringLiteral("MontantPANIER")));
    EXPECT_FALSE(companyDatabase()->TableDefs().Contains(QStringLiteral("Tmp_AnaMo1")));

    companyDatabase()->Execute(QStringLiteral("SELECT * INTO Tmp_AnaMo1 FROM SysAnaMo"));
    open();
    validate();
    EXPECT_TRUE(companyDatabase()->TableDefs().Contains(QStringLiteral("Tmp_AnaMo1"))) << "nothing changed";

    open();
    form->grille().setCurLig(2);
    QTest::mouseClick(form->Bouton[2], Qt::LeftButton);
    EXPECT_EQ(form->grille().DonneeL(4, QStringLiteral("Code")).toString(), QStringLiteral("PANIER"));
    validate();
    EXPECT_EQ(rows(QStringLiteral("SELECT Code, Ordre FROM RubriquePaye")), QStringList{"PANIER|4"});
    // Removing a code also removes its two columns, Nb and Montant, from SysAnaMo.
    EXPECT_FALSE(hasColumn(QStringLiteral("SysAnaMo"), QStringLiteral("NbPRIME")));
    EXPECT_FALSE(hasColumn(QStringLiteral("SysAnaMo"), QStringLiteral("MontantPRIME")));
    EXPECT_FALSE(companyDatabase()->TableDefs().Contains(QStringLiteral("Tmp_AnaMo1")));
}

TEST_F(RubricWindowTest, TextsFitAtEveryScale)
{
    // The callback builds the window for the checker, without the fixture's open. The returned
    // list holds the texts that do not fit, and is printed when it is not empty.
    const QStringList found = formtexts::renderAndCheck(QStringLiteral("frmRubPaye"), [] {
        return static_cast<QWidget*>(new frmRubPaye);
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
