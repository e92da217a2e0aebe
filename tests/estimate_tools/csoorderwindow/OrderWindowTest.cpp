/*
 * Drives the window that turns estimates into purchase orders and sends them to the distributor,
 * here a loopback server that keeps each request it receives. The fixture stores estimates and an
 * account and installs the link functions through which the window sends an order, refreshes the
 * news and shows the reply. Tests then press F2 with an output letter and compare the decoded
 * requests, the messages and the work table with what the estimates should give. The link, the
 * host and the settings path are shared by the whole process, so TearDown puts them back. Screen
 * and fax outputs are followed through the print engine instead.
 */
#include "estimate_tools/csoorderwindow/frmBonComCSO.h"

#include "distributor/LoopbackServer.h"
#include "estimate_tools/consumption/ForecastFixture.h"

#include "company/services/CompanyServices.h"
#include "core/forms/FormTable.h"
#include "core/settings/Parametres.h"
#include "distributor/CsoOrder.h"
#include "distributor/CsoCompany.h"
#include "distributor/replywindow/ResCdeCSO.h"
#include "estimate_tools/consumption/ForecastTable.h"
#include "estimate_tools/csoorders/EstimateOrders.h"
#include "lists/views/SavedViews.h"
#include "lists/window/frmZUVListe.h"
#include "parties/letterwindow/frmLettreType.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/RowReader.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/SpoolReader.h"
#include "support/MessageRecorder.h"
#include "support/StandardLayoutPrinting.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

// Stays in the global namespace with QString, where GoogleTest's lookup finds it. Being inline, it
// can be defined in several test sources of one program.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The work table of this workstation. One test passes it to the sending function, another reads it
// after a transmission to see what was prepared.
const QString kTable = QStringLiteral("TempPrev01");

// D1: a section of 10 holding a work of 3 with a supply of 0.1 and labour,
// a variant work, then a subcontracted section; D2: cement alone.
class OrderWindowTest : public ForecastTest {
protected:
    OrderWindowTest() : ForecastTest({"LettreType"}) {}

    void SetUp() override
    {
        ForecastTest::SetUp();
        // Settings go to a file in the test's own folder and requests to the loopback server, so a
        // run touches neither a real installation nor the real site.
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        distributor::setInstallationHost(server.host());
        lists::CreeTablesVues(base.get());
        printing = std::make_unique<StandardLayoutPrinting>(QDir(dir.path()), QStringLiteral("DEVCONSO"));
        // The quantities to expect are 10 × 3 × 0.1 = 3 for CIMENT, 2 × 1.5 × 3 × 10 = 90 for MO
        // and 4 × 1 = 4 for CABLE. BRIQUE lies in a variant work and must leave no trace.
        estimate(QStringLiteral("D1"),
                 {section(10, "Gros oeuvre"), work(3, "Mur"), article("CIMENT", 0.1, 10, 1),
                  article("MO", 2, 30, 1, QLatin1Char('M'), 1.5), variant(work(2, "Option")), article("BRIQUE", 5, 2, 1),
                  supplied(section(1, "Electricité"), "SOUSTR"), article("CABLE", 4, 1)});
        // A free line without an article code has nothing to order.
        estimate(QStringLiteral("D2"), {article("CIMENT", 7, 10), article("", 2, 5, 0, QLatin1Char(' '))});
        account(QStringLiteral("123456"), QStringLiteral("secret"));
        // The link the start installs, on the loopback server.
        csoorders::CsoLink& link = csoorders::csoLink();
        // Bridges the two modules: each supply line becomes an order line with the same article
        // and quantity, in the same order, and only the code of the transmission's result is
        // handed back.
        link.send = [](const QString& account, const QString& password, const QString& orderCode,
                       const QList<csoorders::SupplyLine>& lines, int decimals, const QString& replyFile) {
            QList<distributor::OrderLine> order;
            for (const csoorders::SupplyLine& l : lines)
                order.append({l.article, l.quantity});
            return distributor::TransmetCommandeCso(account, password, orderCode, order, decimals, replyFile).code;
        };
        link.refreshNews = [](const QString& folder) { distributor::TelechargeInfosCso(folder); };
        link.showReply = [](QWidget* parent, const QString& page) { ResCdeCSO::ActiveForm(parent, page); };
    }
    void TearDown() override
    {
        // Closing one window can destroy others, so they are held by QPointer and checked again
        // before each use. The reply window opened by a successful order is collected here too.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmBonComCSO*>(w) || qobject_cast<ResCdeCSO*>(w) || qobject_cast<frmLettreType*>(w)
                || qobject_cast<lists::frmZUVListe*>(w))
                windows << w;
        for (const QPointer<QWidget>& w : windows)
            if (w)
                w->close();
        QCoreApplication::processEvents();
        // Leftover windows go before the services, the printing set-up and the link are reset,
        // since they could still call on them.
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        forms::resetFormTable();
        resetCompanyServices();
        printing.reset();
        // csoLink() returns a reference to a shared object, so assigning an empty one removes the
        // functions installed by SetUp and keeps them out of later tests.
        csoorders::csoLink() = csoorders::CsoLink();
        distributor::setInstallationHost(QString());
        setSharedSettingsPath(QString());
        ForecastTest::TearDown();
    }

    void account(const QString& numero, const QString& motPasse)
    {
        // The table is emptied first, so the company has exactly one row and a second call
        // replaces the account instead of adding to it.
        base->Execute(QStringLiteral("DELETE * FROM DefSte"));
        add(QStringLiteral("DefSte"), {{"CategorieCSO", "N"}, {"NumCptCSO", numero}, {"MotPasseCSO", motPasse}});
    }
    frmBonComCSO* open()
    {
        window = frmBonComCSO::Previsions(nullptr);
        if (window) {
            // Set before anything is sent, so that the news fetched after an order lands in the
            // test's own folder.
            window->setNewsFolder(dir.filePath(QStringLiteral("news")));
            window->activateWindow();
            QApplication::setActiveWindow(window);
            QCoreApplication::processEvents();
        }
        return window;
    }
    void type(ctl::StdSais* field, const QString& text)
    {
        // As long as TxtTous is visible, Code is reached by clicking that label. Leaving the field
        // with Tab is what makes the window look the estimate up.
        if (field == window->Code && window->TxtTous->isVisible())
            QTest::mouseClick(window->TxtTous, Qt::LeftButton);
        field->setFocus();
        QCoreApplication::processEvents();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    void validate(const QString& sortie)
    {
        // The letter chooses the output: "C" sends by internet, "E" goes to the screen and "T" to
        // the fax. F2 then starts it, and the calling test finds the outcome in the requests, the
        // messages or the spool.
        window->Sortie->SetText(sortie);
        QTest::keyClick(window, Qt::Key_F2);
        QCoreApplication::processEvents();
    }
    // The orders the server received: their data, decoded.
    QStringList orders() const
    {
        QStringList data;
        for (const QString& request : server.requests)
            if (request.contains(QStringLiteral("Order=ZuvKyb"))) {
                // A request line reads "GET /path?query HTTP/1.1". The second word is the address,
                // and what follows its first question mark is the query, from which the "file"
                // value is taken with its percent codes decoded.
                const QUrlQuery q(request.section(QLatin1Char(' '), 1, 1).section(QLatin1Char('?'), 1));
                data << q.queryItemValue(QStringLiteral("file"), QUrl::FullyDecoded);
            }
        return data;
    }
    // Counts the requests for news, which the server keeps in the same list as the orders.
    int newsRequests() const
    {
        return int(std::count_if(server.requests.begin(), server.requests.end(),
                                 [](const QString& r) { return r.contains(QStringLiteral("InfoCSO")); }));
    }

    // DISTRIBUTOR_FIXTURES has to expand to a string literal, because QStringLiteral accepts
    // nothing else.
    LoopbackServer server{QStringLiteral(DISTRIBUTOR_FIXTURES)};
    std::unique_ptr<StandardLayoutPrinting> printing;
    // Turns null when the window is destroyed, which lets tests ask whether it is still there
    // after closing it.
    QPointer<frmBonComCSO> window;
};

// A plain TEST is enough, since the message depends only on the count. The text here is still raw,
// with its "i#" prefix and "@"; the window tests below see it without the prefix and with a line
// break in place of "@".
TEST(OrderWindowSentMessageTest, CountAndSpacingFollowThePlural)
{
    EXPECT_EQ(csoorders::ordersSentMessage(1),
              QStringLiteral("i#1 commande transmise avec succès.@") + QString(16, QLatin1Char(' '))
                  + QStringLiteral("Traitement terminé."));
    // The plural takes one more space before the second sentence, 17 instead of 16.
    EXPECT_EQ(csoorders::ordersSentMessage(2),
              QStringLiteral("i#2 commandes transmises avec succès.@") + QString(17, QLatin1Char(' '))
                  + QStringLiteral("Traitement terminé."));
}

TEST_F(OrderWindowTest, OnlyTheSupplyOutsideSubcontractingAndVariantsIsOrdered)
{
    MessageRecorder messages;
    ASSERT_TRUE(open());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Bon de commande CSO"));
    // Choosing a single estimate also puts the confirmation question below in the singular; the
    // test on all estimates expects "des commandes".
    type(window->Code, QStringLiteral("D1"));
    EXPECT_EQ(window->Libelle->text(), QStringLiteral("02/03/26 - Client D1"));
    validate(QStringLiteral("C"));
    // 10 × 3 × 0.1 is a hair over 3 in floating point: still 3 ordered.
    EXPECT_EQ(orders(), QStringList{QStringLiteral("123456;D1;0;CIMENT;3")});
    EXPECT_EQ(messages.texts.first(), QStringLiteral("Confirmez-vous la transmission\nde la commande au site CSO ?"));
    EXPECT_EQ(messages.texts.last(), QStringLiteral("1 commande transmise avec succès.\n") + QString(16, QLatin1Char(' '))
                                         + QStringLiteral("Traitement terminé."));
    // The news is fetched once after the successful order.
    EXPECT_EQ(newsRequests(), 1);
    // The labour stays in the work table, quantity × time through the work
    // and the section; the variant work left nothing; the subcontracted
    // cable is flagged.
    QStringList rows;
    // Four decimals hide the tiny excess left by 10 × 3 × 0.1, and the flag is reduced to 0 or 1,
    // so the rows compare as plain text.
    dao::ReadRows(*base, QStringLiteral("SELECT Code, Qtt, FlagSSTrait FROM ") + kTable + QStringLiteral(" ORDER BY Code"),
                  [&](const dao::RowReader& r) {
                      rows << QStringLiteral("%1 %2 %3").arg(r.Text(0)).arg(r.Double(1), 0, 'f', 4).arg(r.Int(2) != 0);
                  });
    EXPECT_EQ(rows, QStringList({QStringLiteral("CABLE 4.0000 1"), QStringLiteral("CIMENT 3.0000 0"),
                                 QStringLiteral("MO 90.0000 0")}));
    // The distributor's answer is shown.
    bool replyShown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        replyShown = replyShown || (qobject_cast<ResCdeCSO*>(w) && w->isVisible());
    EXPECT_TRUE(replyShown);
}

TEST_F(OrderWindowTest, AllEstimatesGoAsOneOrderEachUnderTheirCodes)
{
    MessageRecorder messages;
    ASSERT_TRUE(open());
    // An empty code stands for all the estimates.
    EXPECT_TRUE(window->Code->Text().isEmpty());
    validate(QStringLiteral("C"));
    // The free line of D2 has no article code and does not appear, so D2 sends its cement alone.
    EXPECT_EQ(orders(), QStringList({QStringLiteral("123456;D1;0;CIMENT;3"), QStringLiteral("123456;D2;0;CIMENT;7")}));
    // Guards first() and last() below, which must not be called on an empty list.
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.texts.first(), QStringLiteral("Confirmez-vous la transmission\ndes commandes au site CSO ?"));
    EXPECT_EQ(messages.texts.last(), QStringLiteral("2 commandes transmises avec succès.\n")
                                         + QString(17, QLatin1Char(' ')) + QStringLiteral("Traitement terminé."));
    EXPECT_EQ(messages.titles.last(), QStringLiteral("Traitement terminé"));
    // Once the last order is through, the window no longer counts as sending and the progress bar
    // is hidden again, which is what lets it be closed.
    EXPECT_FALSE(window->sending());
    EXPECT_FALSE(window->ProgressBarre->isVisible());
}

TEST_F(OrderWindowTest, EightyArticlesGoEightyOneAreRefused)
{
    // One estimate sits exactly on the limit and the other just over it.
    for (int count : {80, 81}) {
        std::vector<LigneDocument> lines;
        // The number is padded to three digits, ART000 to ART080, and each code is distinct.
        // Repeated articles would be grouped into one line and the count would fall below the
        // limit.
        for (int n = 0; n < count; ++n)
            lines.push_back(article(qPrintable(QStringLiteral("ART%1").arg(n, 3, 10, QLatin1Char('0'))), 1, 1));
        estimate(QStringLiteral("E%1").arg(count), lines);
    }
    MessageRecorder messages;
    // Called directly, without the window. The result is the number of orders sent: E80 goes and
    // E81 is refused, so 1.
    const int sent = csoorders::sendEstimateOrders(*base, kTable, {QStringLiteral("E80"), QStringLiteral("E81")},
                                                     QLatin1Char('C'), QStringLiteral("Bon de commande CSO"),
                                                     dir.filePath(QStringLiteral("ZUVCSO.html")),
                                                     {{}, {}, dir.filePath(QStringLiteral("news"))});
    EXPECT_EQ(sent, 1);
    const QStringList sentOrders = orders();
    ASSERT_EQ(sentOrders.size(), 1);
    EXPECT_TRUE(sentOrders[0].startsWith(QStringLiteral("123456;E80;0;ART000;1;"))) << sentOrders[0].toStdString();
    // Each article's record repeats the estimate code, so counting ";E80;" counts the lines sent.
    EXPECT_EQ(sentOrders[0].count(QStringLiteral(";E80;")), 80);
    const QString refused = QStringLiteral("Une commande transmise au site CSO par internet\nne peut contenir plus de 80 "
                                           "lignes d'articles.\n\nPour transmettre la commande [E81], vous\ndevez "
                                           "d'abord la décomposer en commandes de\n80 lignes d'articles différents "
                                           "maximum.");
    EXPECT_TRUE(messages.texts.contains(refused)) << qPrintable(messages.texts.join('|'));
}

TEST_F(OrderWindowTest, WithoutAccountNothingIsSent)
{
    // "row" tells whether DefSte holds a company at all. An empty number or password in an
    // existing row gives one ending of the message, and an empty table gives the other.
    const struct {
        bool row;
        const char* numero;
        const char* motPasse;
        const char* word;
    } cases[] = {{true, "", "secret", "sociétée."}, {true, "123456", "", "sociétée."}, {false, "", "", "société."}};
    for (const auto& c : cases) {
        base->Execute(QStringLiteral("DELETE * FROM DefSte"));
        if (c.row)
            account(QString::fromLatin1(c.numero), QString::fromLatin1(c.motPasse));
        // A new recorder for each case, so that the count of 1 below holds per case. It also shows
        // that the missing account is reported without the confirmation question being asked.
        MessageRecorder messages;
        ASSERT_TRUE(open());
        type(window->Code, QStringLiteral("D2"));
        validate(QStringLiteral("C"));
        ASSERT_EQ(messages.texts.size(), 1) << c.numero;
        // The accented word needs fromUtf8, whereas the account values are plain ASCII and can go
        // through fromLatin1.
        EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("L'envoi d'une commande au site CSO par internet\n"
                                                                "nécéssite certaine informations sur votre ")
                                                 + QString::fromUtf8(c.word) + QLatin1Char('\n')))
            << messages.texts[0].toStdString();
        EXPECT_EQ(messages.titles[0], QStringLiteral("Bon de commande CSO"));
        // The window is closed on every pass, so the next case opens one that sees the new
        // contents of DefSte.
        window->close();
        QCoreApplication::processEvents();
    }
    // Checked once after the loop: none of the three cases may have reached the server, not even
    // for the news.
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(OrderWindowTest, AFailedOrderIsNotCountedAsSent)
{
    // The server now answers every request with 404, so both orders are received but neither
    // succeeds.
    server.status = 404;
    MessageRecorder messages; // "Continuer" after the first failure
    ASSERT_TRUE(open());
    validate(QStringLiteral("C"));
    // Both orders were attempted: the failure of the first does not stop the second once
    // "Continuer" has been answered.
    EXPECT_EQ(orders().size(), 2);
    // A single failure message for two failed orders: after "Continuer" the second one fails
    // without a further question.
    EXPECT_EQ(messages.texts.filter(QStringLiteral("La commande n'a pu être transmise au site CSO.")).size(), 1);
    EXPECT_TRUE(messages.texts.filter(QStringLiteral("transmise avec succès")).isEmpty());
    EXPECT_TRUE(messages.texts.filter(QStringLiteral("transmises avec succès")).isEmpty());
    // With no order accepted, the news is not fetched either.
    EXPECT_EQ(newsRequests(), 0);
}

TEST_F(OrderWindowTest, TheWindowStaysOpenWhileSending)
{
    QStringList texts;
    // Starts as false and is set only by the timer's function, so finding it true proves both that
    // closing was attempted and that the window withstood it.
    bool stillOpen = false;
    // A responder of its own replaces the recorder, because this test has to act at the moment a
    // question is asked. It answers 1 to each message, which confirms the sending.
    modal::ScopedResponder<messages::MessageRequest> answer([&](const messages::MessageRequest& r) {
        texts << r.text();
        // The close comes while the order travels, not over this question.
        if (r.text().startsWith(QStringLiteral("Confirmez-vous")))
            QTimer::singleShot(0, [&] {
                // The zero timer runs at the next turn of the event loop, which comes while the
                // order is being sent. The window then refuses to close and shows the message
                // checked below, which passes through this same responder.
                window->close();
                stillOpen = window && window->isVisible();
            });
        return 1;
    });
    ASSERT_TRUE(open());
    type(window->Code, QStringLiteral("D2"));
    validate(QStringLiteral("C"));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(texts.contains(QStringLiteral("Envoi de commande en cours.\nInterruption impossible.")))
        << qPrintable(texts.join('|'));
    EXPECT_EQ(orders().size(), 1);
    // The same call that was refused during the sending now succeeds. The pointer is tested before
    // isVisible(), since closing may have destroyed the window.
    window->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window && window->isVisible());
}

// The screen's side of the engine: keeps the spool it is given.
class RecordingPreview : public printing::PrintCallback {
public:
    QVariant FROMZUVIMPR(int msg, const QVariantList&) override
    {
        calls << msg;
        // An empty answer is enough: this object only has to note that the engine called it.
        return QVariant();
    }
    QList<int> calls;
};

TEST_F(OrderWindowTest, TheScreenGetsTheGroupedLinesAndTotals)
{
    // The two cement lines stand apart, with sand between them, so the grouping cannot rest on
    // their being neighbours.
    estimate(QStringLiteral("D3"), {article("CIMENT", 2, 10), article("SABLE", 1, 4), article("CIMENT", 3, 10)});
    RecordingPreview preview;
    // The engine is given the address of a local object, which is why it is set back to null
    // before the test ends.
    printing::engineServices().preview = &preview;
    MessageRecorder messages;
    ASSERT_TRUE(open());
    type(window->Code, QStringLiteral("D3"));
    validate(QStringLiteral("E"));
    EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join('|'));
    // The end of the copy must have been announced before the spool is read, or the values could
    // be incomplete.
    EXPECT_TRUE(preview.calls.contains(printing::kCallCopyEnd));
    const QString spool = printing::printEngine().spoolPath();
    ASSERT_FALSE(spool.isEmpty());
    printing::SpoolReader reader;
    ASSERT_TRUE(reader.open(spool));
    QStringList values;
    // Walks the chain of pages from position 1, each header giving the position of the next. The
    // loop ends when no header is found or when "next" does not move forward, so a chain that
    // stops or points back cannot run for ever.
    for (qint64 position = 1; const auto header = reader.header(position);) {
        for (const printing::SpoolRecord& r : reader.records(position))
            values << r.values;
        if (header->next <= position)
            break;
        position = header->next;
    }
    // The reader lets go of the spool before the engine is told to release it.
    reader.close();
    printing::printEngine().releaseSpool();
    printing::engineServices().preview = nullptr;
    const QString text = values.join(QLatin1Char('|'));
    // Cement grouped: 5 at 10, 50; sand 4; the estimate's total 54.
    for (const char* shown : {"Article CIMENT", "5,00", "50,00", "Article SABLE", "4,00", "54,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    // The two cement lines must come out as one; the amounts alone would not show that the article
    // is printed only once.
    EXPECT_EQ(text.count(QStringLiteral("Article CIMENT")), 1) << text.toStdString();
}

// With the fax service installed the output list offers "&Télécopie", and
// the order form goes to the fax output; without it the entry is absent.
TEST_F(OrderWindowTest, TheFaxOutputIsOfferedWhenInstalledAndPrintsThroughIt)
{
    class FaxDriver : public printing::OutputDriver {
    public:
        // The comma operator counts the document and then returns true.
        bool startDocument(printing::PrintEngine&) override { return ++documents, true; }
        bool startPage(printing::PrintEngine&) override { return true; }
        // Keeps the text of each block and ignores its position, because the test only looks for
        // words.
        void drawBlock(printing::PrintEngine&, int, QPoint, const QStringList& values) override { drawn << values; }
        bool endPage(printing::PrintEngine&) override { return true; }
        void endDocument(printing::PrintEngine&) override {}
        int documents = 0;
        QStringList drawn;
    };
    estimate(QStringLiteral("D3"), {article("CIMENT", 2, 10)});
    MessageRecorder messages;
    ASSERT_TRUE(open());
    EXPECT_FALSE(window->Sortie->Format().contains(QStringLiteral("Télécopie")));
    window->close();
    // Only clears the pointer. If the closed window still exists, TearDown finds it among the
    // top-level widgets.
    window = nullptr;

    FaxDriver fax;
    // Registering a driver under the fax letter is what makes the service count as installed. It
    // is done before the window is opened again, so that the new window offers the entry.
    printing::engineServices().drivers.insert(QLatin1Char(printing::kOutputFax), &fax);
    ASSERT_TRUE(open());
    EXPECT_TRUE(window->Sortie->Format().contains(QStringLiteral("Archi&ves;&Télécopie;&Commande internet;")))
        << window->Sortie->Format().toStdString();
    type(window->Code, QStringLiteral("D3"));
    validate(QStringLiteral("T"));
    // The driver is a local object, so it is taken out of the shared table as soon as the printing
    // is over and before the checks.
    printing::engineServices().drivers.remove(QLatin1Char(printing::kOutputFax));
    EXPECT_EQ(fax.documents, 1) << qPrintable(messages.texts.join('|'));
    EXPECT_TRUE(fax.drawn.join(QLatin1Char('|')).contains(QStringLiteral("Article CIMENT")))
        << fax.drawn.join(QLatin1Char('|')).toStdString();
    // The spool of this edition is given back, as nothing here reads it.
    printing::printEngine().releaseSpool();
}

} // namespace
