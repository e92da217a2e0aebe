/*
 * Lets the user create, change, copy and delete article or work families in one form, whose kind
 * is chosen at run time. choisitGenre() fills the definition for the kind, then TraiteFiche()
 * shows a record or prepares an empty one, and saveRecord() checks and writes it. Codes go through
 * ControleCodeFamille() on opening, on leaving the field and on saving, so each way in applies the
 * same rules. modeModif_ separates an existing family, whose code is locked, from a new one, and
 * modifie_ tells whether there is something to save.
 */
#include "library/familywindow/frmFamille.h"

#include "library/families/FicheFamille.h"

#include "company/services/CompanyServices.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/RecordBar.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/ChampsFiche.h"
#include "core/records/Fiche.h"
#include "core/records/FicheListe.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/RecordAsAsked.h"
#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/print/ImprimeListeFiche.h"
#include "lists/window/ConfirmeSuppression.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/runtime/RuntimeError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

frmFamille::frmFamille(QWidget* parent) : FieldCheckingForm({}, 2, parent)
{
    setObjectName(QStringLiteral("frmFamille"));
    champActif_ = 0;
    // Articles are only the starting kind. It is set before build() so that definition_ is already
    // filled when the widgets are made.
    choisitGenre(QStringLiteral("FAMART"));
    build();
}

frmFamille::~frmFamille()
{
    // Called here, while virtual calls still reach this class's overrides; from a base destructor
    // they no longer would.
    detruit();
}

// Changes genre_ and definition_ together so that they describe the same kind. The callers that
// may meet a loaded form skip this call then, as the record shown already belongs to a kind.
void frmFamille::choisitGenre(const QString& type)
{
    genre_ = genreFamille(type);
    lists::RecordFormDefinition& d = definition_;
    d.titre = d.titreErreurs = d.etiquetteChargement = genre_.titreFiche;
    d.table = genre_.table;
    d.element = QStringLiteral("famille");
    d.feminin = true;
    d.titreImpression = QStringLiteral("Familles");
    d.edition = genre_.edition;
    d.note = QStringLiteral("Famille");
    d.droitSaisie = genre_.droitSaisie;
    d.droitSuppression = genre_.droitSuppression;
    d.droitImpression = genre_.droitImpression;
    d.aideFiche = genre_.aideFiche;
    d.aideSuppression = genre_.aideSuppression;
    d.largeurCode = 12;
    d.positionMemorisee = false;
    d.curseurAttente = false;
    d.codeListeRequis = false;
    d.etiquetteListe = d.etiquettePrecSuiv = " (FL)";
}

void frmFamille::build()
{
    auto* fields = new QGridLayout;
    const char* const captions[] = {"Code :", "Libellé:"};
    const char* const formats[] = {"16;M;S", "50;m"};
    for (int i = 0; i < 2; ++i) {
        ctl::StdSais* field =
            creeChamp(i, QStringLiteral("Saisie%1").arg(i), entry::TypeText, QString::fromLatin1(formats[i]));
        auto* label = new QLabel(QString::fromUtf8(captions[i]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        label->setBuddy(field);
        fields->addWidget(label, i, 0);
        fields->addWidget(field, i, 1);
    }
    // The code is short: its field need not be as wide as the label's.
    Saisie[0]->setMaximumWidth(Saisie[0]->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 17);
    fields->setColumnStretch(1, 1);

    auto* bar = new QHBoxLayout;
    ajouteBarreFiche(bar);
    bar->addStretch();
    // The position is the button's index: 0 quits and 1 saves. The tab order and the test in
    // fieldLeft() depend on it.
    const char* const buttons[] = {"&Quitter;Ech", "&Valider; F2 "};
    ctl::ajouteBoutons(bar, Bouton, buttons, {1, 0}, this, [this](int n) { Bouton_Click(n); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(bar);
    valideParEntree(Saisie[1], true);
    setTabOrder(Saisie[0], Saisie[1]);
    setTabOrder(Saisie[1], Bouton[1]);
    setTabOrder(Bouton[1], Bouton[0]);
}

void frmFamille::OuvreListe(QWidget* parent, const QString& typeFamille, const QString& mode)
{
    auto* form = new frmFamille;
    form->choisitGenre(typeFamille);
    // Passes on the type held in genre_ rather than the argument, so a caller's "O" reaches the
    // list as "FAMOUV".
    openFor(parent, form->genre_.type, form, mode, QStringLiteral("frmFamille"));
}

void frmFamille::afterUnload()
{
    // Makes the code field the active one again and forgets the text kept for comparison, so the
    // next record does not inherit them.
    champActif_ = 0;
    texteFocus_.clear();
}

// Expects {type, code}; a null or shorter ID gives an empty code. Only trailing blanks are removed
// here, and the kind is changed only for a non-empty code on a form not yet loaded.
QString frmFamille::checkedCodeAGerer(const QVariant& ID)
{
    const QVariantList id = ID.toList();
    if (ID.isNull() || id.size() < 2)
        return QString();
    QString code = id.at(1).toString();
    while (code.endsWith(QLatin1Char(' ')))
        code.chop(1);
    if (!code.isEmpty() && !loaded_)
        choisitGenre(id.at(0).toString());
    return code;
}

// An existing family's code is taken as it stands. A new one is normalised through the reference,
// so "01 02" comes back as "01.02."; if it is refused, the form is unloaded.
bool frmFamille::acceptCode(QString& code)
{
    if (modeModif_)
        return true;
    const CodeFamilleSaisi saisi = ControleCodeFamille(table_.get(), code);
    if (!saisi.message.isEmpty()) {
        AfficheMessage(saisi.message, saisi.tropLong ? QStringLiteral("Famille Articles") : genre_.titreFiche);
        unload();
        return false;
    }
    code = saisi.code;
    return true;
}

void frmFamille::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    // The kind must be set before the base class handles the button, since it works from
    // definition_.
    if (!loaded_)
        choisitGenre(TypeListe);
    RecordFormFrame::FromZUVListe(FListe, TypeListe, indexBouton);
}

void frmFamille::followLine(lists::frmZUVListe* F)
{
    if (loaded_ && isVisible() && !enregistrement_)
        guard(" (FL)", [&] { TraiteFiche(Affiche, currentCode(F)); });
}

// Warns that the sub-families go too; any answer but the first button stops before the base
// class's deletion.
void frmFamille::deleteFromList(lists::frmZUVListe* liste)
{
    if (AfficheMessage(QStringLiteral("!#La suppression d'une famille implique celle@des sous-familles qu'elle "
                                      "comporte."),
                       QStringLiteral("Avertissement"), QStringLiteral("&Valider;+-&Annuler"))
        != 1)
        return;
    RecordFormFrame::deleteFromList(liste);
}

void frmFamille::deleteChosen(lists::frmZUVListe* liste)
{
    if (confirmeSuppression(liste))
        SupprFamilles(liste);
}

void frmFamille::SupprFamilles(lists::frmZUVListe* FListe)
{
    if (!FListe)
        return;
    handleErrors([&] { return windowTitle() + QStringLiteral(" (SF)"); }, [&] {
        // The codes are read before the marks are removed below.
        const QStringList codes = chosenCodes(FListe);
        const auto db = companyDatabase();
        if (!db)
            return;
        // Each code has its own transaction, so a failure stops the loop but keeps the earlier
        // deletions. With "01." and "01.02." both marked, the first call deletes both families and
        // the second finds nothing and returns 0, which does not stop the loop.
        for (const QString& code : std::as_const(codes))
            if (SupprimeFamilleEtSousFamilles(*db, genre_.table, code) < 0)
                break;
        // Done after a failure as well, so the list shows what is really left.
        FListe->DeselectionGlobale(false);
        FListe->RegénèreRcs();
    });
}

void frmFamille::prepareCreation(const QString& code)
{
    // Otherwise the label and note already in the form are kept and only the code is set.
    if (code.isEmpty() || viaCodeAGerer_) {
        VideTousChampsSaisie(this);
        note_.clear();
        OuvreMemo(2, this, Note, note_);
    }
    // A family shown earlier may have left the field locked. The code is set after the clearing
    // above, which would otherwise wipe it.
    Saisie[0]->setReadOnly(false);
    Saisie[0]->SetText(code);
    DonneFocus(Saisie[code.isEmpty() ? 0 : 1]);
}

// Three paths: a new record goes to prepareCreation(), a copy takes the label and note of `code`
// but leaves the code field empty, and an existing family is shown whole.
void frmFamille::TraiteFiche(Operation op, const QString& code)
{
    modifie_ = false;
    ActivePrecSuiv(this, modeModif_ && liste_);
    if (!modeModif_ && op != Copie) {
        prepareCreation(code);
        return;
    }
    if (op == Copie) {
        Saisie[0]->SetText(QString());
        DonneFocus(Saisie[0]);
    } else {
        Saisie[0]->SetText(code);
    }
    // Besides testing, this puts table_ on the row that the reads below use.
    if (!FamilleExiste(table_.get(), code)) {
        // Gone, or never there: offered for creation.
        modeModif_ = copie_ = false;
        setMode(kCreer);
        // Goes only one level deep: with modeModif_ now false and the operation Affiche, the call
        // ends in prepareCreation().
        TraiteFiche(Affiche, code);
        return;
    }
    Saisie[1]->SetText(LitValeurChamp(table_.get(), QStringLiteral("Libelle")).toString());
    note_ = LitValeurChamp(table_.get(), QStringLiteral("note")).toString();
    OuvreMemo(2, this, Note, note_);
    // A shown family keeps its code: its sub-families and articles name it.
    Saisie[0]->setReadOnly(modeModif_);
    if (modeModif_)
        DonneFocus(Saisie[1]);
}

// True means the field is missing: the message has been shown and the focus moved to it. Blanks
// alone count as empty.
bool frmFamille::champVide(int index, const QString& nom)
{
    if (!Saisie[size_t(index)]->Text().trimmed().isEmpty())
        return false;
    AfficheMessage(QStringLiteral("!#La zone '") + nom + QStringLiteral("' doit être renseignée !"), genre_.titreFiche);
    DonneFocus(Saisie[size_t(index)]);
    return true;
}

bool frmFamille::saveRecord(bool depuisValider)
{
    // A save can start while the label still has the focus, before fieldLeft() has noted the
    // change.
    if (champActif_ == 1 && Saisie[1]->hasFocus() && Saisie[1]->Text() != texteFocus_)
        modifie_ = true;
    // Nothing to write, but the save still counts as done and its follow-up runs.
    if (modeModif_ && !modifie_) {
        afterSave(depuisValider);
        return true;
    }
    if (champVide(0, QStringLiteral("Code")) || champVide(1, QStringLiteral("Libellé")))
        return false;
    QString code = Saisie[0]->Text().trimmed();
    if (!modeModif_) {
        // The same checks as on leaving the field, which a save may skip.
        const CodeFamilleSaisi saisi = ControleCodeFamille(table_.get(), code);
        if (!saisi.message.isEmpty()) {
            AfficheMessage(saisi.message, saisi.tropLong ? QStringLiteral("Famille Articles") : genre_.titreFiche);
            DonneFocus(Saisie[0]);
            return false;
        }
        code = saisi.code;
        Saisie[0]->SetText(code);
        if (FamilleExiste(table_.get(), code)) {
            // The row is kept as it was before the question and read again after the answer,
            // because it may change or vanish while the message is open; a vanished row is passed
            // as an empty list.
            const QVector<QVariant> existante = table_->Values();
            if (AfficheMessage(QStringLiteral("?#Ce code correspond à une fiche@Voulez-vous remplacer cette fiche ?"),
                               genre_.titreFiche, QStringLiteral("&Oui;+-&Non"))
                    != 1
                || !RemplacementToujoursValable(
                    existante, FamilleExiste(table_.get(), code) ? table_->Values() : QVector<QVariant>()))
                return false;
        }
    }
    // Adds the row, or edits the one with this code, which is how an accepted replacement is
    // written.
    if (EnregistreFamille(table_.get(), code, Saisie[1]->Text().trimmed(), note_) != 0)
        return false;
    relitListeApresEnregistrement();
    afterSave(depuisValider);
    return true;
}

void frmFamille::Bouton_Click(int Index)
{
    quitteOuValide(Index, " (FL)");
}

void frmFamille::afterNext(int, int)
{
    DonneFocus(Saisie[size_t(champActif_)]);
}

// The field's read-only flag is the only record of this state: prepareCreation() and TraiteFiche()
// set it, and codeQuitte() tests it too.
bool frmFamille::codeEditable() const
{
    return !Saisie[0]->isReadOnly();
}

void frmFamille::fieldLeft(int index)
{
    if (unloading_ || !loaded_)
        return;
    // The focus has already moved. Going to the quit button or to another window skips the checks,
    // so a wrong entry does not stop the user from leaving.
    QWidget* vers = QApplication::focusWidget();
    if (vers == Bouton[0] || (vers && vers->window() != this))
        return;
    ctl::StdSais* champ = Saisie[size_t(index)];
    if (!saisieAcceptee(champ))
        return;
    if (index == 0)
        handleErrors(genre_.titreFiche + QStringLiteral(" (VCF)"), [this] { codeQuitte(); });
    else if (champ->Text() != texteFocus_)
        modifie_ = true;
}

void frmFamille::codeQuitte()
{
    if (Saisie[0]->isReadOnly())
        return;
    // Leaving an editable code field counts as a change, whatever was typed.
    modifie_ = true;
    const CodeFamilleSaisi saisi = ControleCodeFamille(table_.get(), Saisie[0]->Text());
    // A code that is too long stays as typed so that it can be shortened. With a missing parent,
    // the normalised form is shown along with the message.
    if (!saisi.tropLong)
        Saisie[0]->SetText(saisi.code);
    if (saisi.message.isEmpty())
        return;
    AfficheMessage(saisi.message, saisi.tropLong ? QStringLiteral("Famille Articles") : genre_.titreFiche);
    // The focus goes back to the refused code, so leaving the field again repeats the check.
    Saisie[0]->GardeFocus();
    Saisie[0]->setFocus();
}

void frmFamille::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Empties the status text once a loaded form is no longer the active window.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && loaded_)
        AfficheEtat(QString());
}
