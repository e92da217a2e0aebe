/*
 * Brings VAT code texts to exactly three characters and words the document's kind for a question.
 */
#include "documents/vatwindow/VatCodeText.h"

namespace vatcodes {

QString normalised(const QString& codes)
{
    QString out;
    // "1b7x" gives "1BB": 7 is out of range and the fourth character is ignored.
    for (int i = 0; i < 3; ++i) {
        const QChar c = i < codes.size() ? codes.at(i).toUpper() : QChar(u' ');
        out += (c >= u'0' && c <= u'5') || c == u'B' ? c : QChar(u'B');
    }
    return out;
}

QString documentWords(const QString& typeDF)
{
    return typeDF == QLatin1String("DEVCLI") ? QStringLiteral("ce devis") : QStringLiteral("cette facture");
}

} // namespace vatcodes
