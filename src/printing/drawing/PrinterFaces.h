#pragma once

#include <QStringList>

namespace printing {

// The faces a printer can print with, each named up to its first space and
// listed once: an item's face is looked up by the same cut name.
class PrinterFaces {
public:
    explicit PrinterFaces(const QStringList& families);
    const QStringList& names() const { return names_; }
    bool knows(const QString& face) const;

private:
    QStringList names_;
};

// The outline faces of the font database: those a printer or a PDF can
// carry at any size.
PrinterFaces printerFaces();

} // namespace printing
