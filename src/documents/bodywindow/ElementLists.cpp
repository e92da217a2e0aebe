/*
 * Runs the article and work lists from which library elements are brought into a body's lines.
 * open() shows a list again if it is still loaded, else opens one owned by CellLists; the list's
 * events reach FromZUVListe through the function set by installElementLists(). There the list is
 * remembered, placed on the line's reference, hidden or integrated according to the button code.
 * One list of each kind is kept, and showing one hides the other. Their check boxes are stored as
 * strings of 0 and 1 in the document's settings.
 */
#include "documents/bodywindow/ElementLists.h"

#include "core/messages/AfficheEtat.h"
#include "core/format/SqlText.h"
#include "core/forms/FormTable.h"
#include "core/records/VerifieExistence.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/CellLists.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/ElementIntegration.h"
#include "documents/editor/LineTypes.h"
#include "library/articles/ArticleTable.h"
#include "library/listfilters/FiltresListe.h"
#include "library/listfilters/RechercheFamille.h"
#include "library/works/WorkTable.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/ListOwner.h"
#include "lists/window/MarkedCodes.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdCoche.h"
#include "platform/dao/Recordset.h"
#include "platform/win/Beep.h"

namespace body {

namespace {

// The one type tested for: a list of any other type is treated as a work list.
const QString kArticles = QStringLiteral("ELEMARTDF");

// Button 5: the library record of the line's element.
bool openRecord(frmDFCorps* corps)
{
    // Without lines there is no current one to read. The button still counts as handled, here and
    // after a beep.
    if (!corps->document().store().count() || (windowHooks().validateCell && !windowHooks().validateCell(corps)))
        return true;
    BodyDocument& doc = corps->document();
    const LigneDocument& l = doc.store().line(corps->screen().currentLine());
    const QString reference = l.CodeElem.trimmed();
    if (isSectionOrSubtotal(l.Type) || l.Type == u' ' || reference.isEmpty()) {
        win::Beep();
        return true;
    }
    AfficheEtat(QStringLiteral("Fiche ..."));
    // Works and sub-works are looked up among the works, all other remaining types among the
    // articles.
    const records::ExistenceTable& elements =
        l.Type == kWork || l.Type == kSubWork ? records::kWorkTable : records::kArticleTable;
    // Held until the end of the function, because the context gets only its raw pointer.
    auto table = elements.open(&doc.database());
    ContexteExistence c =
        records::existenceContext(elements, table.get(), {.mode = kExistenceOpen, .form = corps, .code = reference});
    VerifieExistence(c);
    return true;
}

} // namespace

ElementLists::ElementLists(frmDFCorps* corps) : QObject(corps), corps_(corps)
{
    // of() finds the instance by this name among the body's direct children, so both must stay the
    // same.
    setObjectName(QStringLiteral("ElementLists"));
}

ElementLists::~ElementLists()
{
    // The lists belong to the main window: they go with the body.
    for (lists::frmZUVListe* l : {articles_.data(), ouvrages_.data()})
        if (l)
            l->deleteLater();
}

ElementLists* ElementLists::of(frmDFCorps* corps)
{
    if (auto* existing = corps->findChild<ElementLists*>(QStringLiteral("ElementLists"), Qt::FindDirectChildrenOnly))
        return existing;
    return new ElementLists(corps);
}

bool ElementLists::isWorkList(lists::frmZUVListe* F) const
{
    return F && F->GetType().compare(kArticles, Qt::CaseInsensitive) != 0;
}

bool ElementLists::showAgain(const QString& typeListe)
{
    const bool ouvrages = typeListe.compare(kArticles, Qt::CaseInsensitive) != 0;
    lists::frmZUVListe* liste = ouvrages ? ouvrages_ : articles_;
    // False makes open() create a new list, either because none was kept or because it has been
    // unloaded since.
    if (!liste || liste->isUnloaded())
        return false;
    if (lists::frmZUVListe* autre = ouvrages ? articles_ : ouvrages_)
        autre->hide();
    liste->show();
    if (liste->isMinimized())
        liste->showNormal();
    liste->raise();
    liste->activateWindow();
    position(liste);
    return true;
}

void ElementLists::open(bool ouvrages)
{
    if (corps_->readOnly())
        return;
    if (windowHooks().validateCell && !windowHooks().validateCell(corps_))
        return;
    const QString type = ouvrages ? QStringLiteral("ELEMOUVDF") : kArticles;
    // Under the main window, as from the reference column.
    if (!showAgain(type))
        lists::OuvreListe(forms::mainWindow(), type, CellLists::of(corps_), QStringLiteral("Selection"));
}

void ElementLists::kept(lists::frmZUVListe* F)
{
    if (isWorkList(F))
        ouvrages_ = F;
    else
        articles_ = F;
    // The list just remembered is the one in front, so the other kind is hidden.
    if (lists::frmZUVListe* autre = isWorkList(F) ? articles_ : ouvrages_)
        autre->hide();
    setBoxes(F);
}

void ElementLists::setBoxes(lists::frmZUVListe* F)
{
    const BodySettings& s = corps_->document().settings();
    const QString reglage = isWorkList(F) ? s.listeOuvrages : s.listeArticles;
    for (auto* c : F->findChildren<ctl::StdCoche*>(QStringLiteral("Coche"))) {
        // Box 9 matches character 0 and box 12 character 3: with "0101", boxes 10 and 12 are
        // ticked. Boxes beyond the end of the string keep their state.
        const int k = c->property("Index").toInt() - 9;
        if (k >= 0 && k < reglage.size())
            c->setValeur(reglage.at(k) == u'1' ? 1 : 0);
    }
}

void ElementLists::boxClicked(lists::frmZUVListe* F, int index)
{
    BodyDocument& doc = corps_->document();
    // Both settings are copied because they are stored together; `reglage` refers to the one that
    // changes.
    QString articles = doc.settings().listeArticles;
    QString ouvrages = doc.settings().listeOuvrages;
    QString& reglage = isWorkList(F) ? ouvrages : articles;
    const int k = index - 9;
    for (auto* c : F->findChildren<ctl::StdCoche*>(QStringLiteral("Coche")))
        if (c->property("Index").toInt() == index) {
            // Filled up with zeros as far as needed: "1" with box 12 ticked becomes "1000", then
            // "1001".
            while (reglage.size() <= k)
                reglage += QLatin1Char('0');
            reglage[k] = c->valeur() ? u'1' : u'0';
        }
    doc.setElementListSettings(articles, ouvrages);
}

// The list comes up on the current line's reference.
void ElementLists::position(lists::frmZUVListe* F)
{
    const LineStore& store = corps_->document().store();
    const QString reference = store.line(corps_->screen().currentLine()).CodeElem.trimmed();
    if (reference.isEmpty())
        return;
    const QString table = isWorkList(F) ? QStringLiteral("ElementOuv") : QStringLiteral("ElementArt");
    F->Chercher(table + QStringLiteral(".Code = ") + sqlText(reference), lists::ListEngine::FindFrom::First,
                reference);
}

void ElementLists::integrate(lists::frmZUVListe* F)
{
    if (F->NbrTotal() == 0)
        return;
    BodyDocument& doc = corps_->document();
    const bool ouvrages = isWorkList(F);
    AfficheEtat(ouvrages ? QStringLiteral("Intégration des ouvrages en cours ...")
                         : QStringLiteral("Intégration des articles en cours ..."));
    const QString reglage = ouvrages ? doc.settings().listeOuvrages : doc.settings().listeArticles;
    // The first character is box 9: ticked, the list stays open after the integration.
    const bool garde = reglage.startsWith(QLatin1Char('1'));
    // Read before the marks are walked: that moves the list.
    const bool selection = F->NbrSelect() > 0;
    QStringList codes;
    // Marked elements come first; with none marked, the list's current record is taken if it is
    // valid.
    if (selection)
        codes = lists::markedCodes(F);
    else if (F->EnregValide())
        codes << F->GetID().toString();
    GridScreen& ecran = corps_->screen();
    const int ligne = ecran.currentLine();
    const int rang = ecran.currentRow();
    // Line numbers shift when elements come in, so the line is found again by its NumBuf, read
    // before the integration. If it is not found, the old number serves.
    const qint32 id = doc.store().line(ligne).NumBuf;
    const IntegrationResult r = IntegreElements(doc, ligne, codes, ouvrages);
    // The cursor stays on its line, below what came in.
    int ici = ligne;
    for (int n = 1; n <= doc.store().count(); ++n)
        if (doc.store().line(n).NumBuf == id) {
            ici = n;
            break;
        }
    // The row goes down by the visible lines added, but not past the last: of 20 rows, row 5 with
    // 4 added gives 9, and row 18 gives 20.
    ScreenChange c = ecran.place(ici, std::min(ecran.rows(), rang + r.visibles));
    c.full = true;
    doc.store().OpereLigne(kRead, ici);
    corps_->refresh(c);
    if (!garde) {
        F->hide();
        corps_->activateWindow();
        // After a single unmarked pick the cursor moves on to the right; after marked ones it
        // stays in its cell.
        if (!selection) {
            ScreenChange droite = ecran.moveRight();
            corps_->refresh(droite);
        }
    }
    AfficheEtat(QString());
}

void ElementLists::FromZUVListe(lists::frmZUVListe* F, int indexBouton)
{
    if (!F)
        return;
    switch (indexBouton) {
    case -2:
        kept(F);
        return;
    case -3:
        position(F);
        return;
    case 0:
        // Set before hiding so that the list stays loaded and showAgain() can bring it back.
        F->setNoUnload(true);
        F->hide();
        return;
    case 1:
        F->setNoUnload(true);
        integrate(F);
        return;
    default:
        break;
    }
    // The two ranges overlap on purpose of use: 9 only stores its box, 10 to 12 store it and then
    // filter by family, 13 only filters.
    if (indexBouton >= 9 && indexBouton <= 12)
        boxClicked(F, indexBouton);
    if (indexBouton >= 10 && indexBouton <= 13) {
        // Each kind of list has its own family, so filtering one leaves the other's as it was.
        const bool ouvrages = isWorkList(F);
        FiltreListeFamille(F, indexBouton, ouvrages ? familleOuvrages_ : familleArticles_,
                           ouvrages ? QStringLiteral("FAMOUV") : QStringLiteral("FAMART"));
    }
}

void installElementLists()
{
    // The ElementLists object is fetched at each event, and so is made when a body first needs it.
    CellLists::elementList() = [](frmDFCorps* corps, lists::frmZUVListe* F, int indexBouton) {
        ElementLists::of(corps)->FromZUVListe(F, indexBouton);
    };
    // Only button 5 is answered; any other index returns false.
    windowHooks().button = [](frmDFCorps* corps, int index) { return index == 5 && openRecord(corps); };
}

} // namespace body
