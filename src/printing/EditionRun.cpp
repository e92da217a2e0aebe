/*
 * Produces an edition in one go: reads the layout, notifies the requesting form, paginates the
 * records and passes the pages to a replaceable output. The form is told before and after
 * pagination, and the output runs last.
 */
#include "printing/EditionRun.h"

#include "core/messages/AfficheMessage.h"
#include "printing/layouts/LayoutStore.h"
#include "printing/PageOutput.h"

namespace printing {

namespace {

// A list that prints no records.
class NoRecords : public ListSource {
public:
    // Stands in when the edition has no source, since pagination takes a reference.
    bool moveToFirst() override { return false; }
    bool moveToNext() override { return false; }
    QVariant valeur(const QString&) override { return {}; }
};

} // namespace

Output& output()
{
    static Output o = printPages;
    return o;
}

// An empty function restores printPages, so output() can be called without a check.
void setOutput(Output o) { output() = o ? std::move(o) : Output(printPages); }

bool runEdition(Edition& edition)
{
    const std::optional<Layout> layout = readLayout(edition.base.get(), edition.typeParam, edition.numParam);
    if (!layout) {
        AfficheMessage(QStringLiteral("!#Le paramétrage d'édition \"") + edition.typeParam + QStringLiteral("\" n° ")
                           + QString::number(edition.numParam) + QStringLiteral(" n'existe pas."),
                       QStringLiteral("Impression"));
        return false;
    }
    if (edition.feuille) {
        edition.feuille->FROMZUVIMPR(EditionBeforeValues, {});
        edition.feuille->FROMZUVIMPR(EditionStarts, {});
    }
    NoRecords none;
    // Paginated once; the copies share these pages.
    const QList<PrintedPage> pages = paginate(*layout, edition.source ? *edition.source : none);
    if (edition.feuille)
        edition.feuille->FROMZUVIMPR(EditionAfterLastValue, {});
    bool printed = true;
    // Zero or negative copies still print one, and the first failure stops the rest.
    for (int copy = 0; copy < qMax(1, edition.exemplaires) && printed; ++copy)
        printed = output()(pages, edition);
    return printed;
}

} // namespace printing
