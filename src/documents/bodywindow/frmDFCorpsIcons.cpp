/*
 * Drives the icon bar and the window's own icons. The icon states are computed from a context made
 * of the document and its current line; a click builds that context afresh, so a greyed icon does
 * nothing even if the bar was not yet updated. Edits to the lines then go through act(), which
 * applies the refusals for read-only documents and selections, while the other icons call their
 * function directly.
 */
#include "documents/bodywindow/frmDFCorps.h"

#include "company/information/CompanyIdentity.h"
#include "core/forms/OuvreSiteWeb.h"
#include "core/format/SqlText.h"
#include "core/messages/AfficheMessage.h"
#include "core/system/Calculatrice.h"
#include "documents/bodywindow/BodyIconBar.h"
#include "documents/bodywindow/ElementLists.h"
#include "documents/engine/PressePapierLignes.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/win/Beep.h"

using namespace body;

namespace {

constexpr QChar kSupply{u'F'};

} // namespace

IconContext frmDFCorps::iconContext() const
{
    IconContext c;
    c.readOnly = document_->readOnly();
    c.distributorLink = company::distributorLinkOn();
    // Without an open document there is no current line to read, so the context stops here with
    // empty distributor fields.
    if (!c.distributorLink || !opened_)
        return c;
    const LigneDocument& l = document_->store().line(screen_->currentLine());
    const QString code = l.Type == kSupply ? l.CodeElem.trimmed() : QString();
    // The code is stored before the query, so an article that is not found is not looked up again
    // either. Moving between lines of the same article runs one query in all; a line of another
    // type has an empty code, which clears the texts without a query.
    if (code != distributorCode_) {
        distributorCode_ = code;
        distributorInfo_.clear();
        distributorUrl_.clear();
        if (!code.isEmpty()) {
            auto rs = document_->database().OpenRecordset(
                QStringLiteral("SELECT InfoCSO, URLCSO FROM ElementArt WHERE Code = ") + sqlText(code),
                dao::dbOpenSnapshot);
            if (!rs->Eof()) {
                distributorInfo_ = rs->Fields(QStringLiteral("InfoCSO")).Value().toString();
                distributorUrl_ = rs->Fields(QStringLiteral("URLCSO")).Value().toString();
            }
        }
    }
    c.distributor = {distributorInfo_, distributorUrl_};
    return c;
}

void frmDFCorps::updateIcons()
{
    if (PanIcone)
        PanIcone->setStates(iconStates(iconContext()));
}

void frmDFCorps::Icone_Click(int Index)
{
    if (!opened_ || Index < 0 || Index >= kBodyIcons)
        return;
    const IconContext c = iconContext();
    // The greyed test comes first, so that a refused icon does not validate the text being typed.
    if (iconStates(c)[size_t(Index)].greyed || !validateCell())
        return;
    const bool lines = screen_->hasSelection();
    switch (Index) {
    case kIconSave: act(BodyAction::SaveStay); break;
    case kIconPrint: Imprime(); break;
    case kIconRepaginate:
        Repagine();
        showPagination();
        break;
    // Without lines chosen, the clipboard icons act on the text typed.
    case kIconCut:
        if (lines)
            act(BodyAction::Cut);
        else if (Cellule->isVisible())
            Cellule->cut();
        break;
    case kIconCopy:
        if (lines)
            act(BodyAction::Copy);
        else if (Cellule->isVisible())
            Cellule->copy();
        break;
    case kIconPaste:
        // Paste looks at the line clipboard, not at the selection: lines copied earlier win over
        // text, even while a cell is being typed in.
        if (!PressePapierLignes().empty())
            act(BodyAction::Paste);
        else if (Cellule->isVisible())
            Cellule->paste();
        break;
    case kIconSection: act(BodyAction::InsertSection); break;
    case kIconArticles:
    case kIconWorks:
        if (lines) {
            win::Beep();
            break;
        }
        // The same lists serve both icons; the argument is true for works and false for articles.
        ElementLists::of(this)->open(Index == kIconWorks);
        break;
    case kIconSubtotal: act(BodyAction::InsertSubtotal); break;
    case kIconSearch: act(BodyAction::Search); break;
    case kIconSpelling: act(BodyAction::SpellCheck); break;
    case kIconCalculator: LanceCalculatrice(); break;
    case kIconDisplayMode: nextMode(); break;
    case kIconCloseBar: BasculeBarreIcones(); break;
    case kIconDistributor:
        if (!OuvreSiteWeb(c.distributor.url.trimmed()))
            AfficheMessage(QStringLiteral("i#Impossible d'accéder au navigateur Internet."), QStringLiteral("Internet"));
        break;
    default: break;
    }
    // The cases end with break rather than return so that the status line is refreshed whatever
    // the icon did.
    showStatus();
}

void frmDFCorps::IconeForm_Click(int Index)
{
    if (!opened_)
        return;
    switch (Index) {
    case 0:
        // The main window gets its normal look back before the body is minimised; the full-screen
        // setting itself is left on.
        if (document_->settings().pleinEcran)
            MajFenetrePrincipale(false);
        showMinimized();
        break;
    case 1:
        // The switch is dropped when the cell does not validate, so its text stays under the
        // cursor to be corrected.
        if (validateCell())
            BasculePleinEcran();
        break;
    case 2:
        quit();
        break;
    default:
        break;
    }
}
