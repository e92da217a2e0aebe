#pragma once

#include "platform/print/QtPrinter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <memory>

// A careful printer that writes an A4 PDF file, and the text of such a file
// as `pdftotext -layout` reads it back (the file is removed).
inline std::unique_ptr<platformprint::Printer> pdfPrinter(const QString& path)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(path);
    p->setPageSize(QPageSize(QPageSize::A4));
    return platformprint::wrap(std::move(p));
}

inline QString pdfTextOnce(const QString& path)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    QFile::remove(path);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pictures of such a file, one line each, as `pdfimages -list` lists
// them under its two heading lines (the file is kept).
inline QStringList pdfImages(const QString& path)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdfimages")), {QStringLiteral("-list"), path});
    p.waitForFinished(60000);
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.mid(2);
}
