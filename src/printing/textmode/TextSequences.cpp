/*
 * Turns one printer's section of a settings file into the byte strings and measures used for
 * text-mode printing. readTextSequences fetches each entry as text, then passes it to
 * sequenceCodes for control bytes or to sequenceNumber for measures. The line height and the
 * normal width are checked first, and a failure there shows the refusal and gives nothing. Other
 * entries may be missing and fall back to a neutral value.
 */
#include "printing/textmode/TextSequences.h"

#include "core/messages/AfficheMessage.h"
#include "platform/profile/Profile.h"

namespace printing {

namespace {

constexpr int kSequenceValueChars = 256;

QString refusal()
{
    return QStringLiteral("!#Vous n'avez pas défini les séquences de conversion en"
                          "@mode texte pour cette imprimante..."
                          "@@Vous devez définir ces séquences en utilisant l'option"
                          "@\"Imprimantes\", puis en cliquant sur le bouton \"Rapide\"."
                          "@@Nous vous rappelons que ces séquences sont fournies"
                          "@par le constructeur de votre imprimante.");
}

// Accepts a decimal comma as well as a point, so "4,5" gives 4.5; empty or non-numeric text gives
// nothing rather than zero.
std::optional<double> sequenceNumber(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

QByteArray sequenceCodes(const QString& text)
{
    QByteArray out;
    for (const QString& code : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = code.toInt(&ok);
        // Codes that are not whole numbers from 0 to 255 are dropped and the rest kept: "27 300 x
        // 69" gives the two bytes 27 and 69.
        if (ok && v >= 0 && v <= 255)
            out.append(char(v));
    }
    return out;
}

std::optional<TextSequences> readTextSequences(const QString& path, const QString& printer)
{
    const QStringList keys = profile::keys(path, printer);
    const auto has = [&](const QString& key) {
        for (const QString& k : keys)
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    const auto value = [&](const char* key) {
        return profile::readString(path, printer, QString::fromLatin1(key), QString(), kSequenceValueChars);
    };
    const std::optional<double> lpi = sequenceNumber(value("Lpi"));
    const std::optional<double> cpi2 = sequenceNumber(value("Cpi2"));
    // A height or width divided by nothing is no page.
    if (!has(QStringLiteral("Lpi")) || !lpi || *lpi <= 0 || !cpi2 || *cpi2 <= 0) {
        AfficheMessage(refusal(), printer);
        return std::nullopt;
    }
    TextSequences s;
    s.start = sequenceCodes(value("DEdit"));
    s.end = sequenceCodes(value("FEdit"));
    s.eject = sequenceCodes(value("Eject"));
    s.boldOn = sequenceCodes(value("DGras"));
    s.boldOff = sequenceCodes(value("FGras"));
    s.italicOn = sequenceCodes(value("DItal"));
    s.italicOff = sequenceCodes(value("FItal"));
    s.fonts[0] = sequenceCodes(value("Font1"));
    s.fonts[1] = sequenceCodes(value("Font2"));
    s.fonts[2] = sequenceCodes(value("Font3"));
    s.boxDrawing = value("SemiGr").trimmed().compare(QStringLiteral("O"), Qt::CaseInsensitive) == 0;
    s.linesPerInch = *lpi;
    // Decimals are cut, so "66,9" gives 66; a missing or negative value becomes 0, which means no
    // limit.
    s.linesPerPage = std::max(0, int(sequenceNumber(value("LPage")).value_or(0)));
    s.delay = std::max(0.0, sequenceNumber(value("Tempo")).value_or(0));
    s.charsPerInch[1] = *cpi2;
    // The condensed and large widths fall back to the normal one: with Cpi1 at 17, Cpi2 at 10 and
    // no Cpi3, the array is 17, 10, 10.
    for (int f : {0, 2}) {
        const std::optional<double> cpi = sequenceNumber(value(f == 0 ? "Cpi1" : "Cpi3"));
        s.charsPerInch[f] = cpi && *cpi > 0 ? *cpi : *cpi2;
    }
    return s;
}

} // namespace printing
