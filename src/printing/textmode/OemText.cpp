/*
 * Converts text to code page 850 one code point at a time through iconv, so that a failed
 * character costs one "?" and the rest still converts.
 */
#include "printing/textmode/OemText.h"

#include <QList>

#include <iconv.h>

namespace printing {

QByteArray toOem(const QString& text)
{
    QByteArray out;
    iconv_t cd = iconv_open("CP850", "UTF-8");
    // Without a CP850 converter the text goes out as Latin-1, which gives accented letters other
    // codes.
    if (cd == iconv_t(-1))
        return text.toLatin1();
    // One character at a time: a character without a place is one "?".
    for (const uint point : text.toUcs4()) {
        const char32_t c = point;
        QByteArray in = QString::fromUcs4(&c, 1).toUtf8();
        char buffer[8];
        char* from = in.data();
        size_t left = size_t(in.size());
        char* to = buffer;
        size_t room = sizeof buffer;
        if (iconv(cd, &from, &left, &to, &room) == size_t(-1) || to == buffer)
            out.append('?');
        else
            out.append(buffer, int(to - buffer));
        // Puts the converter back in its initial state, so a failed character leaves nothing
        // behind for the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

} // namespace printing
