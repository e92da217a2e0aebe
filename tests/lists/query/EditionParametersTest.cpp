/*
 * Runs a whole silent edition whose layout script asks for two parameters, and checks what the
 * printed block receives from the answers. LanceEdition stays inside the modal window until it
 * closes, so a test queues the lambda that fills or cancels the window before it launches the
 * edition. The typed values become script globals, the block's expression uses them, and the
 * recording form keeps the result. Engine services, installed windows and remembered values are
 * process-wide, so TearDown has to reset what SetUp puts in place.
 */
#include "core/messages/ModalSeam.h"
#include "core/startup/StartState.h"
#include "lists/query/frmParamQuery.h"
#include "lists/sql/ParamQueryValues.h"
#include "platform/ctl/StdSais.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LayoutLanguage.h"
#include "support/FormTexts.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lists;
using namespace printing;

namespace {

// Writes down the values a printed block asks its form for.
class RecordingForm : public PrintCallback {
public:
    QStringList printed;
    // Each kCallValue call becomes one entry, its arguments joined by colons, so a printed block
    // compares as a single string such as RECAP:251:Paris. Other messages leave no trace.
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        if (msg == kCallValue) {
            QStringList parts;
            for (const QVariant& v : arg)
                parts << v.toString();
            printed << parts.join(QLatin1Char(':'));
        }
        return {};
    }
};

// A silent edition whose script asks two parameters through the real
// parameter window, then prints them.
class EditionParametersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        forgetParameterValues();
        startup::setDataDirectory(dir.path() + QLatin1Char('/'));
        frmParamQuery::installWindow();
        EngineServices& s = engineServices();
        s.language = &language;
        // Whatever layout is asked for, this one is built in memory, so the test depends on no
        // layout file.
        s.loadLayout = [](const QString&, int) {
            Layout l;
            LayoutBlock b;
            b.name = QStringLiteral("Recap");
            b.height = 20;
            l.blocks = {b};
            LayoutItem item;
            item.kind = kItemFormula;
            item.rect = QRect(10, 1, 200, 18);
            // The addition makes the block use Mini as a number: 250 typed in the window prints as
            // 251.
            item.expression = QStringLiteral("_ Recap (Mini + 1) Ville");
            l.items = {item};
            // Script lines end with a carriage return. FORM and FINFORM gather both questions in
            // one window; each DEMANDER gives the caption, the global's name, its type and its
            // default.
            l.script = QStringLiteral("FORM\r"
                                      "DEMANDER \"Montant minimum\" \"Mini\" \"Numérique\" 100 \"\"\r"
                                      "DEMANDER \"Ville du chantier\" \"Ville\" \"Texte\" \"Lyon\" \"\"\r"
                                      "FINFORM\r"
                                      "IMPRIMER Recap");
            return std::optional<Layout>(l);
        };
        s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
        edition.TypeEdition = QStringLiteral("CLIENT");
        edition.NumParam = 1;
        edition.Sortie = QLatin1Char(kOutputSilent);
        edition.Feuille = &form;
    }
    void TearDown() override
    {
        // The services still point at the fixture's own language object, so they are cleared
        // before it is destroyed.
        engineServices() = EngineServices();
        modal::Seam<language::EditionParameterRequest>::installWindow({});
        modal::Seam<ParamQueryRequest>::installWindow({});
        startup::setDataDirectory(QString());
        forgetParameterValues();
    }

    QTemporaryDir dir;
    language::LayoutLanguage language;
    RecordingForm form;
    DescriptionEdition edition;
};

TEST_F(EditionParametersTest, ValidatedValuesBecomeGlobalsOfTheirTypes)
{
    QString title;
    QStringList defaults;
    // The zero timer fires once the modal window runs its event loop; queued after LanceEdition it
    // would come too late.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmParamQuery*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        defaults << d->field(0)->Text() << d->field(1)->Text();
        d->field(0)->setFocus();
        // Selecting first makes the keys replace the default, otherwise 250 would be typed next to
        // the 100 already there.
        d->field(0)->selectAll();
        QTest::keyClicks(d->field(0), QStringLiteral("250"));
        d->field(1)->setFocus();
        d->field(1)->selectAll();
        QTest::keyClicks(d->field(1), QStringLiteral("Paris"));
        QTest::mouseClick(d->validateButton(), Qt::LeftButton);
    });
    LanceEdition(edition);
    EXPECT_EQ(title, QStringLiteral("Saisie des paramètres d'édition"));
    EXPECT_EQ(defaults, (QStringList{QStringLiteral("100"), QStringLiteral("Lyon")}));
    EXPECT_EQ(form.printed, QStringList{QStringLiteral("RECAP:251:Paris")});
}

TEST_F(EditionParametersTest, CancellingStopsTheEdition)
{
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<frmParamQuery*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    LanceEdition(edition);
    EXPECT_TRUE(form.printed.isEmpty());
    // Nothing printed could also mean an empty edition; the stop flag ties the result to the
    // cancelled window.
    EXPECT_TRUE(ImpressionArretee());
}

TEST_F(EditionParametersTest, CaptionsAreReadable)
{
    const QStringList problems = formtexts::renderAndCheck(QStringLiteral("frmParamQuery_edition"), [] {
        auto* d = new frmParamQuery;
        d->setWindowTitle(language::kParameterFormTitle);
        d->AddParam({ParamEntry{QStringLiteral("Montant minimum"), 1, 100, {}, {}},
                     ParamEntry{QStringLiteral("Ville du chantier"), 0, QStringLiteral("Lyon"), {}, {}},
                     ParamEntry{QStringLiteral("Depuis le"), 2, QStringLiteral("01/01/31"), {}, {}}},
                    true, true);
        return d;
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
