/*
 * Gives the archive tests a complete printing setup: a temporary data directory holding one
 * company, a layout database with one invoice layout, and global engine services pointed at test
 * doubles. A test prints by launching an edition: the engine runs the scripted language, which
 * prints blocks while moving through a list of articles, and the output driver records what it is
 * asked to draw. The helpers that archive and restore answer the modal requests in place of a
 * user. Since the services, archive printer and paths are global, setup and teardown have to
 * mirror each other.
 */
#pragma once

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/lifecycle/BasesSociete.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "printing/archives/ArchiveEdition.h"
#include "printing/archives/ArchiveLibrary.h"
#include "printing/archives/ArchiveOutline.h"
#include "printing/archives/ArchiveRequests.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"
#include "printing/layouts/LayoutBlock.h"
#include "printing/layouts/LayoutStore.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace archivetest {

using namespace printing;
using namespace printing::archives;

// The invoice's articles: each field answers with the current row.
class ArticleList : public ScriptList {
public:
    // Rows count from 1; 0 means that no row is current, which is also where a null bookmark
    // leads, since its toInt() gives 0.
    int row = 0;
    bool positioned() const override { return row > 0; }
    QVariant bookmark() const override { return row; }
    void setBookmark(const QVariant& b) override { row = b.toInt(); }
    QVariant field(const QString& name) const override
    {
        // Row 1 reads "Article 001 é". The accent puts a non-ASCII character into the values an
        // edition carries.
        if (name == QLatin1String("Article"))
            return QStringLiteral("Article %1 é").arg(row, 3, 10, QLatin1Char('0'));
        if (name == QLatin1String("Logo"))
            return QStringLiteral("LogoSte.Bmp");
        // Any other name is taken for the amount: row 3 gives "30,50".
        return QStringLiteral("%1,50").arg(row * 10);
    }
};

// Stands in for the language that runs an edition's script. The script name is ignored and run()
// succeeds even when no script is set, which is how a test gets an edition that prints nothing.
class ScriptedLanguage : public EditionLanguage {
public:
    std::function<void(PrintEngine&)> script;
    ArticleList articles;
    bool run(PrintEngine& engine, const QString&) override
    {
        if (script)
            script(engine);
        return true;
    }
    // The pointer belongs to this object, so it is valid only as long as the language is. A name
    // other than "Articles" gets null.
    ScriptList* list(const QString& name) override
    {
        return name == QLatin1String("Articles") ? &articles : nullptr;
    }
    QList<ScriptList*> openLists() override { return {&articles}; }
};

// What a drawing output was asked to draw, page by page.
struct Drawn {
    int block = 0;
    QPoint origin;
    QStringList values;
    bool operator==(const Drawn&) const = default;
};

// Blocks and filled spaces go to the last page opened, so startPage() must come before them:
// last() may not be called on an empty list. Both lists grow together, which keeps pages[i] and
// fills[i] about the same page.
class RecordingOutput : public OutputDriver {
public:
    QList<QList<Drawn>> pages;
    QList<QList<int>> fills;    // heights of the spaces filled, by page
    int documents = 0;
    bool startDocument(PrintEngine&) override
    {
        ++documents;
        return true;
    }
    bool startPage(PrintEngine&) override
    {
        pages << QList<Drawn>();
        fills << QList<int>();
        return true;
    }
    void drawBlock(PrintEngine&, int block, QPoint origin, const QStringList& values) override
    {
        pages.last() << Drawn{block, origin, values};
    }
    void fillEmpty(PrintEngine&, const EmptySpace& space) override { fills.last() << space.height; }
    void clear()
    {
        pages.clear();
        fills.clear();
        documents = 0;
    }
    bool endPage(PrintEngine&) override { return true; }
    void endDocument(PrintEngine&) override {}
};

inline LayoutBlock block(const QString& name, int height, bool atBottom = false)
{
    LayoutBlock b;
    b.name = name;
    b.height = height;
    b.atBottom = atBottom;
    return b;
}

// Frames and fields leave the text empty; the font is set whatever the kind.
inline LayoutItem item(int kind, QRect rect, const QString& text = {})
{
    LayoutItem i;
    i.kind = kind;
    i.rect = rect;
    i.text = text;
    i.fontName = QStringLiteral("DejaVu Sans");
    i.fontSize = 10;
    return i;
}

// The item's name is the list, spelled as ScriptedLanguage::list() expects it, and the expression
// is the field that ArticleList::field() answers for the current row.
inline LayoutItem field(QRect rect, const QString& name)
{
    LayoutItem i = item(kItemObjectField, rect);
    i.name = QStringLiteral("Articles");
    i.expression = name;
    return i;
}

// An invoice: a heading, one line per article with its amount, the total at
// the foot of the last page.
inline Layout invoiceLayout()
{
    Layout l;
    l.type = QStringLiteral("FACTURE");
    l.number = 1;
    l.name = QStringLiteral("Facture simple");
    l.blocks << block(QStringLiteral("Entete"), 80) << block(QStringLiteral("Ligne"), 24)
             << block(QStringLiteral("Total"), 40, true);
    l.items << item(kItemFrame, QRect(QPoint(10, 10), QPoint(700, 70)));
    l.items << item(kItemText, QRect(QPoint(30, 25), QPoint(500, 55)), QStringLiteral("FACTURE"));
    l.items << field(QRect(QPoint(30, 82), QPoint(400, 100)), QStringLiteral("Article"));
    l.items << field(QRect(QPoint(500, 82), QPoint(690, 100)), QStringLiteral("Montant"));
    l.items << item(kItemText, QRect(QPoint(400, 110), QPoint(690, 130)), QStringLiteral("Total à payer"));
    return l;
}

class ArchiveTest : public ::testing::Test {
protected:
    // The order matters: the data directory must be set before the company folder is worked out
    // from it, and the layout database must be written before it is opened and filled.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        company::useDataDirectory(dir.path() + QLatin1Char('/'));
        setCurrentFolderName(QStringLiteral("SOC01"));
        folder = company::companyFolderPath(QStringLiteral("SOC01"));
        ASSERT_TRUE(QDir().mkpath(folder));
        setCompanySettingsPath(folder + QStringLiteral("Ste.ini"));
        const QString path = folder + QStringLiteral("PrmEdt.mdb");
        schema::writeDatabase(schema::layoutDatabase(), path);
        layouts = OuvreBase({path});
        setBaseEditions(layouts);
        ASSERT_EQ(EnregistreParamEdition(layouts.get(), invoiceLayout(), QRect(0, 0, 750, 1060)), 1);

        // The services keep raw pointers to members of this fixture, so TearDown() has to drop
        // them before the fixture is destroyed.
        EngineServices& s = engineServices();
        s.language = &language;
        s.loadEditionType = [](const QString&) { return std::optional<EditionType>(EditionType()); };
        s.drivers.insert(QLatin1Char(kOutputPrinter), &printer);
        installArchives();
        // A fixed current printer lets a test compare the name, driver and port stored with an
        // archive.
        archivePrinter().current = [] { return PrinterEntry{QStringLiteral("Bureau"), QStringLiteral("pdf"), QStringLiteral("LPT1:")}; };
        archivePrinter().choose = [this](const PrinterEntry& p) { chosenPrinter = p; };

        edition.TypeEdition = QStringLiteral("FACTURE");
        edition.NumParam = 1;
        edition.Titre = QStringLiteral("Facture 42");
        invoice(10);
    }
    // Runs even when an assertion stops SetUp(). The spool is released while the services are
    // still in place, then the globals are reset so that the next test finds no pointer to this
    // fixture, and the layout database is unregistered before it is closed.
    void TearDown() override
    {
        printEngine().releaseSpool();
        engineServices() = EngineServices();
        archivePrinter() = ArchivePrinter();
        setBaseEditions(nullptr);
        FermeBase(layouts);
        setCompanySettingsPath(QString());
        setCurrentFolderName(QString());
        company::useDataDirectory(QString());
    }

    // The script of an invoice of `lines` articles.
    void invoice(int lines)
    {
        // The script runs later, when an edition is launched, so `lines` is captured by value.
        language.script = [this, lines](PrintEngine& e) {
            e.ImprimeBlocs(QStringLiteral("Entete"), 1);
            // The loop counter is the list's own current row, so each line prints its own article.
            // With 10 lines, the row stands at 11 when the total prints.
            for (language.articles.row = 1; language.articles.row <= lines; ++language.articles.row)
                e.ImprimeBlocs(QStringLiteral("Ligne"));
            e.ImprimeBlocs(QStringLiteral("Total"));
        };
    }

    // Archives through the engine's archive output, naming it `names` one
    // after the other (none left: cancelled).
    void archive(QStringList names = {QStringLiteral("Facture Dupont")})
    {
        // The responder answers only while it is in scope, which covers the launch below; that is
        // why `names` can be captured by reference. Every proposal is recorded, including those
        // that end in a cancellation.
        modal::ScopedResponder<ArchiveNameRequest> answer([&names, this](const ArchiveNameRequest& r) {
            proposed << r.proposed;
            if (names.isEmpty())
                return ArchiveNameRequest::Answer{false, {}};
            return ArchiveNameRequest::Answer{true, names.takeFirst()};
        });
        // Works on a copy, so `edition` keeps its own output for later launches.
        DescriptionEdition e = edition;
        e.Sortie = QLatin1Char(kOutputArchive);
        LanceEdition(e);
    }

    // Restores the archive listed first with the output, copies and first page.
    void restore(QChar output, int copies = 1, int firstPage = 1)
    {
        modal::ScopedResponder<RestoreRequest> window([=](const RestoreRequest& r) {
            RestoreRequest::Answer a;
            a.validated = true;
            a.library = r.library;
            a.libraryPath = r.libraryPath;
            const QList<ArchiveEntry> all = listArchives(*r.library);
            // On an empty library value(0) gives a default entry instead of failing.
            a.edition = all.value(0).numero;
            auto editions = openEditions(*r.library);
            // The layout copy is found through the edition's own record, and is left at its
            // default if the number is not there.
            if (seekNumero(*editions, a.edition))
                a.layoutCopy = editions->Fields(QStringLiteral("NumeroParam")).Value().toInt();
            a.output = output;
            a.copies = copies;
            a.firstPage = firstPage;
            return a;
        });
        OuvreEditionArchivee();
    }

    QString defaultLibrary() const { return folder + kDefaultLibrary; }
    std::unique_ptr<dao::Database> openLibrary(const QString& path = {}) const
    {
        return dao::OpenDatabase(path.isEmpty() ? defaultLibrary() : path);
    }
    static int rows(dao::Database& db, const QString& table)
    {
        // A table-type recordset knows its full count on opening, without moving to the last
        // record.
        return int(db.OpenRecordset(table, dao::dbOpenTable)->RecordCount());
    }

    // Declared first so that it is destroyed last, after the database handle below has been let
    // go.
    QTemporaryDir dir;
    QString folder;
    std::shared_ptr<dao::Database> layouts;
    ScriptedLanguage language;
    RecordingOutput printer;
    DescriptionEdition edition;
    // Accumulates over successive calls to archive(); a test that counts per case clears it.
    QStringList proposed;
    PrinterEntry chosenPrinter;
};

} // namespace archivetest
