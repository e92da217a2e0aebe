/*
 * Gives the preview tests a small world of their own: a scripted language, a list of invented
 * customers, a recording form and a layout, all held by the PreviewTest fixture. SetUp hands them
 * to the shared engine services and describes an edition sent to the screen. A test then calls
 * print, or sets a script and calls LanceEdition, and finds the result in the preview window.
 * TearDown closes the window before it clears the services, since both refer to the fixture's
 * members.
 */
#pragma once

#include "core/settings/Parametres.h"
#include "printing/drawing/BlockPainter.h"
#include "printing/drawing/PainterSurface.h"
#include "printing/drawing/PreviewFont.h"
#include "printing/engine/PageDevice.h"
#include "printing/engine/EditionLanguage.h"
#include "printing/engine/PrintEngine.h"
#include "printing/preview/PagePicture.h"
#include "printing/preview/frmVisu.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace previewtest {

using namespace printing;

// Stands in for the edition language: run ignores the name it is given, calls the function set by
// the test and reports success.
class ScriptedLanguage : public EditionLanguage {
public:
    std::function<void(PrintEngine&)> script;
    // The lists are not owned: they belong to the fixture or the test and must outlive the
    // edition.
    QHash<QString, ScriptList*> lists;
    bool run(PrintEngine& engine, const QString&) override
    {
        // Calling an empty std::function would throw, so an unset script simply prints nothing.
        if (script)
            script(engine);
        return true;
    }
    // An unknown name gives a null pointer, the default value of the hash.
    ScriptList* list(const QString& name) override { return lists.value(name); }
    QList<ScriptList*> openLists() override { return lists.values(); }
};

// The customers' list: a field answers with the current row.
class CustomerList : public ScriptList {
public:
    // Rows count from 1; 0 means that the list stands on no row.
    int row = 0;
    bool positioned() const override { return row > 0; }
    QVariant bookmark() const override { return row; }
    void setBookmark(const QVariant& b) override { row = b.toInt(); }
    QVariant field(const QString& name) const override
    {
        // The number is padded to three digits: row 64 gives "Client 064".
        if (name == QLatin1String("Nom"))
            return QStringLiteral("Client %1").arg(row, 3, 10, QLatin1Char('0'));
        // Whatever the other field is called, it answers ten times the row: row 64 gives "640,00".
        return QStringLiteral("%1,00").arg(row * 10);
    }
};

// Records the engine's calls to the form that asked for the edition.
class CallingForm : public PrintCallback {
public:
    QList<std::pair<int, QVariantList>> calls;
    std::function<void(int)> onCode;
    QVariant FROMZUVIMPR(int msg, const QVariantList& arg) override
    {
        // The call is recorded before the hook runs, so a hook already finds it in the list.
        calls.append({msg, arg});
        if (onCode)
            onCode(msg);
        return {};
    }
};

// Draws each page of a printer edition on a white picture, one dot per
// layout unit, with the preview's fonts, as the preview does at 100 %.
class PictureOutput : public OutputDriver {
public:
    PictureOutput()
    {
        DrawingOptions o;
        o.font = [](const LayoutItem& item, int dpi) { return previewFont(item, dpi, defaultPageDevice()); };
        blocks_.setOptions(o);
    }
    QList<QImage> pages;
    // Must be set before the edition starts: startPage creates each picture at this size.
    QSize size;
    bool startDocument(PrintEngine&) override { return true; }
    bool startPage(PrintEngine&) override
    {
        // The last painter must let go of its picture before the list grows, as growing may move
        // the pictures.
        end();
        QImage image(size, QImage::Format_RGB32);
        // 3780 dots a metre is 96 dots an inch (3780 × 0.0254 = 96.01).
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        image.fill(Qt::white);
        pages << image;
        // The painter works on the picture in the list; painting on the local copy would leave the
        // stored page white.
        painter_ = std::make_unique<QPainter>(&pages.last());
        surface_ = std::make_unique<PainterSurface>(*painter_);
        return true;
    }
    void drawBlock(PrintEngine& engine, int block, QPoint origin, const QStringList& values) override
    {
        blocks_.draw(*surface_, blockToDraw(engine, block, origin, values));
    }
    bool endPage(PrintEngine&) override
    {
        end();
        return true;
    }
    void endDocument(PrintEngine&) override { end(); }

private:
    void end()
    {
        // The surface refers to the painter, so it goes first. Calling this twice does no harm, as
        // resetting an empty pointer does nothing.
        surface_.reset();
        painter_.reset();
    }
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<PainterSurface> surface_;
    BlockPainter blocks_;
};

inline LayoutItem textItem(int kind, QRect rect)
{
    LayoutItem i;
    i.kind = kind;
    i.rect = rect;
    i.fontName = QStringLiteral("DejaVu Sans");
    i.fontSize = 10;
    return i;
}

// A list of customers: a framed title on every page, one line a customer.
inline Layout customerLayout()
{
    Layout l;
    LayoutBlock title;
    title.name = QStringLiteral("Titre");
    title.height = 80;
    LayoutBlock line;
    line.name = QStringLiteral("Ligne");
    // With the title, 63 lines take 80 + 63 × 24 = 1592 of the 1602 units of the default page; a
    // 64th would need 1616.
    line.height = 24;
    l.blocks << title << line;
    LayoutItem frame = textItem(kItemFrame, QRect(QPoint(10, 10), QPoint(700, 70)));
    frame.lineWidth = 2;
    l.items << frame;
    LayoutItem heading = textItem(kItemText, QRect(QPoint(30, 25), QPoint(500, 55)));
    heading.text = QStringLiteral("LISTE DES CLIENTS");
    heading.fontSize = 14;
    heading.bold = true;
    l.items << heading;
    // Items are placed in the layout as a whole: the line block starts at 80, under the title, so
    // 82 is 2 units below its top.
    LayoutItem name = textItem(kItemObjectField, QRect(QPoint(30, 82), QPoint(400, 100)));
    name.name = QStringLiteral("Clients");
    name.expression = QStringLiteral("Nom");
    l.items << name;
    LayoutItem amount = textItem(kItemObjectField, QRect(QPoint(500, 82), QPoint(690, 100)));
    amount.name = QStringLiteral("Clients");
    amount.expression = QStringLiteral("Solde");
    amount.displayFlags = kAlignRight;
    l.items << amount;
    // The line block ends at 104, so this rule closes each customer's line.
    LayoutItem rule = textItem(kItemLine, QRect(QPoint(10, 103), QPoint(700, 103)));
    rule.lineColour = 0x808080;
    l.items << rule;
    return l;
}

// The default page holds the title and 63 lines.
constexpr int kLinesPerPage = 63;

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        EngineServices& s = engineServices();
        s.language = &language;
        // The layout is copied when the engine asks for it, so a test can still change the member
        // after SetUp.
        s.loadLayout = [this](const QString&, int) { return std::optional<Layout>(layout); };
        s.loadEditionType = [this](const QString&) { return std::optional<EditionType>(type); };
        installPreview();
        language.lists.insert(QStringLiteral("Clients"), &customers);
        layout = customerLayout();
        edition.TypeEdition = QStringLiteral("LSTCLI");
        edition.NumParam = 1;
        edition.Sortie = QLatin1Char(kOutputScreen);
        edition.Feuille = &form;
        edition.Titre = QStringLiteral("Liste des clients");
    }
    void TearDown() override
    {
        if (frmVisu* w = previewWindow())
            w->FinForm();
        // FinForm leaves the window to a deferred deletion; it is delivered here while the members
        // the window may use still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Drops the pointers and lambdas that refer to this fixture, so that the next test starts
        // from empty services.
        engineServices() = EngineServices();
        setSharedSettingsPath(QString());
    }

    // An edition of `lines` customers; every page starts with the title.
    void print(int lines)
    {
        // The title is asked for once, and the engine repeats it on later pages. The loop moves
        // the shared row, which the fields read while each line is printed.
        language.script = [this, lines](PrintEngine& e) {
            e.ImprimeBlocs(QStringLiteral("Titre"), 1);
            for (customers.row = 1; customers.row <= lines; ++customers.row)
                e.ImprimeBlocs(QStringLiteral("Ligne"));
        };
        LanceEdition(edition);
    }

    frmVisu& window()
    {
        frmVisu* w = previewWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    QString pageLabel() { return window().lblPage->text(); }
    QList<bool> pageButtons()
    {
        QList<bool> on;
        // Relies on the four page buttons being the first in the window's button array.
        for (int b = 0; b < 4; ++b)
            on << window().Bouton[b]->isEnabled();
        return on;
    }

    QTemporaryDir dir;
    Layout layout;
    EditionType type;
    ScriptedLanguage language;
    CustomerList customers;
    CallingForm form;
    DescriptionEdition edition;
};

} // namespace previewtest
