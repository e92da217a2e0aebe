/*
 * Collects a component change request, checks and confirms it, then hands it to componentupdate,
 * which does the writing. The mode is fixed in charge and decides which fields show and how lists
 * open. Entering a field stores its text in former_, and leaving it compares against that to
 * decide whether the code must be looked up again. Lists opened by search answer through
 * FromZUVListe, which fills the same fields and labels. Which works a run takes comes from the
 * works field, its label and the kept list together, so code that changes one of them must keep
 * the others in step.
 */
#include "estimate_tools/componentupdatewindow/frmRempCompo.h"

#include "company/fields/DecimalFields.h"
#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/format/SqlText.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/records/VerifieExistence.h"
#include "core/settings/DocumentSettings.h"
#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "estimate_tools/componentupdate/ComponentUpdate.h"
#include "library/listfilters/RechercheFamille.h"
#include "library/works/WorkTable.h"
#include "library/works/WorkProgress.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/KeptList.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/entry/EntryFormat.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include <optional>

namespace {

constexpr int kDroit = 37;
const QString kTitre = QStringLiteral("Modification des composantes");
const QString kTous = QStringLiteral("Tous");
const QString kSelection = QStringLiteral("Sélection");
const QString kCodeFormat = QStringLiteral("A20 Car=M RCH Sel=-1");

} // namespace

frmRempCompo::frmRempCompo(QWidget* parent)
    : printing::EditionWindowFrame(QStringLiteral("frmRempCompo"),
                                   QStringLiteral("Modification des composantes des ouvrages"), parent)
{
    setKeys({Qt::ShiftModifier, false});
    build();
}

frmRempCompo::~frmRempCompo() = default;

lists::frmZUVListe* frmRempCompo::listeOuvrages() const
{
    return liste_;
}

void frmRempCompo::build()
{
    grille_ = criteriaGrid();
    const char* const captions[] = {"Sélection des ouvrages:", "Composante à remplacer:",
                                    "Composante de remplacement:", "Quantité de la composante:"};
    for (int i = 0; i < 4; ++i)
        Saisie[size_t(i)] = addCriterion({i, QString::fromUtf8(captions[i]), entry::TypeText,
                                          i == 3 ? QStringLiteral("N8.0 AFF=0: Cad=G Plg=0->") : kCodeFormat,
                                          i == 3 ? 60 : 220, i, true},
                                         &Label[size_t(i)], &Texte[size_t(i)]);
    // The works field keeps its place in the grid while the text stands over it.
    QSizePolicy policy = Saisie[0]->sizePolicy();
    // Qt layouts give a hidden widget no room by default. Without this the row could collapse and
    // Saisie[0]->geometry(), which places TxtTous, would no longer describe the field's cell.
    policy.setRetainSizeWhenHidden(true);
    Saisie[0]->setSizePolicy(policy);
    // Stands over the blank works field to say which works a run takes.
    TxtTous = new QLabel(kSelection, this);
    TxtTous->setObjectName(QStringLiteral("TxtTous"));
    TxtTous->setAutoFillBackground(true);
    // The label is not an entry field, so eventFilter watches it for a click or the pointer
    // entering, and swaps the real field back in.
    TxtTous->installEventFilter(this);
    TxtTous->hide();

    addButtonBar({"&Quitter;Ech", "&Valider;F2"}, Bouton.data(), [this](int n) { Bouton_Click(n); });
}

frmRempCompo* frmRempCompo::ActiveForm(QWidget* F, int Op)
{
    // The right is tested before anything is built, so a refusal returns null with no window to
    // dispose of.
    if (!VerifieDroitAcces(kDroit))
        return nullptr;
    auto* form = new frmRempCompo(F);
    // Marks the window as one that passed the access check, so that release makes its closing call
    // for kDroit. A window built directly through the constructor leaves this false and skips that
    // call.
    form->registered_ = true;
    return openedOver(F, form, form->charge(Op));
}

bool frmRempCompo::charge(int Op)
{
    // Any Op other than 1 or 9 falls back to adding, so an unexpected value does not leave the
    // mode undefined.
    mode_ = Op == 1 ? componentupdate::Remplacement : Op == 9 ? componentupdate::Suppression : componentupdate::Ajout;
    return load(" (AM)", [&] {
        dao::Database* db = companyDatabase().get();
        auto count = db->OpenRecordset(QStringLiteral("SELECT COUNT (*) AS Nombre FROM ElementOuv"), dao::dbOpenSnapshot);
        // Counted once at load. valide later uses this number as the total when the run takes the
        // whole library, so it is not refreshed while the window stays open.
        nbOuvrages_ = count->Eof() ? 0 : count->Fields(0).Value().toInt();
        count->Close();
        ouvrages_ = records::kWorkTable.open(db);
        if (nbOuvrages_ == 0 || VerifieTableVide(ouvrages_.get())) {
            AfficheMessage(QStringLiteral("!#Modification impossible : aucun ouvrage n'a été défini."), kTitre);
            return false;
        }
        articles_ = openTableOnIndex(db, QStringLiteral("ElementArt"), QStringLiteral("Code"));
        ouvrages_->SetLockEdits(false);
        articles_->SetLockEdits(false);
        static const char* const titles[] = {"Ajouter une composante d'ouvrage", "Remplacer une composante d'ouvrage",
                                             "Enlever une composante d'ouvrage"};
        // Turns the mode values 0, 1 and 9 into positions 0, 1 and 2. Removal, mode 9, thus takes
        // the third title and help context 29.
        const int which = mode_ == componentupdate::Ajout ? 0 : mode_ == componentupdate::Remplacement ? 1 : 2;
        setWindowTitle(QString::fromUtf8(titles[which]));
        setProperty("HelpContext", 27 + which);
        disposeByMode();
        CentreFeuille(this);
        AppliqueFormatsDecimales(this);
        AppliqueDecimalesControle(Saisie[3], documentSettings().DecQte);
        // Comes after disposeByMode because it copies the geometry of the works field, and after
        // mode_ is set because the text it shows depends on the mode.
        placeTxtTous(true);
        return true;
    });
}

// Replacement keeps the captions given in build; the two other modes reword the component caption.
// The replacement and quantity rows are never shown together, which is what lets them share one
// grid row.
void frmRempCompo::disposeByMode()
{
    if (mode_ == componentupdate::Ajout)
        Texte[1]->setText(QStringLiteral("Composante à ajouter :"));
    else if (mode_ == componentupdate::Suppression)
        Texte[1]->setText(QStringLiteral("Composante à enlever :"));
    const bool remplacement = mode_ == componentupdate::Remplacement;
    const bool quantite = mode_ == componentupdate::Ajout;
    for (QWidget* w : {static_cast<QWidget*>(Texte[2]), static_cast<QWidget*>(Saisie[2]), static_cast<QWidget*>(Label[2])})
        w->setVisible(remplacement);
    for (QWidget* w : {static_cast<QWidget*>(Texte[3]), static_cast<QWidget*>(Saisie[3]), static_cast<QWidget*>(Label[3])})
        w->setVisible(quantite);
    // The quantity row takes the place of the hidden replacement row.
    if (quantite) {
        // The widgets must leave row 3 before they are added again at row 2. The replacement
        // widgets stay registered in row 2, but they are hidden and take no space there.
        for (int column = 0; column < 3; ++column)
            grille_->removeWidget(grille_->itemAtPosition(3, column)->widget());
        grille_->addWidget(Texte[3], 2, 0);
        grille_->addWidget(Saisie[3], 2, 1);
        grille_->addWidget(Label[3], 2, 2);
    }
    adjustSize();
}

// Passing true covers the works field with the label, and false uncovers it. The text follows the
// current state: a ticked selection first, else "Tous" in add mode and nothing in the two other
// modes, where a blank field still means every work.
void frmRempCompo::placeTxtTous(bool shown)
{
    if (!shown) {
        TxtTous->hide();
        Saisie[0]->show();
        return;
    }
    if (selectionListe())
        TxtTous->setText(kSelection);
    else
        TxtTous->setText(mode_ == componentupdate::Ajout ? kTous : QString());
    TxtTous->setGeometry(Saisie[0]->geometry());
    Saisie[0]->hide();
    TxtTous->raise();
    TxtTous->show();
}

// The selection is not stored as a flag: it is read from a blank works field whose label still has
// text. With A, B and C ticked the field is blank and the label holds "A, B, C", so this is true.
// Clearing the label is therefore enough to drop the selection.
bool frmRempCompo::selectionListe() const
{
    return Saisie[0]->Text().trimmed().isEmpty() && !Label[0]->text().isEmpty();
}

void frmRempCompo::fieldEntered(int index)
{
    guard(" (GF)", [&] {
        // Coming back to the same field, for instance after a refused code, keeps the earlier
        // former_. Reading it again would make the refused text look unchanged and skip its check.
        if (index != focused_) {
            focused_ = index;
            former_ = Saisie[size_t(index)]->Text();
        }
        // Remembers where focus returns after Valider and which field a component list fills. The
        // quantity field, index 3, leaves the previous value in place.
        if (index == 1 || index == 2)
            lastField_ = index;
        else if (index == 0)
            lastField_ = 0;
        QString etat;
        if (index == 0) {
            etat = QStringLiteral("F4 : Sélection des ouvrages");
            placeTxtTous(false);
        } else if (index == 1 || index == 2) {
            etat = companyParameters().RechOuvDefaut
                       ? QStringLiteral("F4 : Liste des ouvrages - Shift F4 : Liste des articles")
                       : QStringLiteral("F4 : Liste des articles - Shift F4 : Liste des ouvrages");
        }
        AfficheEtat(etat);
    });
}

void frmRempCompo::fieldLeft(int index)
{
    // Focus also moves while the window loads or closes, when the tables may not be open, so no
    // check runs then.
    if (closing() || !loaded())
        return;
    guard(" (SLF)", [&] {
        ctl::StdSais* field = Saisie[size_t(index)];
        if (ErreurSaisie()) {
            AfficheErreurSaisie(field);
            return;
        }
        const bool changed = field->Text() != former_;
        if (index == 0) {
            const QString texte = field->Text().trimmed();
            if (texte.isEmpty()) {
                // An erased code must take its label with it. A description left beside a blank
                // field would be read by selectionListe as a ticked selection. When the text was
                // already blank, the label is kept because it may list ticked works.
                if (changed)
                    Label[0]->clear();
                placeTxtTous(true);
            } else if (changed) {
                ContexteExistence contexte = records::existenceContext(records::kWorkTable, ouvrages_.get(),
                                                                       {.form = this,
                                                                        .codeField = field,
                                                                        .label = Label[0],
                                                                        .code = texte,
                                                                        .previous = former_,
                                                                        .withRecordForm = false});
                if (!VerifieExistence(contexte, false, false)) {
                    // Returns before former_ is updated, so the refused code still counts as
                    // changed.
                    DonneFocus(field);
                    return;
                }
            }
            former_ = field->Text();
            // Key 13 is Enter: leaving an accepted works field with it starts Valider directly. A
            // blank field returns here too, so Enter then asks to confirm a run on the selection
            // or on all works.
            if (KeyLostFocus() == 13)
                Bouton_Click(1);
            return;
        }
        if ((index == 1 || index == 2) && changed)
            composanteQuittee(index);
        else
            former_ = field->Text();
    });
}

// Accepts a blank or a known code and makes it the new former_. An unknown code is replaced by
// former_ and focus goes back; the labels need no repair, since litComposante writes them only
// after a match.
bool frmRempCompo::composanteQuittee(int index)
{
    ctl::StdSais* field = Saisie[size_t(index)];
    const QString code = field->Text().trimmed();
    if (code.isEmpty()) {
        Label[size_t(index)]->clear();
        Label[3]->clear();
        former_ = field->Text();
        return true;
    }
    // Articles are tried first, so a code present in both tables shows the article's description
    // and unit.
    if (litComposante(index, code, articles_.get()) || litComposante(index, code, ouvrages_.get())) {
        former_ = field->Text();
        return true;
    }
    AfficheMessage(QStringLiteral("!#Ce code ne fait référence ni à un article,@ni à un ouvrage de la bibliothèque.@@"
                                  "Appuyez sur la touche F4, ou cliquez sur@l'icône de recherche pour consulter la "
                                  "liste."),
                   QStringLiteral("Code inconnu"));
    field->SetText(former_);
    DonneFocus(field);
    return false;
}

// ChercheCle leaves the table on the matching record, and the two reads that follow depend on that
// position. The unit goes to the quantity field's label whichever component field is being filled.
bool frmRempCompo::litComposante(int index, const QString& code, dao::Recordset* table)
{
    if (!ChercheCle(table, QStringLiteral("="), {code}))
        return false;
    Label[size_t(index)]->setText(LitValeurChamp(table, QStringLiteral("Libelle")).toString());
    Label[3]->setText(LitValeurChamp(table, QStringLiteral("Unite")).toString());
    composanteOuvrage_ = table == ouvrages_.get();
    return true;
}

void frmRempCompo::search(int index, bool shift)
{
    guard(" (SR)", [&] {
        if (index == 0) {
            // Reopening the kept list brings back the same window, so the user finds it again
            // instead of a new one.
            if (liste_)
                OuvreFeuille(this, liste_);
            else
                lists::OuvreListe(this, QStringLiteral("ELEMOUV"), this,
                                  mode_ == componentupdate::Ajout ? QStringLiteral("Selection")
                                                                  : QStringLiteral("CompoOuvr"));
        } else if (index == 1 || index == 2) {
            // The list answers later through FromZUVListe, which has only lastField_ to tell it
            // which component field asked.
            lastField_ = index;
            // Shift inverts the company default. With works as default, a plain search opens works
            // and Shift opens articles; with articles as default it is the reverse. The hint in
            // fieldEntered must state the same rule.
            const bool ouvrages = companyParameters().RechOuvDefaut != shift;
            lists::OuvreListe(this, ouvrages ? QStringLiteral("RECHOUV") : QStringLiteral("RECHART"), this,
                              QStringLiteral("Recherche"));
        }
    });
}

// Buttons are read by list type first, then by number, as the same number means different things
// in different lists. Calls without a list or with a negative button are ignored.
void frmRempCompo::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || indexBouton < 0)
        return;
    const auto est = [&](const char* type) { return TypeListe.compare(QLatin1String(type), Qt::CaseInsensitive) == 0; };
    guard(" (ZL)", [&] {
        if (est("ELEMOUV")) {
            switch (indexBouton) {
            case 0:
                // Drops the choice entirely: field, label and kept list. With liste_ null, the
                // next search opens a new list.
                Saisie[0]->SetText(QString());
                Label[0]->clear();
                // former_ belongs to the field in focused_. It follows a text set from code only
                // when that field is this one, else another field's comparison value would be
                // overwritten.
                if (focused_ == 0)
                    former_.clear();
                FListe->setNoUnload(false);
                liste_ = nullptr;
                break;
            case 1:
                prendChoix(FListe);
                break;
            case 2: {
                bool coche = false;
                for (ctl::StdCoche* box : FListe->findChildren<ctl::StdCoche*>())
                    if (box->property("Index").toInt() == 2)
                        coche = box->isChecked();
                // The code is compared as a literal: a quote or a wildcard in
                // it must neither break nor widen the list.
                if (coche) {
                    FListe->TitreListe(QStringLiteral("Ouvrages concernés par la mise à jour"));
                    // Narrows the list to works that already hold the component typed in the first
                    // component field, which are those a replacement or removal can affect.
                    FListe->AddWhere(QStringLiteral("ElementOuv.Code IN (SELECT ElementCompo.CodeOuv FROM ElementCompo "
                                                    "WHERE ElementCompo.CodeCompo = ")
                                     + sqlText(Saisie[1]->Text().trimmed()) + QStringLiteral(")"));
                } else {
                    FListe->TitreListe(QStringLiteral("Ouvrages"));
                    FListe->AddWhere(QString());
                }
                break;
            }
            case kBoutonFamille:
                FiltreListeFamille(FListe, indexBouton, filtreOuvrages_, QStringLiteral("FAMOUV"));
                break;
            default:
                break;
            }
            return;
        }
        if (est("RECHART") || est("RECHOUV")) {
            const bool articles = est("RECHART");
            if (indexBouton == 0 && FListe->EnregValide()) {
                // Anything but 2 goes to the first component field, including 0, left when the
                // works field was the last one entered.
                const int index = lastField_ == 2 ? 2 : 1;
                const QString code = FListe->GetID().toString();
                Saisie[size_t(index)]->SetText(code);
                // former_ follows only when the code was found, so leaving the field does not look
                // it up again. A code not found stays different from former_ and goes through
                // composanteQuittee.
                if (litComposante(index, code, articles ? articles_.get() : ouvrages_.get()) && focused_ == index)
                    former_ = code;
            } else if (articles && indexBouton >= 10 && indexBouton <= 13) {
                FiltreListeFamille(FListe, indexBouton, filtreArticles_, QStringLiteral("FAMART"));
            } else if (!articles && indexBouton == kBoutonFamille) {
                FiltreListeFamille(FListe, indexBouton, filtreOuvrages_, QStringLiteral("FAMOUV"));
            }
        }
    });
}

// Walks the ticked rows by moving the list's own current row, so callers that still need a
// position must set it again, as prendChoix does.
QStringList frmRempCompo::ouvragesCoches() const
{
    QStringList codes;
    if (!liste_)
        return codes;
    liste_->MoveFirst();
    for (long long i = 0, n = liste_->NbrSelect(); i < n; ++i) {
        codes << liste_->GetID().toString();
        liste_->MoveNext();
    }
    return codes;
}

// With no tick the current row is taken, and with one tick that row; both are handled like a typed
// code. From two ticks on, the field is blanked and the label lists the codes, the state
// selectionListe recognises. An empty list changes nothing.
void frmRempCompo::prendChoix(lists::frmZUVListe* FListe)
{
    if (FListe->NbrTotal() == 0)
        return;
    // Must be set before ouvragesCoches is called below, because that method reads the ticks
    // through liste_ and returns nothing when it is null.
    liste_ = FListe;
    const long long coches = FListe->NbrSelect();
    if (coches <= 1) {
        if (coches == 1)
            FListe->MoveFirst();
        const QString code = FListe->GetID().toString();
        Saisie[0]->SetText(code);
        Label[0]->setText(ChercheCle(ouvrages_.get(), QStringLiteral("="), {code})
                              ? LitValeurChamp(ouvrages_.get(), QStringLiteral("Libelle")).toString()
                              : QString());
        if (focused_ == 0)
            former_ = code;
    } else {
        Saisie[0]->SetText(QString());
        if (focused_ == 0)
            former_.clear();
        Label[0]->setText(componentupdate::texteSelection(ouvragesCoches()));
        FListe->MoveFirst();
    }
    // A field that has the focus stays uncovered, so the user can go on typing in it.
    if (!Saisie[0]->hasFocus())
        placeTxtTous(Saisie[0]->Text().trimmed().isEmpty());
    // The list is hidden instead of closed, because valide reads the ticked codes from it again
    // when the run starts.
    FListe->setNoUnload(true);
    LibereFeuille(FListe);
    FListe->hide();
    activateWindow();
    raise();
}

void frmRempCompo::Bouton_Click(int Index)
{
    guard(" (BC)", [&] {
        if (Index == 0) {
            close();
            return;
        }
        if (Index != 1)
            return;
        valide();
        // The window may have been closed while valide was showing messages or progress. Otherwise
        // focus returns to lastField_, which a refused check has just set to the field at fault,
        // and a failure to set focus is ignored.
        if (!closing())
            try {
                DonneFocus(Saisie[size_t(lastField_)]);
            } catch (...) {
            }
    });
}

// Goes through the checks, the question, the list of works, the run and the final count, in that
// order. Nothing is written before the user has answered Oui, which is answer 1.
void frmRempCompo::valide()
{
    using namespace componentupdate;
    Demande demande;
    demande.mode = mode_;
    demande.composante = Saisie[1]->Text().trimmed();
    demande.remplacement = Saisie[2]->Text().trimmed();
    demande.quantite = Saisie[3]->valeur();
    const Refus refus = controle(mode_, demande.composante, demande.remplacement);
    if (!refus.message.isEmpty()) {
        AfficheMessage(refus.message, kTitre);
        lastField_ = refus.champ;
        return;
    }
    const QString code = Saisie[0]->Text().trimmed();
    const bool selection = code.isEmpty() && selectionListe();
    if (AfficheMessage(texteConfirmation(mode_, code, selection, demande.composante), windowTitle(),
                       QStringLiteral("&Oui;+-&Non"))
        != 1)
        return;
    guard(" (EMC)", [&] {
        const QStringList coches = selection ? ouvragesCoches() : QStringList();
        dao::Database& base = *companyDatabase();
        const QStringList ouvrages = ouvragesATraiter(base, code, coches);
        // A typed code that yields no work ends here without a final message. An empty list from
        // the two other routes still goes on to execute.
        if (!code.isEmpty() && ouvrages.isEmpty())
            return;
        // The total announced to the user: 1 for a typed code, the number of ticks for a
        // selection, else the count taken at load. With 12 works ticked and 3 changed, the message
        // reads 3 / 12.
        const int total = !code.isEmpty() ? 1 : selection ? int(coches.size()) : nbOuvrages_;
        // Held in an optional so it can be ended before the final message, which waits for the
        // user. If the run throws, leaving the scope ends it as well.
        std::optional<windowhooks::BusyPointer> busy(std::in_place);
        auto progress = works::makeProgress();
        const Resultat resultat = execute(base, demande, ouvrages, total, *progress, windowTitle());
        busy.reset();
        AfficheMessage(messageFinal(resultat), windowTitle());
    });
}

bool frmRempCompo::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && loaded()) {
        GestFleches(-1);
        windowhooks::busyPointer(false);
    }
    return QWidget::event(e);
}

bool frmRempCompo::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == TxtTous && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::Enter)) {
        if (TxtTous->isVisible()) {
            // The field must be visible before it is given the focus, since a hidden widget cannot
            // take it.
            TxtTous->hide();
            Saisie[0]->show();
            DonneFocus(Saisie[0]);
        }
    }
    // Delete in a field that is already blank clears the label, which cancels a ticked selection
    // although the list keeps its ticks. The next run then takes every work. The key still goes on
    // to the field.
    if (e->type() == QEvent::KeyPress && watched == Saisie[0]
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete && Saisie[0]->Text().trimmed().isEmpty())
        Label[0]->clear();
    // The label belongs to no layout, so it has to follow the field whenever the grid moves or
    // resizes it.
    if ((e->type() == QEvent::Resize || e->type() == QEvent::Move) && watched == Saisie[0])
        TxtTous->setGeometry(Saisie[0]->geometry());
    return QWidget::eventFilter(watched, e);
}

void frmRempCompo::searchFocused(QWidget*, bool shift)
{
    // Stops before index 3, as a quantity has no list to open.
    for (int index = 0; index < 3; ++index)
        if (Saisie[size_t(index)]->hasFocus())
            search(index, shift);
}

// Closes the kept list first, then frees the filters and tables it was used with. Clearing
// registered_ keeps a second call from repeating the one for kDroit.
void frmRempCompo::release()
{
    lists::closeKeptList(liste_);
    filtreArticles_.reset();
    filtreOuvrages_.reset();
    FermeRecordset(ouvrages_);
    FermeRecordset(articles_);
    if (registered_)
        TravailExclusifEnCours(kDroit);
    registered_ = false;
}
