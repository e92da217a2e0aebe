/*
 * Walks through the designations of one body and has the spelling dialog check them in turn. The
 * dialog answers through FromZuvDico(), which shares three fields with walk(): checking_ says
 * which line an answer belongs to, stop_ ends the loop at its next turn, and running_ keeps a
 * second walk from starting inside the first. Corrections are written straight to the line store
 * and marked for redrawing.
 */
#include "documents/bodywindow/BodySpelling.h"

#include "core/errors/HandleErrors.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "dialogs/spellwindow/frmDico.h"
#include "documents/bodywindow/BodyCursor.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/BodySearch.h"

#include <QPointer>

namespace body {

namespace {

const QString kSpellingTitle = QStringLiteral("Orthographe");

} // namespace

BodySpelling::BodySpelling(frmDFCorps* corps) : QObject(corps), corps_(corps)
{
    setObjectName(QStringLiteral("BodySpelling"));
}

BodySpelling* BodySpelling::of(frmDFCorps* corps)
{
    if (auto* existing = corps->findChild<BodySpelling*>(QStringLiteral("BodySpelling"), Qt::FindDirectChildrenOnly))
        return existing;
    return new BodySpelling(corps);
}

void BodySpelling::FromZuvDico(int Msg, const QVariantList& ARG)
{
    const QString word = corps_->document().devis() ? QStringLiteral("Devis") : QStringLiteral("Facture");
    handleErrors(word + QStringLiteral(" (FADico)"), [&] {
        switch (Msg) {
        case 6:
            // A second start during a walk would reset stop_ and checking_ under the loop that is
            // using them, so it is ignored.
            if (!running_)
                walk();
            break;
        case 7:
            if (checking_ != 0)
                placeCursor(corps_, checking_, kDesignationColumn);
            break;
        case 4:
            if (checking_ != 0)
                write(ARG.value(0).toString());
            break;
        case 3:
            stop_ = true;
            break;
        default: // 1 goes on; 2 and 5 ask nothing of the body
            break;
        }
    });
}

void BodySpelling::walk()
{
    BodyDocument& doc = corps_->document();
    // Text still being typed must reach the document first, or the check would read the old line.
    // A refused cell cancels the walk.
    if (doc.readOnly() || (windowHooks().validateCell && !windowHooks().validateCell(corps_)))
        return;
    running_ = true;
    stop_ = false;
    AfficheEtat(QStringLiteral("Vérification en cours ..."));
    const int depart = corps_->screen().currentLine();
    int fin = doc.store().count();
    bool reprise = false;
    QPointer<frmDFCorps> corps(corps_);
    for (int n = depart; corps && !stop_;) {
        // With 10 lines and the cursor on 4, the first pass searches after 4 up to 10. It ends
        // with n at 0, so the second pass starts from the top, with 4 as its bound.
        n = nextDesignation(doc.store(), n, fin);
        if (n != 0) {
            check(n);
            continue;
        }
        // Reaching the end of the second pass closes the walk without asking again.
        if (reprise) {
            AfficheMessage(QStringLiteral("i#La zone de vérification a été parcourue."), kSpellingTitle);
            break;
        }
        if (AfficheMessage(QStringLiteral("?#La zone de vérification a été parcourue.@@Souhaitez-vous poursuivre la "
                                          "vérification@ depuis le début ?"),
                           kSpellingTitle, QStringLiteral("&Oui;+-&Non"))
            != 1)
            break;
        reprise = true;
        fin = depart;
    }
    // The dialog stayed loaded between the lines; the walk is over.
    if (frmDico* dialog = frmDico::instance())
        dialog->requestUnload();
    checking_ = 0;
    running_ = false;
    if (corps)
        corps_->showStatus();
}

void BodySpelling::check(int ligne)
{
    // Set before the dialog is called, because its messages 4 and 7 act on this line.
    checking_ = ligne;
    placeCursor(corps_, ligne, kDesignationColumn);
    frmDico::VerifOrthoSurForm(corps_, this, corps_->document().store().line(ligne).Libelle);
}

void BodySpelling::write(const QString& texte)
{
    BodyDocument& doc = corps_->document();
    LineStore& store = doc.store();
    // The document may have lost lines since the check began.
    if (checking_ > store.count())
        return;
    DeferredRedraw::Bracket bracket(doc.redraw());
    store.at(checking_).Libelle = texte;
    // When the store's current record is a copy of this same line, it is read again. Otherwise it
    // would keep the text from before the correction.
    if (store.current().NumBuf == store.line(checking_).NumBuf)
        store.OpereLigne(kRead, checking_);
    doc.setModified(true);
    doc.redraw().markLines(checking_, checking_);
}

} // namespace body
