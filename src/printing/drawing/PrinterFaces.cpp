/*
 * Reduces font family names to their first word and answers, whatever the case, whether a face is
 * among those a printer can carry.
 */
#include "printing/drawing/PrinterFaces.h"

#include <QFontDatabase>

namespace printing {

namespace {

// "DejaVu Sans Mono" gives "DejaVu", so families sharing a first word count as one. A blank name
// gives an empty one, neither listed nor known.
QString cutName(const QString& face) { return face.trimmed().section(QLatin1Char(' '), 0, 0); }

} // namespace

PrinterFaces::PrinterFaces(const QStringList& families)
{
    for (const QString& family : families) {
        const QString name = cutName(family);
        if (!name.isEmpty() && !names_.contains(name, Qt::CaseInsensitive))
            names_ << name;
    }
}

bool PrinterFaces::knows(const QString& face) const
{
    const QString name = cutName(face);
    return !name.isEmpty() && names_.contains(name, Qt::CaseInsensitive);
}

PrinterFaces printerFaces()
{
    QStringList scalable;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family))
            scalable << family;
    return PrinterFaces(scalable);
}

} // namespace printing
