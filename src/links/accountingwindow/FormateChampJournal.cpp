#include "links/accountingwindow/FormateChampJournal.h"

#include "links/accounting/AccountingFieldFormats.h"
#include "platform/ctl/StdSais.h"
#include "platform/win/Twips.h"

#include <QLabel>

void FormateChampJournal(ctl::StdSais* champ, QLabel* libelle, bool lienActif)
{
    champ->setFormat(accounting::formatJournal(lienActif));
    // Never narrower than five wide letters with the search button.
    const int lettres = champ->fontMetrics().horizontalAdvance(QStringLiteral("MMMMM")) + (lienActif ? 36 : 16);
    champ->setFixedWidth(qMax(win::twipsToPixels(accounting::kLargeurJournal), lettres));
    // Laid out beside the field: the gap is the label's indent.
    if (libelle)
        libelle->setIndent(win::twipsToPixels(accounting::ecartLibelleJournal(lienActif)));
}
