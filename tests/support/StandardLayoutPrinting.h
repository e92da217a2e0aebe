/*
 * Prints with a delivered layout without any real printer. The constructor saves the parsed layout
 * in a new layout database, publishes that database, then points the shared engine services at
 * this object's own language, headings and PDF output; printed() reads the result back. The
 * destructor undoes this in an order that matters, so the object must outlive any printing that
 * uses it.
 */
#pragma once

#include "company/lifecycle/BasesSociete.h"
#include "core/tables/Tables.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LayoutLanguage.h"
#include "printing/layouts/HeadingsSource.h"
#include "printing/layouts/LayoutStore.h"
#include "printing/layouts/LayoutText.h"
#include "schema/layouts/LayoutDatabase.h"
#include "schema/writer/TemplateWriter.h"
#include "support/EditionTypes.h"
#include "support/PdfReadBack.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

// The company's layouts holding the delivered layout number 1 of an edition
// type, and the print engine writing the careful printer's pages to a PDF
// file read back as text. The test target defines PRINT_DATA, the folder of
// the edition types and standard layouts.
class StandardLayoutPrinting {
public:
    StandardLayoutPrinting(const QDir& dir, const QString& type)
        : type_(type), pdf_(dir.filePath(type + QStringLiteral(".pdf")))
    {
        using namespace printing;
        schema::writeDatabase(schema::layoutDatabase(), dir.filePath(QStringLiteral("PrmEdt.mdb")));
        layouts = OuvreBase({dir.filePath(QStringLiteral("PrmEdt.mdb"))});
        const Layout standard = standardLayout();
        EXPECT_EQ(EnregistreParamEdition(layouts.get(), standard, QRect(0, 0, 770, 1060)), 1);
        setBaseEditions(layouts);
        QStringList faults;
        headings_ = parseHeadingsSource(readText(QStringLiteral(PRINT_DATA "ParamRub.txt")), faults);
        // Parse faults fail the test with their text but do not stop the setup.
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        EngineServices& s = engineServices();
        s.language = &language_;
        // The arguments are ignored: whatever type and number the engine asks for, it gets this
        // parsed layout, held by value in the lambda.
        s.loadLayout = [standard](const QString&, int) { return std::optional<Layout>(standard); };
        // Looks up headings_ through this object at each call, so the parse above must come first.
        s.loadEditionType = [this](const QString& type) { return editionTypeIn(headings_, type); };
        s.drivers.insert(QLatin1Char(kOutputPrinter), &output_);
    }
    ~StandardLayoutPrinting()
    {
        // The services hold pointers to language_ and output_ and a lambda on this object, so they
        // are replaced by fresh ones before those members die.
        printing::engineServices() = printing::EngineServices();
        setBaseEditions(nullptr);
        FermeBase(layouts);
    }

    // The text of the pages printed since the last call.
    QString printed()
    {
        return pdfTextOnce(pdf_);
    }

    static QString readText(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives a null string and no failure of its own.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    printing::Layout standardLayout() const
    {
        QStringList faults;
        const QString folder = QStringLiteral(PRINT_DATA "standard/");
        // For a type named X this reads standard/X-1.txt. It relies on type_, which is set before
        // the constructor's body calls this method.
        printing::Layout l =
            printing::parseLayoutText(readText(folder + type_ + QStringLiteral("-1.txt")), folder, faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        return l;
    }

    std::shared_ptr<dao::Database> layouts;

private:
    QString type_;
    QString pdf_;
    printing::HeadingsSource headings_;
    printing::language::LayoutLanguage language_;
    printing::PrinterOutput output_{[this] { return pdfPrinter(pdf_); }};
};
