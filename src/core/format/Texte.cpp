/*
 * Converts text and bytes that come from files, and normalises account codes.
 */
#include "core/format/Texte.h"

#include "platform/files/TextCodec.h"
#include "platform/runtime/RuntimeError.h"

void ConvertitOem(QString& texte)
{
    // The text holds the OEM bytes as read through the ANSI code page.
    texte = files::fromOem(files::toWindows1252(texte));
}

std::int32_t AssembleEntierLong(const std::array<std::uint8_t, 4>& octets)
{
    // Assembled unsigned, so that shifting the top byte cannot overflow a signed integer; 1, 2, 0,
    // 0 gives 513.
    const std::uint32_t n = std::uint32_t(octets[0]) | std::uint32_t(octets[1]) << 8
        | std::uint32_t(octets[2]) << 16 | std::uint32_t(octets[3]) << 24;
    if (octets[3] >= 128)
        throw runtime::RuntimeError(6, QStringLiteral("Dépassement de capacité"));
    return static_cast<std::int32_t>(n);
}

// The length is kept, and small letters are replaced as well: "41a-B" becomes "4100B".
QString VerifieCaracteresCode(const QString& texte)
{
    QString out = texte;
    for (QChar& c : out)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            c = QLatin1Char('0');
    return out;
}
