#pragma once

#include "printing/drawing/PrinterOutput.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"
#include "printing/language/LayoutLanguage.h"
#include "printing/layouts/HeadingsSource.h"
#include "printing/layouts/LayoutText.h"
#include "support/MessageRecorder.h"
#include "support/EditionTypes.h"
#include "support/PdfReadBack.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

// The print engine on the layouts and edition types delivered with the
// program, the careful printer writing a PDF file that `print` reads back as
// text. The test target defines PRINT_DATA, the folder of the edition types
// and standard layouts.
class DeliveredLayoutsPdf {
public:
    explicit DeliveredLayoutsPdf(const QString& pdf) : pdf_(pdf)
    {
        using namespace printing;
        QStringList faults;
        headings_ = parseHeadingsSource(readText(QStringLiteral(PRINT_DATA "ParamRub.txt")), faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        EngineServices& s = engineServices();
        s.language = &language_;
        s.loadLayout = [](const QString& type, int) {
            QStringList layoutFaults;
            const QString folder = QStringLiteral(PRINT_DATA "standard/");
            Layout l = parseLayoutText(readText(folder + type + QStringLiteral("-1.txt")), folder, layoutFaults);
            EXPECT_TRUE(layoutFaults.isEmpty()) << layoutFaults.join(QLatin1Char('\n')).toStdString();
            return std::optional<Layout>(l);
        };
        s.loadEditionType = [this](const QString& type) { return editionTypeIn(headings_, type); };
        s.drivers.insert(QLatin1Char(kOutputPrinter), &output_);
    }
    ~DeliveredLayoutsPdf() { printing::engineServices() = printing::EngineServices(); }
    DeliveredLayoutsPdf(const DeliveredLayoutsPdf&) = delete;
    DeliveredLayoutsPdf& operator=(const DeliveredLayoutsPdf&) = delete;

    // Layout 1 of `type` printed with `answers`, without a message; the text
    // of its pages (shown on stderr with SHOW_PDF_TEXT set), and the
    // pictures printed when `images` is given.
    QString print(const QString& type, printing::PrintCallback* answers, QStringList* images = nullptr)
    {
        printing::DescriptionEdition edition;
        edition.TypeEdition = type;
        edition.NumParam = 1;
        edition.Sortie = QLatin1Char(printing::kOutputPrinter);
        edition.Feuille = answers;
        MessageRecorder messages;
        printing::LanceEdition(edition);
        EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(QLatin1Char('\n')).toStdString();
        if (images)
            *images = pdfImages(pdf_);
        const QString text = pdfTextOnce(pdf_);
        if (qEnvironmentVariableIsSet("SHOW_PDF_TEXT"))
            std::fprintf(stderr, "%s\n", qPrintable(text));
        return text;
    }

    static QString readText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QString pdf_;
    printing::HeadingsSource headings_;
    printing::language::LayoutLanguage language_;
    printing::PrinterOutput output_{[this] { return pdfPrinter(pdf_); }};
};
