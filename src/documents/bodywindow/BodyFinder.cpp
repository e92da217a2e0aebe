/*
 * Runs the text search of a document body. Opening prefills the search window from the current
 * line; the window then calls back for each search, which walks down from the current line and, if
 * the user agrees, once more from the top. Both paths first let the cell being edited be validated
 * and stop if that is refused.
 */
#include "documents/bodywindow/BodyFinder.h"

#include "core/errors/HandleErrors.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "documents/bodywindow/BodyCursor.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/BodySearch.h"
#include "documents/searchwindow/frmDFChercher.h"

namespace body {

namespace {

const QString kSearchTitle = QStringLiteral("Recherche");

// Without a validation hook, the cell counts as valid.
bool validated(frmDFCorps* corps) { return !windowHooks().validateCell || windowHooks().validateCell(corps); }

} // namespace

BodyFinder::BodyFinder(frmDFCorps* corps) : QObject(corps), corps_(corps)
{
    setObjectName(QStringLiteral("BodyFinder"));
}

// The window is no child of the body: the body is disabled while it shows.
BodyFinder::~BodyFinder() { delete window_.data(); }

BodyFinder* BodyFinder::of(frmDFCorps* corps)
{
    // The lookup relies on the object name set in the constructor; if the two differed, each call
    // would make another finder.
    if (auto* existing = corps->findChild<BodyFinder*>(QStringLiteral("BodyFinder"), Qt::FindDirectChildrenOnly))
        return existing;
    return new BodyFinder(corps);
}

frmDFChercher* BodyFinder::window()
{
    // The pointer turns null if the window is destroyed elsewhere, and a new window is then made.
    if (!window_) {
        window_ = new frmDFChercher;
        window_->InitForm([this](int OpCode) { Chercher(OpCode); });
    }
    return window_;
}

void BodyFinder::open()
{
    if (!validated(corps_))
        return;
    const LigneDocument& l = corps_->document().store().line(corps_->screen().currentLine());
    frmDFChercher* w = window();
    // The reference wins over the designation; when both are blank, the window keeps its previous
    // column and text.
    if (!l.CodeElem.trimmed().isEmpty()) {
        w->setColonne(kSearchReference);
        w->setCherche(l.CodeElem.trimmed());
    } else if (!l.Libelle.trimmed().isEmpty()) {
        w->setColonne(kSearchDesignation);
        w->setCherche(l.Libelle.trimmed());
    }
    w->Ouvre(corps_);
}

void BodyFinder::Chercher(int OpCode)
{
    Q_UNUSED(OpCode); // the lines after the current one are the only walk asked for
    const QString word = corps_->document().devis() ? QStringLiteral("Devis") : QStringLiteral("Facture");
    handleErrors(word + QStringLiteral(" (Ch)"), [&] {
        frmDFChercher* w = window();
        const QString texte = w->Cherche();
        if (texte.isEmpty()) {
            open();
            return;
        }
        if (!validated(corps_))
            return;
        const int colonne = w->Colonne();
        const LineStore& store = corps_->document().store();
        const int depart = corps_->screen().currentLine();
        AfficheEtat(QStringLiteral("Recherche en cours ..."));
        int trouvee = findLine(store, depart, store.count(), colonne, texte);
        // Only answer 1, the first button, restarts the search from the top.
        if (trouvee == 0
            && AfficheMessage(QStringLiteral("?#La zone de recherche a été parcourue.@@Souhaitez-vous poursuivre la "
                                             "recherche@ depuis le début ?"),
                              kSearchTitle, QStringLiteral("&Oui;+-&Non"))
                   == 1) {
            trouvee = findLine(store, 0, depart, colonne, texte);
            if (trouvee == 0)
                AfficheMessage(QStringLiteral("i#La zone de recherche a été parcourue."), kSearchTitle);
        }
        if (trouvee != 0)
            placeCursor(corps_, trouvee, colonne);
        else
            corps_->showStatus();
    });
}

} // namespace body
