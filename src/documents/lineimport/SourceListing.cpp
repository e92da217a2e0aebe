/*
 * Finds the importable files of a folder and prepares what is shown of them. Line files are read
 * in full to obtain one entry each, and lineKindChoices reduces those entries to the kinds
 * present. Survey exports are read for their headers and gathered into groups by label.
 */
#include "documents/lineimport/SourceListing.h"

#include "core/format/Dates.h"
#include "documents/lineimport/VlmFile.h"
#include "documents/lineimport/ZuvFile.h"
#include "platform/files/Listing.h"

#include <QLocale>

#include <algorithm>

namespace lineimport {

namespace {

QString normalisedDate(const QString& texte)
{
    const QVariant d = texte.isEmpty() ? QVariant() : ValideDate(texte);
    // Null stands for both an empty text and one that ValideDate does not take as a date; either
    // is shown as written.
    if (d.isNull())
        return texte;
    // The locale is fixed so that month names come out in French on any machine.
    return QLocale(QLocale::French, QLocale::France).toString(d.toDate(), QStringLiteral("dd MMMM yyyy"));
}

} // namespace

std::vector<LineFileEntry> listLineFiles(const QString& folder)
{
    std::vector<LineFileEntry> entries;
    for (const QString& name : files::listDirectory(folder + QStringLiteral("*.Vlm"))) {
        const std::optional<VlmFile> f = readVlmFile(folder + name);
        if (!f)
            continue;
        VlmHeader h = f->header;
        // The date is rewritten before vlmDescription runs, because the description may quote it.
        h.date = normalisedDate(h.date);
        entries.push_back({f->kind, name, h.auteur, h.date, vlmDescription(h)});
    }
    return entries;
}

QStringList lineKindChoices(const std::vector<LineFileEntry>& files)
{
    const struct {
        char kind;
        const char* caption;
    } order[] = {{'I', "&Installateur Plombier"}, {'P', "&Pieuvres"}, {'S', "&Surfaces"}, {'L', "&Logiciel ZUVKYB"}};
    QStringList choices;
    // The outer loop sets the order of the choices, and the break keeps a kind with several files
    // from appearing twice.
    for (const auto& o : order)
        for (const LineFileEntry& e : files)
            if (e.kind == QLatin1Char(o.kind)) {
                choices << QString::fromUtf8(o.caption);
                break;
            }
    return choices;
}

std::vector<ExportGroup> listSurveyExports(const QString& folder)
{
    std::vector<ExportGroup> groups;
    for (const QString& name : files::listDirectory(folder + QStringLiteral("*.ZUV"))) {
        const std::optional<ZuvFile> z = readZuvFile(folder + name);
        // An export that cannot be read gets a blank header, so it is still listed, under its own
        // file name.
        const QString label = zuvGroupLabel(z ? z->header : ZuvHeader(), name);
        auto it = std::find_if(groups.begin(), groups.end(), [&](const ExportGroup& g) { return g.label == label; });
        if (it == groups.end())
            groups.push_back({label, {name}});
        else
            it->fichiers << name;
    }
    return groups;
}

} // namespace lineimport
