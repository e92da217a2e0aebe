/*
 * Common steps of the analysis windows: routing the two buttons, finishing a load, sending one
 * copy to the print engine and reading which codes a list has chosen.
 */
#include "jobs/analyseswindow/AnalysisWindowFrame.h"

#include "core/messages/AfficheEtat.h"
#include "core/positions/PositionFiche.h"
#include "lists/window/MarkedCodes.h"
#include "lists/window/frmZUVListe.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/engine/PrintEngine.h"

void AnalysisWindowFrame::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        if (Index == 1)
            valide();
        else
            close();
    });
}

bool AnalysisWindowFrame::placeLoaded(bool loaded)
{
    // A failed load leaves the window unmarked and its saved position unread.
    if (!loaded)
        return false;
    setLoaded(true);
    LitPositionFiche(this);
    return true;
}

void AnalysisWindowFrame::printEdition(const QString& type, const QString& title, const ctl::StdSais* output,
                                       QChar again, QChar whenEmpty)
{
    AfficheEtat(QStringLiteral("Edition en cours ..."));
    printing::DescriptionEdition edition;
    edition.TypeEdition = type;
    edition.NumParam = layoutNumber();
    edition.Sortie = outputOf(output, again, whenEmpty);
    edition.Exemplaires = 1;
    edition.Titre = title;
    // Names this window as the one that answers the engine during the print.
    edition.Feuille = this;
    printing::LanceEdition(edition);
}

QStringList chosenCodes(lists::frmZUVListe* liste)
{
    // Read first: walking the marks moves the list.
    const QString current = liste->EnregValide() ? liste->GetID().toString() : QString();
    QStringList codes = lists::markedCodes(liste);
    if (codes.isEmpty() && !current.isEmpty())
        codes << current;
    // Empty when nothing is marked and the list has no valid current record.
    return codes;
}
