/*
 * Connects the body window to its side forms by filling the designation editor hook and wrapping
 * the button and action hooks, which still pass on what is not handled here. The surveys share one
 * path: the cell is validated, the formulas are reset, the entry form runs, and its result is
 * stored and recomputed unless the document is read-only. A true result means the command was
 * dealt with, even if it ended in a message or was stopped by the validation.
 */
#include "documents/bodywindow/SideForms.h"

#include "core/errors/HandleErrors.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"
#include "documents/bodywindow/BodyFinder.h"
#include "documents/bodywindow/BodySpelling.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/designationwindow/frmDFDesign.h"
#include "documents/editor/BodySettings.h"
#include "documents/editor/BodySurvey.h"
#include "documents/editor/LineSurvey.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/ModifValeurLigne.h"
#include "documents/editor/RecalculeBloc.h"

#include <functional>

namespace body {

namespace {

constexpr int kInfosButton = 3;
constexpr int kSurveyButton = 6;
constexpr int kImportButton = 9;
constexpr int kQuantityColumn = 14;

// Runs body under handleErrors with a context made of the document word and the tag, such as
// "Devis (AImp)" or "Facture (AImp)".
template <class Body>
void guarded(frmDFCorps* w, const char* tag, Body&& body)
{
    const QString word = w->document().devis() ? QStringLiteral("Devis") : QStringLiteral("Facture");
    handleErrors(word + QLatin1String(tag), std::forward<Body>(body));
}

// With no validation hook installed, the cell counts as valid.
bool validated(frmDFCorps* w) { return !windowHooks().validateCell || windowHooks().validateCell(w); }

int currentLine(frmDFCorps* w) { return w->screen().currentLine(); }
// The reference points into the store and follows the current line only at the moment of the call,
// so it is fetched again after anything that may move the cursor.
const LigneDocument& currentRecord(frmDFCorps* w) { return w->document().store().line(currentLine(w)); }

// The first call creates the window as a direct child of the body and initialises it; later calls
// find that same child. InitForm is therefore run once per body, and Qt deletes the window with
// its parent.
frmDFDesign* designWindow(frmDFCorps* w)
{
    if (auto* existing = w->findChild<frmDFDesign*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* design = new frmDFDesign(w);
    design->InitForm(&w->document(), stationSection(), settingsPrefix(w->document().devis()));
    return design;
}

std::optional<QString> editDesignation(frmDFCorps* w, const QString& texte)
{
    return designWindow(w)->Edite(w, currentLine(w), texte);
}

// F5.
bool lineInformation(frmDFCorps* w)
{
    // Starts true so that the subtotal message counts as an answer. It becomes false only when no
    // information hook is installed.
    bool done = true;
    guarded(w, " (AInfo)", [&] {
        if (currentRecord(w).Type == kSubtotal) {
            AfficheMessage(QStringLiteral("i#Les informations ne concernent@pas les sous-totaux."),
                           QStringLiteral("Infos"));
            return;
        }
        done = bool(windowHooks().lineInformation);
        if (done)
            windowHooks().lineInformation(w);
    });
    return done;
}

void prepareSurvey(frmDFCorps* w, BodySurvey& s)
{
    s.setNomParent(QStringLiteral("Corps") + w->document().opening().TypeDF);
    s.DecQtt(documentSettings().DecQte);
}

// Runs a survey command once the current cell is validated; false when
// the document has no survey.
bool withSurvey(frmDFCorps* w, const std::function<void(BodySurvey* s)>& run)
{
    BodySurvey* s = w->survey();
    if (!s)
        return false;
    // The result is true even when validation stops the command, since the survey exists and the
    // refusal belongs to the cell.
    guarded(w, " (AMetre)", [&] {
        if (validated(w))
            run(s);
    });
    return true;
}

// F8: the survey of the current line; its result becomes the quantity.
bool lineSurvey(frmDFCorps* w)
{
    return withSurvey(w, [w](BodySurvey* s) {
        const int n = currentLine(w);
        const LigneDocument& l = currentRecord(w);
        if (n == 0)
            return;
        if (l.Type == kSubtotal) {
            AfficheMessage(QStringLiteral("i#Les métrés ne concernent@pas les sous-totaux."), QStringLiteral("Métré"));
            return;
        }
        BodyDocument& doc = w->document();
        // The surveys around the line first, so that their variables exist.
        s->InitFormules(true, true);
        prepareSurvey(w, *s);
        for (const QString& f : surveysAround(doc.store(), doc.surveyFormula(), n))
            if (!f.isEmpty())
                s->Calcule(f, false, false);
        // On a read-only document the form still opens, but whatever it returns, nothing below is
        // stored.
        if (!s->Saisie(w, l.FormuleMetre, false, false, false, doc.readOnly()) || doc.readOnly())
            return;
        // The bracket lives until the end of the lambda, so it spans the stored survey, the
        // recalculation and the marking of the line.
        DeferredRedraw::Bracket bracket(doc.redraw());
        LigneDocument& ligne = doc.store().at(n);
        ligne.FormuleMetre = s->Formules();
        ligne.ResultatMetre = s->Resultats();
        // A line without a quantity keeps its survey all the same.
        if (!ModifValeurLigne(doc, n, kQuantityColumn, s->Qtt(), true))
            MajBlocExterne(doc, n, std::nullopt, true);
        doc.redraw().markLines(n, n);
    });
}

// Ctrl+F8: the survey of the whole document, kept on line 0.
bool documentSurvey(frmDFCorps* w)
{
    return withSurvey(w, [w](BodySurvey* s) {
        BodyDocument& doc = w->document();
        s->InitFormules(true, true);
        prepareSurvey(w, *s);
        if (!s->Saisie(w, doc.surveyFormula(), false, false, true, doc.readOnly()) || doc.readOnly())
            return;
        // Confirming the form without a change must neither mark the document modified nor
        // recompute its blocks.
        if (s->Formules() == doc.surveyFormula() && s->Resultats() == doc.surveyResult())
            return;
        doc.setDocumentSurvey(s->Formules(), s->Resultats());
        doc.setModified(true);
        // The lines' surveys read the document's variables.
        recomputeAllBlocks(doc);
    });
}

// F11.
bool openImport(frmDFCorps* w)
{
    bool done = true;
    guarded(w, " (AImp)", [&] {
        // The line's place is checked before the hook: a continuation is refused first, then a
        // component of a work. Both refusals show their message and leave done true.
        const LigneDocument& l = currentRecord(w);
        const QString title = QStringLiteral("Import");
        if (isContinuation(l.Type)) {
            AfficheMessage(QStringLiteral("i#L'import n'est pas autorisé@à l'intérieur d'un libellé."), title);
            return;
        }
        if (isComponent(l.Type, l.NivOuv)) {
            AfficheMessage(QStringLiteral("i#L'import n'est pas autorisé@à l'intérieur d'un ouvrage."), title);
            return;
        }
        done = bool(windowHooks().importForm);
        if (done)
            windowHooks().importForm(w);
    });
    return done;
}

} // namespace

void installSideForms()
{
    // This hook is replaced outright, while the two below keep the earlier handler in their
    // capture and fall back on it.
    windowHooks().designationEditor = editDesignation;
    auto button = windowHooks().button;
    windowHooks().button = [button](frmDFCorps* w, int index) {
        switch (index) {
        case kInfosButton: return lineInformation(w);
        case kSurveyButton: return lineSurvey(w);
        case kImportButton: return openImport(w);
        default: return button && button(w, index);
        }
    };
    auto action = windowHooks().action;
    windowHooks().action = [action](frmDFCorps* w, BodyAction a) {
        switch (a) {
        case BodyAction::DocumentSurvey:
            return documentSurvey(w);
        case BodyAction::Search:
            BodyFinder::of(w)->open();
            return true;
        case BodyAction::SpellCheck:
            BodySpelling::of(w)->FromZuvDico(6, {});
            return true;
        default:
            return action && action(w, a);
        }
    };
}

} // namespace body
