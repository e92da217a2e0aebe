/*
 * Prints a list's current view. ImprimeVue settles the layout type and number, then either asks
 * the print dialog or, in quick mode, goes straight on with a layout made for this print, and
 * launches the engine with the list as its source. GenereParamEdition serves both ways: it builds
 * a layout from the view's columns and saves it in the layouts database. The view's record keeps
 * the number of its layout, so it is read again after a step that may have changed it.
 */
#include "lists/print/ImprimeVue.h"

#include "core/messages/AfficheMessage.h"
#include "lists/print/ListLayout.h"
#include "lists/views/SavedViews.h"
#include "lists/window/frmZUVListe.h"
#include "printing/layouts/LayoutStore.h"
#include "company/lifecycle/BasesSociete.h"

#include <QWidget>

namespace lists {

namespace {

const QString kModelType = QStringLiteral("SYS_MODELE");
constexpr int kModelNumber = 1;
// Generated layouts keep every item they are given.
const QRect kWholePage(QPoint(0, 0), QPoint(30000, 30000));

// The list's saved view, where the print dialog keeps the view's layout.
class ViewLayout : public printing::ViewRecord {
public:
    ViewLayout(dao::Database* db, const SavedView& view, const QString& type)
        : db_(db), id_(view.id), type_(type), number_(view.paramNum)
    {
    }
    int ParamNum() const override { return number_; }
    void setParamNum(int number) override
    {
        // The member follows a write that succeeded; after a failed one, ParamNum still gives the
        // old number.
        if (writeViewParameter(db_, id_, type_, number))
            number_ = number;
    }

private:
    dao::Database* db_;
    qint32 id_;
    QString type_;
    int number_;
};

} // namespace

int GenereParamEdition(frmZUVListe* liste, const QString& typeParam, int, bool rapide)
{
    if (!liste)
        return 0;
    const frmZUVListe::ViewInfo infos = liste->GetInfosVueCourante();
    const std::shared_ptr<dao::Database> base = baseEditions();
    // The model may be missing; viewLayout then starts from its built-in layout.
    const std::optional<printing::Layout> model = printing::readLayout(base.get(), kModelType, kModelNumber);
    printing::Layout layout = viewLayout(infos.nomVue, infos.columns, model);
    const SavedView vue = readView(liste->GetDb().get(), liste->GetType(), infos.idVue);
    layout.type = typeParam;
    // -99 goes in where there is no number to reuse. A view linked to layout 7 saves under 7
    // again, but passes -99 in quick mode so that its own layout is not overwritten. The number
    // really used is the one returned below.
    layout.number = rapide || vue.paramNum <= 0 ? -99 : vue.paramNum;
    const int number = printing::EnregistreParamEdition(base.get(), layout, kWholePage);
    // A quick print's layout is deleted after the print: the view keeps its own.
    if (number > 0 && !rapide && vue.found)
        writeViewParameter(liste->GetDb().get(), vue.id, typeParam, number);
    return number;
}

void ImprimeVue(frmZUVListe* liste, printing::Edition& edition, bool rapide)
{
    if (!liste)
        return;
    // A button that changes data was pressed since the list was read.
    if (liste->flagModif())
        liste->RegénèreRcs();
    // Counted after the possible new read above, so the test sees the lines as they are now.
    if (liste->NbrTotal() == 0) {
        AfficheMessage(QStringLiteral("!#Impression impossible : la liste est vide."), QStringLiteral("Impression"));
        return;
    }
    printing::setListPrinting(true);
    const SavedView vue = readView(liste->GetDb().get(), liste->GetType(), liste->IdVue());
    // What the caller set wins; the view's own type and number fill the gaps.
    if (edition.typeParam.isEmpty())
        edition.typeParam = vue.paramType;
    if (!rapide && edition.numParam <= 0)
        edition.numParam = vue.paramNum;
    int generated = 0;
    // Made before the display is held, so the return on failure has no SynchroAff to undo.
    if (rapide) {
        generated = GenereParamEdition(liste, edition.typeParam, 0, true);
        if (generated <= 0) {
            // A print that cannot start says so rather than print nothing.
            AfficheMessage(QStringLiteral("!#Impression impossible : la mise en page de la liste@n'a pas pu être préparée."),
                           QStringLiteral("Impression"));
            return;
        }
    }
    liste->SynchroAff(0);
    bool print = true;
    if (rapide) {
        edition.destination = QLatin1Char('I');
        edition.numParam = generated;
    } else {
        // A list whose type has no layout yet is printed on one made from
        // its view: the print dialog had nothing to offer and Valider stayed
        // grey.
        if (!edition.typeParam.isEmpty()) {
            const std::shared_ptr<dao::Database> base = edition.base ? edition.base : baseEditions();
            const int shown = printing::LitParamDefaut(base.get(), edition.typeParam);
            // A default number alone is not enough, since its layout may be gone. In both cases
            // one is made from the view, and its number is what the dialog proposes.
            if (shown <= 0 || !printing::ExisteParamEdition(base.get(), edition.typeParam, shown)) {
                const int made = GenereParamEdition(liste, edition.typeParam, 0, false);
                if (made > 0)
                    edition.numParam = made;
            }
        }
        // The view is read again because GenereParamEdition may just have linked it to a new
        // layout; vue still holds the number from before.
        ViewLayout view(liste->GetDb().get(), readView(liste->GetDb().get(), liste->GetType(), liste->IdVue()),
                        edition.typeParam);
        printing::PrintDialogRequest request;
        request.typeParam = edition.typeParam;
        request.numero = edition.numParam;
        request.mode = edition.destination;
        // A list without a saved view has no record to keep the choice in. The request holds the
        // address of a local, which must live until the dialog returns.
        if (vue.found)
            request.rcsVue = &view;
        const auto choice = printing::SaisieEdition(request);
        // When the dialog is cancelled, the caller's edition keeps its destination and number, and
        // nothing is launched.
        print = choice.valid;
        if (print) {
            edition.destination = choice.mode;
            edition.numParam = choice.numero;
            edition.exemplaires = choice.exemplaires;
        }
    }
    if (print) {
        edition.liste = liste;
        edition.source = liste;
        // A quick print has no form to call back; otherwise the list itself takes that part.
        edition.feuille = rapide ? nullptr : liste;
        edition.titre = liste->windowTitle();
        if (!edition.base)
            edition.base = baseEditions();
        liste->setEditionEnCours(true);
        printing::LanceEdition(edition);
        liste->setEditionEnCours(false);
    }
    if (rapide)
        printing::deleteLayout(edition.base ? edition.base.get() : baseEditions().get(), edition.typeParam, generated);
    liste->SynchroAff(1);
}

void ImprimeListe(frmZUVListe* liste)
{
    if (!liste)
        return;
    printing::Edition edition;
    // With the type already set, ImprimeVue does not take the view's, and the generated layout is
    // saved under the model's type.
    edition.typeParam = kModelType;
    edition.titre = liste->GetTitre();
    ImprimeVue(liste, edition, true);
}

void CentreSurFeuille(QWidget* reference, QWidget* feuille)
{
    if (!reference || !feuille)
        return;
    const QRect r = reference->frameGeometry();
    const QRect f = feuille->frameGeometry();
    // A form 400 wide over one at 100 and 800 wide goes to 100 + 200 = 300. One 500 wide over a
    // form at 0 and 300 wide would land at -100 and is held at 0.
    feuille->move(qMax(0, r.left() + (r.width() - f.width()) / 2), qMax(0, r.top() + (r.height() - f.height()) / 2));
}

} // namespace lists
