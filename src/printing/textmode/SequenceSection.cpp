/*
 * Reads and writes a printer's sixteen values through the profile functions, lists the sections of
 * the file, and checks two of the numbers typed by the user. The key table fixes the order of the
 * values, so an index means the same key in reading and in writing. The checks return a message or
 * an empty string and leave showing it to the caller.
 */
#include "printing/textmode/SequenceSection.h"

#include "platform/files/Paths.h"
#include "platform/profile/Profile.h"

#include <QFile>
#include <QTextStream>

namespace printing {

// The order must follow the field order: "Lpi" stands at 11, which is kFirstNumberField, and the
// values from there on are trimmed as numbers.
const std::array<const char*, kSequenceKeyCount> kSequenceKeys = {
    "DEdit", "FEdit", "Eject", "DGras", "FGras", "DItal", "FItal", "Font1",
    "Font2", "Font3", "SemiGr", "Lpi", "LPage", "Cpi1", "Cpi2", "Cpi3"};

namespace {

constexpr int kValueChars = 255;

// Accepts a decimal comma as well as a point: "6,5" gives 6.5. Empty text, or text with two
// separators, gives none.
std::optional<double> number(QString text)
{
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

SequenceValues sequenceKeys(const QString& file, const QString& printer)
{
    SequenceValues v;
    for (int i = 0; i < kSequenceKeyCount; ++i)
        v[i] = profile::readString(file, printer, QString::fromLatin1(kSequenceKeys[i]), QString(), kValueChars + 1);
    return v;
}

std::optional<SequenceValues> readSequenceSection(const QString& file, const QString& printer)
{
    // The presence of the key decides, in upper or lower case, not its value.
    if (!profile::keys(file, printer).contains(QStringLiteral("Lpi"), Qt::CaseInsensitive))
        return std::nullopt;
    return sequenceKeys(file, printer);
}

void writeSequenceSection(const QString& file, const QString& printer, const SequenceValues& values)
{
    for (int i = 0; i < kSequenceKeyCount; ++i) {
        // Sequences and "SemiGr" keep their spaces; numbers are trimmed before the cut to 255.
        const QString v = i >= kFirstNumberField ? values[i].trimmed() : values[i];
        profile::writeString(file, printer, QString::fromLatin1(kSequenceKeys[i]), v.left(kValueChars));
    }
}

QStringList sequencePrinters(const QString& file)
{
    QStringList names;
    QFile f(files::nativePath(file));
    // A file that cannot be opened gives an empty list, the same as a file without sections.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return names;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.startsWith(QLatin1Char('[')))
            continue;
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        // Without a closing bracket the rest of the line is the name. Names keep the file's order,
        // and repeated ones stay.
        names << (close < 0 ? line.mid(1) : line.mid(1, close - 1));
    }
    return names;
}

QString linesPerInchRefusal(const QString& value)
{
    const std::optional<double> lpi = number(value);
    if (lpi && *lpi > 0)
        return QString();
    return QStringLiteral("!#Le nombre de lignes par pouce doit être supérieur à 0."
                          "@L'impression en mode rapide en a besoin pour placer les lignes.");
}

QString charsPerInchWarning(const QString& value)
{
    const std::optional<double> cpi = number(value);
    // A value that is no number gives no warning, and neither does 15 itself; 14,9 does.
    if (!cpi || *cpi >= 15)
        return QString();
    return QStringLiteral("!#Vous avez choisi une police de ") + value.trimmed()
           + QStringLiteral(" car./pouce pour@le mode \"normal\" (polices graphiques de 8 à 12 pts)."
                            "@@Un nombre de car./pouce inférieur à 15 peut provoquer"
                            "@une perte de caractères lors de l'édition en mode \"rapide\".");
}

} // namespace printing
