#pragma once

#include "JobSiteFixture.h"

// The printer the contractor prints on: a PDF file read back as text.
class PdfPrinterStandIn {
public:
    explicit PdfPrinterStandIn(const QString& path)
        : path_(path), output_([this] { return pdfPrinter(path_); })
    {
        auto& drivers = printing::engineServices().drivers;
        former_ = drivers.value(QLatin1Char(printing::kOutputPrinter));
        drivers.insert(QLatin1Char(printing::kOutputPrinter), &output_);
    }
    ~PdfPrinterStandIn()
    {
        printing::engineServices().drivers.insert(QLatin1Char(printing::kOutputPrinter), former_);
    }
    QString printed() const { return pdfTextOnce(path_); }

private:
    QString path_;
    printing::PrinterOutput output_;
    printing::OutputDriver* former_ = nullptr;
};

// The amounts of the page's row that holds `label`, left to right, each
// whole: "1 286,57" is one amount, never "286,57". Thousands are set apart
// by a plain blank, whatever blank the page used.
inline QStringList amountsOfRow(const QString& page, const QString& label)
{
    static const QRegularExpression amount(
        QStringLiteral("(?<![\\d,])-?\\d{1,3}(?:[ \\x{00A0}\\x{202F}]\\d{3})*,\\d{2}(?![\\d,])"));
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (!line.contains(label))
            continue;
        QStringList found;
        for (auto it = amount.globalMatch(line); it.hasNext();) {
            QString a = it.next().captured();
            a.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
            found << a;
        }
        return found;
    }
    return {};
}

