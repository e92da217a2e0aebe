/*
 * Turns the keyword source into the binary headings file in one pass: read, parse, check sizes,
 * compile, save. Each step that fails shows its message and returns before the target is opened
 * for writing, or before it is replaced. The size checks come ahead of compileHeadings so that the
 * user gets a precise message instead of the general one.
 */
#include "printing/layouts/ConvertitRubriques.h"

#include "core/messages/AfficheMessage.h"
#include "platform/files/TextCodec.h"
#include "printing/layouts/HeadingsKeywordSource.h"

#include <QFile>
#include <QSaveFile>

namespace printing {

namespace {

void refuse(const QString& texte)
{
    AfficheMessage(QStringLiteral("!#") + texte, kTitreConversionRubriques);
}

} // namespace

bool ConvertitRubriques(const QString& source, const QString& dictionnaire,
                        const std::function<void(const QString& type)>& rubriqueNulle)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        refuse(QStringLiteral("Buf :@Le fichier '%1' ne peut être lu.").arg(source));
        return false;
    }
    // rubriqueNulle is called from here, so it may already have been told of headings when a later
    // step refuses the source.
    const HeadingsSource parsed = parseKeywordHeadingsSource(files::fromWindows1252(in.readAll()), rubriqueNulle);
    // Past these areas the file's next area would be overwritten.
    const int maxTypes = kDirectoryBytes / kDirectoryEntryBytes;
    // 10000 / 44 leaves room for 227 whole entries.
    if (parsed.types.size() > maxTypes) {
        refuse(QStringLiteral("Le dictionnaire ne peut contenir plus de %1 types d'édition (%2 dans la source).@"
                              "Le dictionnaire existant est conservé.")
                   .arg(maxTypes)
                   .arg(parsed.types.size()));
        return false;
    }
    // Measured as it will be stored: converted to the code page, with the tabs between entries
    // counted.
    if (files::toWindows1252(parsed.outline.join(QLatin1Char('\t'))).size() > kOutlineBytes) {
        refuse(QStringLiteral("Le texte des menus dépasse %1 caractères.@Le dictionnaire existant est conservé.")
                   .arg(kOutlineBytes));
        return false;
    }
    QStringList faults;
    const QByteArray bytes = compileHeadings(parsed, faults);
    if (!faults.isEmpty()) {
        // What is left to fail is a text or number past its 2-byte length.
        refuse(QStringLiteral("Buf :@Un texte ou un nombre ne tient pas à sa place dans le dictionnaire.@"
                              "Le dictionnaire existant est conservé."));
        return false;
    }
    QSaveFile out(dictionnaire);
    // QSaveFile writes to a temporary file and replaces the target only in commit; returning
    // earlier drops the temporary file.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        refuse(QStringLiteral("Buf :@Le fichier '%1' ne peut être écrit : %2").arg(dictionnaire, out.errorString()));
        return false;
    }
    return true;
}

} // namespace printing
