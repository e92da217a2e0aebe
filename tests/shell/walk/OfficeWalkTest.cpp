#include "JobSiteFixture.h"

#include "library/articlewindow/frmElemArt.h"
#include "lists/window/ListPage.h"
#include "platform/dao/Types.h"
#include "links/payrollwindow/frmPrmPaye.h"
#include "library/subforms/frmElemPA.h"
#include "library/subforms/frmElemStock.h"
#include "company/files/DataDirectory.h"
#include "documents/engine/EcheancesDocument.h"
#include "utilities/datacopywindow/frmCopyData.h"

#include "core/forms/TitleWidth.h"
#include "printing/Edition.h"
#include "printing/PageOutput.h"
#include "printing/drawing/PrintFamily.h"
#include "printing/layouts/Layout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include "taxes/paymentwindow/frmModReg.h"
#include "taxes/window/frmTVAElem.h"
#include "taxes/window/frmTVAEncais.h"

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The office windows as a new user meets them: opened from the menu on the
// demonstration data, driven with the keys their buttons show.
class OfficeWalkTest : public JobSiteTest {
protected:
    static bool inside(const QWidget* w, const QWidget* window) { return w && w->window() == window; }
    // The record form of `code`, opened from its list with Enter.
    frmElemArt* openArticle(frmMenu& w, const QString& code)
    {
        w.action(QStringLiteral("FicArt"), 0)->trigger();
        settle();
        lists::frmZUVListe* list = shownList(QStringLiteral("ELEMART"));
        if (!list)
            return nullptr;
        for (list->MoveFirst(); !list->EOF_() && list->GetID().toString() != code;)
            list->MoveNext();
        QTest::keyClick(list->page(), Qt::Key_Return);
        settle();
        auto* form = shown<frmElemArt>();
        if (form)
            QApplication::setActiveWindow(form);
        settle();
        return form;
    }
    static void key(Qt::Key k)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, k);
        settle();
    }
};

} // namespace

// "Fichiers" > "Articles" > "Mise à jour", a supply, F6 then F7: each
// window takes the keyboard (it is not greyed with the article it came
// from), Esc or F2 leaves it, and the article gets the focus back; the
// stock threshold typed is saved with the article, and Esc on an article
// left unchanged asks nothing.
TEST_F(OfficeWalkTest, TheArticlesStockAndSupplierWindowsTakeTheKeyboardAndGiveTheFocusBack)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    const QString code =
        read("SELECT Min(Code) FROM ElementArt WHERE Type = 'F' AND Code IN (SELECT CodeElem FROM ElementPrixAchat)")
            .toString();
    ASSERT_FALSE(code.isEmpty());
    QPointer<frmElemArt> article = openArticle(w, code);
    ASSERT_TRUE(article);
    ASSERT_TRUE(inside(QApplication::focusWidget(), article));

    key(Qt::Key_F6);
    auto* stock = shown<frmElemStock>();
    ASSERT_TRUE(stock);
    EXPECT_TRUE(stock->isEnabled());
    EXPECT_TRUE(stock->Saisie[5]->isEnabled());
    EXPECT_TRUE(stock->Bouton->isEnabled());
    QApplication::setActiveWindow(stock);
    typeIn(stock->Saisie[5], QStringLiteral("3"));
    typeIn(stock->Saisie[6], QStringLiteral("7"), Qt::Key_F2);
    EXPECT_FALSE(stock->isVisible());
    EXPECT_TRUE(article->isEnabled());
    EXPECT_TRUE(inside(QApplication::focusWidget(), article));

    key(Qt::Key_F7);
    auto* prices = shown<frmElemPA>();
    ASSERT_TRUE(prices);
    EXPECT_TRUE(prices->isEnabled());
    EXPECT_TRUE(prices->Cellule->isEnabled());
    QApplication::setActiveWindow(prices);
    settle();
    EXPECT_TRUE(inside(QApplication::focusWidget(), prices));
    key(Qt::Key_Escape);
    EXPECT_FALSE(prices->isVisible());
    EXPECT_TRUE(inside(QApplication::focusWidget(), article));

    key(Qt::Key_F2);
    EXPECT_DOUBLE_EQ(read("SELECT SeuilSecu FROM ElementStock WHERE CodeElem = '" + code + "'").toDouble(), 3);
    EXPECT_DOUBLE_EQ(read("SELECT QteNormale FROM ElementStock WHERE CodeElem = '" + code + "'").toDouble(), 7);
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('|').toStdString();

    // Opened again unchanged: Esc leaves without a question.
    article = openArticle(w, code);
    ASSERT_TRUE(article);
    key(Qt::Key_F7);
    ASSERT_TRUE(shown<frmElemPA>());
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    EXPECT_FALSE(article && article->isVisible());
    EXPECT_TRUE(answers.texts.filter(QStringLiteral("Enregistrer")).isEmpty())
        << answers.texts.join('|').toStdString();
}

// "Initialisation" > "Modes de règlement", Insert: terms of 33,33, 33,33
// and 33,34 % at 30, 60 and 90 days, typed with the keyboard, label with
// its slashes; the delay a line offers is replaced by the one typed. An
// invoice of 1 000,00 on them falls due in three thirds at those delays.
TEST_F(OfficeWalkTest, PaymentTermsTakeCommasAndSlashesAndScheduleAnInvoice)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    w.action(QStringLiteral("Init"), 8)->trigger();
    settle();
    lists::frmZUVListe* list = shownList(QStringLiteral("MODREG"));
    ASSERT_TRUE(list);
    QStringList seen;
    // The record waits for its window: the keys come from a timer.
    QTimer::singleShot(0, [&] {
        auto* form = shown<frmModReg>();
        ASSERT_TRUE(form);
        QApplication::setActiveWindow(form);
        typeIn(form->Saisie[0], QStringLiteral("T369"));
        typeIn(form->Saisie[1], QStringLiteral("3 fois 30/60/90 jours"));
        // Tab from the label goes into the grid, on the share offered.
        ctl::StdSais* cell = form->Saisie1;
        ASSERT_TRUE(cell->hasFocus());
        const auto typeCell = [&](const QString& text) {
            QTest::keyClicks(cell, text);
            QTest::keyClick(cell, Qt::Key_Tab);
            settle();
        };
        for (const char* days : {"30", "60", "90"}) {
            seen << form->grille().Curcol();
            typeCell(days == QLatin1String("90") ? QString() : QStringLiteral("33,33")); // %: the rest stays
            typeCell(QStringLiteral("N"));
            typeCell(QString()); // ME
            seen << cell->Text();
            typeCell(QString::fromLatin1(days));
            typeCell(QString()); // MP
        }
        settle();
        QTest::keyClick(form->Saisie[0], Qt::Key_Escape);
    });
    list->page()->setFocus();
    QTest::keyClick(list->page(), Qt::Key_Insert);
    settle();
    EXPECT_EQ(seen, (QStringList{"%", "1", "%", "1", "%", "1"}));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('|').toStdString();
    EXPECT_EQ(read("SELECT Libelle FROM FinancModeReg WHERE Code = 'T369'").toString(), "3 fois 30/60/90 jours");
    QStringList lines;
    dao::ReadRows(*companyDatabase(),
                  "SELECT Pour, Typep, Nj FROM FinancModeRegLig WHERE Code = 'T369' ORDER BY Lig",
                  [&](const dao::RowReader& r) {
                      lines << QStringLiteral("%1 %2 %3").arg(r.Value(0).toDouble()).arg(r.Value(1).toString())
                                   .arg(r.Value(2).toInt());
                  });
    EXPECT_EQ(lines, (QStringList{"33.33 N 30", "33.33 N 60", "33.34 N 90"}));

    auto db = companyDatabase();
    db->Execute("INSERT INTO Facture (Code, [Date], CodeClient, ModReg, Avoir, NetAPayer, TotalTTC, RG) "
                "VALUES ('ZT369', #2026-01-15#, 'HUMEAU', 'T369', False, 1000, 1000, 0)");
    auto h = db->OpenRecordset("SELECT * FROM Facture WHERE Code = 'ZT369'", dao::dbOpenDynaset);
    ASSERT_TRUE(GenereEcheances(*db, QStringLiteral("C"), *h, 0));
    QStringList due;
    dao::ReadRows(*db,
                  "SELECT DateEcheance, MontantEcheance FROM FinancEcheancier WHERE NumeroDoc = 'ZT369' ORDER BY NLigne",
                  [&](const dao::RowReader& r) {
                      due << r.Value(0).toDate().toString("dd/MM/yyyy") + " " + QString::number(r.Value(1).toDouble(), 'f', 2);
                  });
    EXPECT_EQ(due, (QStringList{"14/02/2026 333.30", "16/03/2026 333.30", "15/04/2026 333.40"}));
}

// "Utilitaires" > "Copie de dossier", another company's folder typed and
// left with Tab: the copy's work, held since the window opened, does not
// refuse its own source, and goes with the window.
TEST_F(OfficeWalkTest, TheFolderCopyTakesItsSourceUnderTheWorkItsOpeningHolds)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    const QDir from(company::companyFolderPath(currentFolderName()));
    ASSERT_TRUE(QDir().mkpath(data + "SOC02"));
    for (const QString& f : from.entryList(QDir::Files)) {
        if (!f.endsWith(QLatin1String("-shm"))) {
            ASSERT_TRUE(QFile::copy(from.filePath(f), data + "SOC02/" + f)) << f.toStdString();
        }
    }

    w.action(QStringLiteral("Util"), 12)->trigger();
    settle();
    QPointer<frmCopyData> copy = shown<frmCopyData>();
    ASSERT_TRUE(copy);
    QApplication::setActiveWindow(copy);
    typeIn(copy->Saisie, QStringLiteral("Soc02"));
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('|').toStdString();
    EXPECT_EQ(copy->Libelle->text(), QStringLiteral("Société Démonstration"));
    EXPECT_EQ(copy->Saisie->Text().toUpper(), QStringLiteral("SOC02"));
    copy->close();
    settle();

    w.action(QStringLiteral("Util"), 12)->trigger();
    settle();
    EXPECT_TRUE(shown<frmCopyData>());
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('|').toStdString();
}

// "Initialisation" > "Taux de TVA" on the demonstration data: its rates
// read as French numbers and the default code as a code; a rate added on
// code 4 saves at the first F2, with the account still being typed padded
// to nine digits. The other accounts of a code, from its button, take the
// keyboard and give the focus back.
TEST_F(OfficeWalkTest, AVatRateAddedOnTheDemonstrationSavesAtOnceWithItsAccountPadded)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    w.action(QStringLiteral("Init"), 7)->trigger();
    settle();
    QPointer<frmTVAEncais> vat = shown<frmTVAEncais>();
    ASSERT_TRUE(vat);
    QApplication::setActiveWindow(vat);
    EXPECT_EQ(vat->Saisie[0]->Text(), QStringLiteral("5,50"));
    for (QLabel* code : vat->Texte)
        EXPECT_FALSE(code->text().contains(QLatin1Char('&'))) << code->text().toStdString();

    QTest::mouseClick(vat->BtElem[1], Qt::LeftButton);
    settle();
    QPointer<frmTVAElem> others = shown<frmTVAElem>();
    ASSERT_TRUE(others);
    EXPECT_TRUE(others->isEnabled());
    QApplication::setActiveWindow(others);
    typeIn(others->Saisie[0], QStringLiteral("706"));
    EXPECT_EQ(others->Saisie[0]->Text().left(3), QStringLiteral("706"));
    ASSERT_TRUE(inside(QApplication::focusWidget(), others));
    key(Qt::Key_Escape);
    // A loaded machine may take more than a few turns of the loop to close it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !others || !others->isVisible(); }));
    EXPECT_TRUE(vat->isEnabled());
    EXPECT_TRUE(inside(QApplication::focusWidget(), vat));

    typeIn(vat->Saisie[15], QStringLiteral("2,1"));
    ctl::StdSais* deductible = vat->Saisie[17];
    deductible->setFocus();
    deductible->selectAll();
    QTest::keyClicks(deductible, QStringLiteral("44566"));
    QTest::keyClick(deductible, Qt::Key_F2);
    settle();
    EXPECT_TRUE(answers.texts.filter(QStringLiteral("inexistant")).isEmpty()) << answers.texts.join('|').toStdString();
    EXPECT_DOUBLE_EQ(read("SELECT Taux FROM Tva WHERE Code = 4").toDouble(), 2.1);
    EXPECT_EQ(read("SELECT CompteTvaDed FROM Tva WHERE Code = 4").toString(), QStringLiteral("445660000"));
}

// "Initialisation" > "Options" > "Paramétrage Paye": "Valider" and
// "Quitter" lie inside the window as it opens, and at its smallest.
TEST_F(OfficeWalkTest, ThePayrollSettingsKeepTheirButtonsInsideTheWindow)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    w.action(QStringLiteral("InitOpt"), 4)->trigger();
    settle();
    auto* settings = shown<frmPrmPaye>();
    ASSERT_TRUE(settings) << answers.texts.join('|').toStdString();
    const auto buttonsInside = [settings] {
        for (QWidget* b : settings->Bouton)
            if (b->isVisible() && !settings->rect().contains(QRect(b->mapTo(settings, QPoint(0, 0)), b->size())))
                return false;
        return true;
    };
    EXPECT_TRUE(buttonsInside());
    settings->resize(1, 1);
    settle();
    EXPECT_TRUE(buttonsInside()) << settings->width() << "x" << settings->height();
}

namespace {

// The pages of the lists' least engine written to a PDF file, as the
// careful printer would draw them.
class ListPdf {
public:
    explicit ListPdf(const QString& path) : path_(path)
    {
        printing::setOutput([this](const QList<printing::PrintedPage>& pages, const printing::Edition&) {
            printed = pages;
            const std::unique_ptr<platformprint::Printer> printer = pdfPrinter(path_);
            QPainter painter;
            if (!painter.begin(printer->device()))
                return false;
            const double scale = printer->pageRect().width() / double(printing::kPageWidth);
            for (int i = 0; i < pages.size(); ++i) {
                if (i > 0)
                    printer->device()->newPage();
                printing::drawPage(painter, pages[i], scale);
            }
            return true;
        });
    }
    ~ListPdf() { printing::setOutput(nullptr); }
    QString text() const { return pdfTextOnce(path_); }
    // The texts of the last print wider than their zone, at 96 layout units
    // an inch as the pages are drawn.
    QStringList cut() const
    {
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(3780);
        device.setDotsPerMeterY(3780);
        QStringList found;
        for (const printing::PrintedPage& page : printed)
            for (const printing::DrawnItem& i : page.items) {
                if (i.kind == printing::kItemFrame || i.kind == printing::kItemLine || i.text.isEmpty())
                    continue;
                QFont font = printing::printFont(i.font);
                font.setPointSizeF(qMax(1, i.fontSize > 0 ? i.fontSize : 10));
                const double width = QFontMetricsF(font, &device).horizontalAdvance(i.text);
                if (width > i.rect.width() + 1)
                    found << QStringLiteral("%1 (%2 > %3)").arg(i.text).arg(width, 0, 'f', 0).arg(i.rect.width());
            }
        return found;
    }
    QList<printing::PrintedPage> printed;

private:
    QString path_;
};

} // namespace

// Each list the "Fichiers" menu opens prints with its delivered layout: F3,
// the first layout of its type, to the printer. The customers' turnover and
// balance come from their rows although the view on screen shows neither:
// Grellier's are its three invoices, 5 830,00 + 6 697,04 + 5 859,90 =
// 18 386,94.
TEST_F(OfficeWalkTest, EveryFileListPrintsWithItsDeliveredLayout)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    // Its own folder: the walk runs on two screens at once.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ListPdf pdf(folder.filePath(QStringLiteral("list.pdf")));
    QStringList offered;
    modal::ScopedResponder<printing::PrintDialogRequest> dialog([&](const printing::PrintDialogRequest& r) {
        offered << r.typeParam;
        return printing::PrintDialogRequest::Choice{true, QLatin1Char('I'), 1, 1};
    });
    const struct {
        const char* menu;
        int entry;
        const char* list;
        const char* layout;
        QStringList printed;
    } cases[] = {
        {"FicCli", 0, "CLIENT", "LISTCLI", {"Bernier Alain", "5 353,12", "18 386,94", "4 923,20"}},
        {"FicArt", 0, "ELEMART", "LISTART", {"CIM35", "Ciment gris CEM II 32,5 sac de 35 kg", "7,35", "9,47"}},
        {"FicOuv", 0, "ELEMOUV", "LISTOUV", {"OMORT", "Mortier de ciment dosé à 350 kg"}},
        {"Fic", 3, "FOURNI", "LISTFOUR", {"MATBAT", "Matériaux du Bocage"}},
        {"Fic", 4, "SALARI", "LISTSAL", {"Chéneau Didier", "06 12 48 30 75", "32,50"}},
        {"InitFam", 0, "FAMART", "LISTFAMART", {"FOU.MAC.", "Maçonnerie, gros œuvre"}},
        {"Fic", 6, "FAMOUV", "LISTFAMOUV", {"GO.DEM.", "Démolition, terrassement"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        w.action(QString::fromLatin1(c.menu), c.entry)->trigger();
        settle();
        lists::frmZUVListe* list = shownList(QString::fromLatin1(c.list));
        ASSERT_TRUE(list);
        QApplication::setActiveWindow(list);
        offered.clear();
        QTest::keyClick(list->page(), Qt::Key_F3);
        settle();
        EXPECT_EQ(offered, QStringList{QString::fromLatin1(c.layout)});
        const QString text = pdf.text();
        for (const QString& expected : c.printed)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in:\n" << text.toStdString();
        // Nothing the list shows is cut on its page.
        EXPECT_TRUE(pdf.cut().isEmpty()) << pdf.cut().join('|').toStdString();
        QTest::keyClick(list->page(), Qt::Key_Escape);
        settle();
    }
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join('|').toStdString();
}

// A new article whose proposed code is emptied: a click on the label field
// takes the user there, and what is typed goes into the label, not into
// "Référence".
TEST_F(OfficeWalkTest, ANewArticleWithItsCodeEmptiedLetsTheUserMoveOn)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    w.action(QStringLiteral("FicArt"), 0)->trigger();
    settle();
    lists::frmZUVListe* list = shownList(QStringLiteral("ELEMART"));
    ASSERT_TRUE(list);
    press(list, 1);
    settle();
    auto* form = shown<frmElemArt>();
    ASSERT_TRUE(form);
    QApplication::setActiveWindow(form);
    settle();
    ctl::StdSais* code = form->Saisie[0];
    code->setFocus();
    settle();
    code->selectAll();
    QTest::keyClick(code, Qt::Key_Delete);
    ASSERT_EQ(code->Text(), QString());
    QTest::mouseClick(form->Libelle->viewport(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(form->Libelle->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Sable"));
    settle();
    EXPECT_EQ(code->Text(), QString());
    EXPECT_EQ(form->Libelle->toPlainText(), QStringLiteral("Sable"));
}

// Windows whose title runs long open wide enough to show it whole beside
// the title bar's icon and buttons: the reorganisation names the company,
// the estimate states are few and narrow fields.
TEST_F(OfficeWalkTest, LongTitlesAreShownWhole)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    const struct {
        const char* menu;
        int entry;
        const char* window;
    } cases[] = {{"Util", 7, "frmUtiReorg"}, {"Init", 11, "frmEtatsDevis"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        {
            // "Confirmez-vous la réorganisation ?": Oui.
            FirstButtonAnswers yes;
            w.action(QString::fromLatin1(c.menu), c.entry)->trigger();
            settle();
        }
        QWidget* shownWindow = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits(c.window) && top->isVisible())
                shownWindow = top;
        ASSERT_TRUE(shownWindow);
        EXPECT_GE(shownWindow->width(), forms::titleBarWidth(shownWindow, shownWindow->windowTitle()))
            << shownWindow->windowTitle().toStdString();
        shownWindow->close();
        settle();
    }
}

// "Préférences": each choice shows its longest value whole, from its start.
TEST_F(OfficeWalkTest, PreferenceChoicesShowTheirLongestValueWhole)
{
    frmMenu& w = start();
    EscapeAnswers answers;
    w.action(QStringLiteral("Init"), 13)->trigger();
    settle();
    QWidget* preferences = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmPreferences") && top->isVisible())
            preferences = top;
    ASSERT_TRUE(preferences);
    int choices = 0;
    for (ctl::StdSais* field : preferences->findChildren<ctl::StdSais*>()) {
        const QStringList values = field->entryFormat().choices;
        if (values.isEmpty() || !field->isVisible())
            continue;
        ++choices;
        const QString before = field->Text();
        for (QString value : values) {
            const int amp = value.indexOf(QLatin1Char('&'));
            if (amp < 0 || amp + 1 >= value.size())
                continue;
            field->SetText(value.at(amp + 1));
            const QString shown = field->text();
            const QMargins m = field->textMargins();
            EXPECT_LE(field->fontMetrics().horizontalAdvance(shown) + m.left() + m.right() + 8, field->width())
                << shown.toStdString();
            EXPECT_EQ(field->cursorPosition(), 0) << shown.toStdString();
        }
        field->SetText(before);
    }
    EXPECT_GT(choices, 5);
    preferences->close();
    settle();
}
