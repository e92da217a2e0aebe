#include "parties/recordwindow/FicheTiers.h"

#include "company/fields/DecimalFields.h"
#include "company/services/CompanyServices.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/Feuilles.h"
#include "core/forms/RecordBar.h"
#include "core/forms/Tooltips.h"
#include "core/forms/Touches.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/positions/PositionFiche.h"
#include "core/records/BoutonsFiche.h"
#include "core/records/ChampsFiche.h"
#include "core/records/Fiche.h"
#include "core/records/FicheListe.h"
#include "core/records/RecordForms.h"
#include "core/records/VerifieExistence.h"
#include "company/services/AccountingLink.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "lists/print/ImprimeListeFiche.h"
#include "lists/window/ConfirmeSuppression.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/runtime/RuntimeError.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>

namespace {

const QString kCreer = QStringLiteral(" [Créer]");
const QString kModifier = QStringLiteral(" [Modifier]");
const QString kCopier = QStringLiteral(" [Copier]");
constexpr int kF4 = 115;
constexpr int kF11 = 122;

} // namespace

FicheTiers::FicheTiers(DefinitionFicheTiers definition, int champs, QWidget* parent)
    : QWidget(parent, Qt::Window), definition_(std::move(definition))
{
    Saisie.resize(champs);
    setWindowTitle(definition_.titre);
}

FicheTiers::~FicheTiers()
{
    detruit();
}

void FicheTiers::detruit()
{
    unloading_ = true;
    ownedByList_ = false;
    if (loaded_)
        unload();
}

ctl::StdSais* FicheTiers::creeChamp(int index, const QString& format, int type)
{
    auto* field = new ctl::StdSais(this);
    field->setObjectName(QStringLiteral("Saisie%1").arg(index));
    field->setTypeChamp(type);
    if (!format.isEmpty())
        field->setFormat(format);
    Saisie[index] = field;
    connect(field, &ctl::StdSais::gotFocus, this, [this, index] { champEntre(index); });
    connect(field, &ctl::StdSais::lostFocus, this, [this, index] {
        if (!unloading_ && loaded_ && !chargement_)
            guard(" (SLF)", [&] { champQuitte(index); });
    });
    connect(field, &QLineEdit::textChanged, this, [this, index] { champChange(index); });
    connect(field, &ctl::StdSais::searchRequested, this, [this, index] {
        guard(" (SR)", [&] {
            ActiveFiche(liste_, false);
            recherche(index, false);
        });
    });
    if (index == definition_.dernierChamp)
        field->installEventFilter(this);
    return field;
}

void FicheTiers::ajouteBoutons(QBoxLayout* layout)
{
    auto* bar = new QHBoxLayout;
    const RecordBar recordBar = addRecordBar(this, bar);
    PrecSuiv = recordBar.precSuiv;
    Note = recordBar.note;
    for (int i = 0; i < 2; ++i)
        connect(PrecSuiv[size_t(i)], &QPushButton::clicked, this, [this, i] { PRECSUIV_CLICK(i); });
    connect(Note, &QPushButton::clicked, this, [this] { guard(" (BC)", [this] { ouvreNote(); }); });
    bar->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2", "&Supplément;F3"};
    for (int i : {2, 1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
        forms::showTooltipOnHover(Bouton[size_t(i)]);
    }
    layout->addLayout(bar);
}

bool FicheTiers::charge()
{
    if (loaded_)
        return true;
    if (!VerifieDroitAcces(definition_.droitSaisie))
        return false;
    loaded_ = true;
    try {
        const auto db = companyDatabase();
        if (!db)
            throw runtime::RuntimeError(3420, definition_.table);
        table_ = openTableOnIndex(db.get(), definition_.table, QStringLiteral("Code"));
        AppliqueFormatsDecimales(this);
        if (!chargeTables())
            throw runtime::RuntimeError(3420, definition_.table);
        supplement_ = new frmSupplement(this);
        supplement_->InitForm(this, table_.get(), Bouton[2], dernierSupplement_);
    } catch (...) {
        GereErreur(definition_.etiquetteChargement + QStringLiteral(" (FL)"));
        unload();
        return false;
    }
    LitPositionFiche(this);
    return true;
}

void FicheTiers::unload()
{
    if (!loaded_)
        return;
    loaded_ = false;
    unloading_ = true;
    AfficheEtat(QString());
    delete supplement_.data();
    dernierSupplement_ = -1;
    libereTables();
    FermeRecordset(table_);
    TravailExclusifEnCours(definition_.droitSaisie);
    EcritPositionFiche(this);
    hide();
    LibereFeuille(this);
    BasculeFiche(this, liste_, true);
    modeModif_ = modifie_ = copie_ = viaCodeAGerer_ = false;
    note_.clear();
    champActif_ = -1;
    unloading_ = false;
    if (ownedByList_ && !liste_)
        deleteLater();
}

void FicheTiers::setMode(const QString& suffixe)
{
    setWindowTitle(definition_.titre + suffixe);
}

void FicheTiers::CodeAGerer(const QVariant& Code, int Op)
{
    const QString code = Code.toString().trimmed();
    if (code.isEmpty())
        return;
    QWidget* appelant = QApplication::activeWindow();
    if (!charge()) {
        unload();
        return;
    }
    guard(" (DZ)", [&] {
        viaCodeAGerer_ = true;
        copie_ = false;
        modeModif_ = Op == 1;
        setMode(modeModif_ ? kModifier : kCreer);
        if (!TraiteFiche(Affiche, code))
            return;
        if (modeModif_)
            ActivePrecSuiv(this, false);
        if (OuvreFeuille(appelant == this ? nullptr : appelant, this))
            DonneFocus(Saisie[definition_.champNom]);
        noteFocus();
    });
}

void FicheTiers::FromZUVListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton)
{
    if (TypeListe.compare(definition_.typeListe, Qt::CaseInsensitive) != 0) {
        if (loaded_)
            guard(" (SR)", [&] { retourListe(F, TypeListe, indexBouton); });
        return;
    }
    suitListe(this, F);
    switch (indexBouton) {
    case -1: {
        const QString code = currentCode(F);
        if (code.isEmpty() || !loaded_ || !isVisible() || enregistrement_)
            return;
        guard(" (DZ)", [&] {
            if (!modeModif_) {
                modeModif_ = true;
                copie_ = false;
                setMode(kModifier);
            }
            TraiteFiche(Affiche, code);
        });
        break;
    }
    case 1:
    case 2:
    case 5: {
        const QString code = indexBouton == 1 ? QString() : currentCode(F);
        if (indexBouton != 1 && code.isEmpty())
            return;
        if (!charge())
            return;
        guard(" (DZ)", [&] {
            windowhooks::busyPointer(true);
            viaCodeAGerer_ = false;
            modeModif_ = indexBouton == 2;
            copie_ = indexBouton == 5;
            setMode(indexBouton == 1 ? kCreer : indexBouton == 2 ? kModifier : kCopier);
            const bool affiche = TraiteFiche(copie_ ? Copie : Affiche, code);
            windowhooks::busyPointer(false);
            if (!affiche)
                return;
            BasculeFiche(this, F, false);
            if (!OuvreFeuille(F, this))
                unload();
            else
                noteFocus();
        });
        break;
    }
    case 3:
        if (!VerifieDroitAcces(definition_.droitSuppression)) {
            if (definition_.fermeSansDroit)
                unload();
            return;
        }
        handleErrors(titreMessages() + QStringLiteral(" (BC)"), [&] {
            if (lists::ConfirmeSuppression(F, QStringLiteral("suppression"), definition_.element, false, QString(),
                                           false, true, definition_.aideSuppression))
                F->RegénèreRcs();
        });
        TravailExclusifEnCours(definition_.droitSuppression);
        break;
    case 4:
        if (!VerifieDroitAcces(definition_.droitImpression)) {
            if (definition_.fermeSansDroit)
                unload();
            return;
        }
        handleErrors(titreMessages() + QStringLiteral(" (BC)"), [&] {
            ImprimeListeFiche(F, definition_.titreImpression, F, definition_.edition, 0, QString(),
                              definition_.aideImpression);
        });
        TravailExclusifEnCours(definition_.droitImpression);
        break;
    default:
        break;
    }
}

// Display -----------------------------------------------------------------

bool FicheTiers::TraiteFiche(Operation op, const QString& code)
{
    champActif_ = -1;
    modifie_ = false;
    compteVerifie_ = false;
    ActivePrecSuiv(this, modeModif_ && liste_);
    Saisie[0]->setEnabled(false);
    if (!modeModif_ && op != Copie) {
        afficheVide(code);
        return true;
    }
    QString propose;
    if (op == Copie) {
        propose = ProchainCode(table_.get(), QStringLiteral("Code"), definition_.largeurCode).toString();
        table_->SetIndex(QStringLiteral("Code"));
    }
    if (!ChercheCle(table_.get(), QStringLiteral("="), {cle(code)})) {
        // Deleted meanwhile by another workstation: an empty record instead.
        modeModif_ = false;
        if (!copie_)
            setMode(kCreer);
        afficheVide(op == Copie ? propose : code);
        return true;
    }
    {
        const QScopedValueRollback<bool> loading(chargement_, true);
        afficheFiche(table_.get());
        if (op == Copie) {
            Saisie[0]->setEnabled(true);
            Saisie[0]->SetText(propose);
            proposeCode(propose);
        } else {
            Saisie[0]->SetText(code);
        }
        if (supplement_) {
            supplement_->setTitre(definition_.supplement + QStringLiteral(" [") + code.trimmed() + QStringLiteral(" - ")
                                  + Saisie[definition_.champNom]->Text().trimmed() + QLatin1Char(']'));
            AfficheChampsFiche(table_.get(), supplement_->RubSup, dernierSupplement_);
        }
        OuvreMemo(5, this, Note, note_);
    }
    if (op == Copie)
        DonneFocus(Saisie[0]);
    else if (!isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == Saisie[0])
        DonneFocus(Saisie[definition_.champNom]);
    noteFocus();
    modifie_ = false;
    return true;
}

void FicheTiers::noteFocus()
{
    // A field focused while the form was hidden, or given a new record while
    // it keeps the focus, is entered now: its exit compares with this value.
    const int index = Saisie.indexOf(qobject_cast<ctl::StdSais*>(focusWidget()));
    if (index >= 0)
        champEntre(index);
}

void FicheTiers::afficheVide(const QString& code)
{
    {
        const QScopedValueRollback<bool> loading(chargement_, true);
        for (ctl::StdSais* s : std::as_const(Saisie))
            s->SetText(QString());
        if (supplement_ && dernierSupplement_ >= 0)
            supplement_->ReInitForm(dernierSupplement_);
        note_.clear();
        OuvreMemo(5, this, Note, note_);
        if (supplement_)
            supplement_->setTitre(definition_.supplement + kCreer);
        videFiche();
        QString propose = code;
        if (propose.isEmpty()) {
            propose = ProchainCode(table_.get(), QStringLiteral("Code"), definition_.largeurCode).toString();
            table_->SetIndex(QStringLiteral("Code"));
            Saisie[0]->setEnabled(true);
        }
        Saisie[0]->SetText(propose);
        proposeCode(propose);
    }
    if (isVisible())
        DonneFocus(Saisie[code.isEmpty() ? 0 : definition_.champNom]);
    noteFocus();
    modifie_ = false;
}

// Save --------------------------------------------------------------------

bool FicheTiers::codeRenseigne() const
{
    return !Saisie[0]->Text().trimmed().isEmpty();
}

bool FicheTiers::verifieObligatoires()
{
    const struct {
        int index;
        const QString& texte;
    } obligatoires[] = {{0, definition_.messageCode}, {definition_.champNom, definition_.messageNom}};
    for (const auto& o : obligatoires)
        if (o.index == 0 ? !codeRenseigne() : Saisie[o.index]->Text().trimmed().isEmpty()) {
            AfficheMessage(o.texte, titreMessages());
            if (Saisie[o.index]->isEnabled())
                DonneFocus(Saisie[o.index]);
            return false;
        }
    return verifieFiche();
}

bool FicheTiers::enregistre(bool depuisValider)
{
    // A field still being typed in is left first, its rules applied.
    if (champActif_ >= 0 && Saisie[champActif_]->hasFocus()) {
        Saisie[champActif_]->validateEntry();
        if (!champQuitte(champActif_))
            return false;
        texteFocus_ = Saisie[champActif_]->Text();
    }
    if (modeModif_ && !modifie_) {
        apresEnregistrement(depuisValider);
        return true;
    }
    // Fields left or changed while the save asks and writes are not edits.
    const QScopedValueRollback<bool> loading(chargement_, true);
    if (!verifieObligatoires())
        return false;
    const QString code = Saisie[0]->Text().trimmed();
    bool remplace = false;
    bool trouve = ChercheCle(table_.get(), QStringLiteral("="), {cle(code)});
    if (trouve && !modeModif_) {
        const QString titre = definition_.titreRemplace.isEmpty() ? windowTitle() : definition_.titreRemplace;
        if (AfficheMessage(definition_.questionRemplace, titre, definition_.boutonsRemplace) != 1) {
            Saisie[0]->setEnabled(true);
            DonneFocus(Saisie[0]);
            return false;
        }
        remplace = true;
        trouve = ChercheCle(table_.get(), QStringLiteral("="), {cle(code)});
    }
    if (!avantEcriture())
        return false;
    if (trouve)
        table_->Edit();
    else
        table_->AddNew();
    ecritFiche(table_.get());
    if (supplement_)
        EcritChampsFiche(table_.get(), supplement_->RubSup, dernierSupplement_);
    if (EnregistreModif(table_.get()) != 0)
        return false;
    if (!modeModif_ && !remplace)
        EcritDernierCode(definition_.table, code);
    modifie_ = false;
    if (liste_) {
        const QScopedValueRollback<bool> busy(enregistrement_, true);
        // Read again whole: a new or replaced record may stand anywhere in it.
        liste_->RegénèreRcs();
    }
    apresEnregistrement(depuisValider);
    return true;
}

void FicheTiers::apresEnregistrement(bool depuisValider)
{
    if (modeModif_) {
        if (depuisValider)
            unload();
    } else if (copie_ || viaCodeAGerer_) {
        unload();
    } else {
        TraiteFiche(Affiche, QString());
    }
}

void FicheTiers::Bouton_Click(int Index)
{
    if (!loaded_ || !isActiveWindow())
        return;
    guard(" (BC)", [&] {
        switch (Index) {
        case 0:
            unload();
            break;
        case 1:
            // F2 puts the focus on the button too: only a click there closes.
            enregistre(!parClavier_ && QApplication::focusWidget() == Bouton[1]);
            break;
        case 2:
            if (supplement_)
                supplement_->Ouvre();
            break;
        default:
            break;
        }
    });
}

void FicheTiers::PRECSUIV_CLICK(int Index)
{
    guard(" (PSC)", [&] {
        lists::frmZUVListe* liste = liste_;
        const int actif = champActif_;
        if (!loaded_ || !liste || !enregistre(false))
            return;
        stepList(liste, Index);
        if (!loaded_)
            return;
        if (actif >= 0 && Saisie[actif]->isVisible() && Saisie[actif]->isEnabled())
            DonneFocus(Saisie[actif]);
        else if (QApplication::focusWidget() == PrecSuiv[size_t(Index)])
            focusNextChild();
    });
}

// Fields ------------------------------------------------------------------

bool FicheTiers::toujoursVerifie(int index) const
{
    return index == definition_.champCompte && !compteVerifie_ && VerifieLogicielCompta();
}

bool FicheTiers::verifieCompte()
{
    const QString compte = Saisie[definition_.champCompte]->Text().trimmed();
    const QString nom = Saisie[definition_.champNom]->Text().left(30);
    return !VerifieLogicielCompta() || compte.isEmpty()
           || ControleCompteCompta(Saisie[definition_.champCompte], compte, nom);
}

bool FicheTiers::quitteCompte()
{
    QWidget* vers = QApplication::focusWidget();
    if (vers == Bouton[1] || vers == PrecSuiv[0] || vers == PrecSuiv[1])
        return true;
    if (!verifieCompte()) {
        refuse(definition_.champCompte);
        return false;
    }
    compteVerifie_ = true;
    return true;
}

bool FicheTiers::avantEcriture()
{
    if (definition_.champCompte < 0 || !VerifieLogicielCompta() || compteVerifie_)
        return true;
    if (!verifieCompte()) {
        DonneFocus(Saisie[definition_.champCompte]);
        return false;
    }
    compteVerifie_ = true;
    return true;
}

bool FicheTiers::verifieModeReglement(int champ, QLabel* libelle, int mode, const QVariant& valeur)
{
    if (valeur.isValid()) {
        if (valeur.isNull())
            return false;
        Saisie[champ]->SetText(valeur.toString());
        modifie_ = true;
    }
    ContexteExistence c;
    c.mode = static_cast<qint16>(mode);
    c.feuille = this;
    c.champCode = Saisie[champ];
    c.libelle = libelle;
    c.fiche = records::recordFormFor(QStringLiteral("FinancModeReg"));
    c.code = Saisie[champ]->Text().trimmed();
    c.codePrecedent = texteFocus_;
    const bool ok = LitCodeLie(c);
    if (!ok && mode == kExistenceMessage) {
        Saisie[champ]->GardeFocus();
        Saisie[champ]->setFocus();
    }
    return ok;
}

QString FicheTiers::texteEtat(int index) const
{
    return index == 0 ? QStringLiteral("F11 : Premier code libre") : QString();
}

void FicheTiers::champEntre(int index)
{
    champActif_ = index;
    texteFocus_ = Saisie[index]->Text();
    AfficheEtat(texteEtat(index));
    if (index <= definition_.champNom)
        setProperty("HelpContext", definition_.aideChamps);
    ActiveFiche(liste_, true);
}

void FicheTiers::champChange(int)
{
    // Typed, not yet left: a save from the keyboard must still see it.
    if (!chargement_ && loaded_ && isActiveWindow())
        modifie_ = true;
}

bool FicheTiers::champQuitte(int index)
{
    if (!loaded_ || chargement_ || !isActiveWindow())
        return true;
    QWidget* vers = QApplication::focusWidget();
    if (vers == Bouton[0])
        return true;
    ctl::StdSais* champ = Saisie[index];
    if (ErreurSaisie()) {
        AfficheErreurSaisie(champ);
        return false;
    }
    if (champ->Text() == texteFocus_ && !toujoursVerifie(index))
        return true;
    if (!quitteChamp(index))
        return false;
    if (champ->Text() != texteFocus_)
        modifie_ = true;
    texteFocus_ = champ->Text();
    return true;
}

void FicheTiers::refuse(int index)
{
    const QScopedValueRollback<bool> loading(chargement_, true);
    ctl::StdSais* champ = Saisie[index];
    champ->SetText(texteFocus_);
    champ->GardeFocus();
    champ->setFocus();
}

void FicheTiers::ouvreNote()
{
    if (!loaded_)
        return;
    const QString titre = QStringLiteral("Note [") + definition_.note + QLatin1Char(' ') + Saisie[0]->Text().trimmed()
                          + QLatin1Char(']');
    if (OuvreMemo(1, this, Note, note_, titre))
        modifie_ = true;
}

void FicheTiers::premierCodeLibre()
{
    const QString code = ProchainCode(table_.get(), QStringLiteral("Code"), definition_.largeurCode).toString();
    table_->SetIndex(QStringLiteral("Code"));
    if (!code.isEmpty()) {
        Saisie[0]->SetText(code);
        Saisie[0]->selectAll();
    }
}

void FicheTiers::keyPressEvent(QKeyEvent* e)
{
    int key = ctl::virtualKey(e);
    const int shift = ctl::shiftState(e->modifiers());
    e->accept();
    if (!loaded_)
        return;
    guard(" (FKD)", [&] {
        if (toucheFiche(key, shift))
            return;
        if (key == kF4 && champActif_ >= 0 && (shift & ~1) == 0 && Saisie[champActif_]->hasFocus()) {
            if (Saisie[champActif_]->entryFormat().search) {
                ActiveFiche(liste_, false);
                recherche(champActif_, shift == 1);
            }
        } else if (key == kF11 && shift == 0 && Saisie[0]->hasFocus() && Saisie[0]->isEnabled()) {
            premierCodeLibre();
        } else {
            const QScopedValueRollback<bool> clavier(parClavier_, true);
            GereToucheFiche(this, key, shift, [this] { ouvreNote(); });
        }
    });
}

bool FicheTiers::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && watched == Saisie[definition_.dernierChamp]) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            int f2 = ctl::VkF2;
            const QScopedValueRollback<bool> clavier(parClavier_, true);
            guard(" (FKD)", [&] { GereToucheFeuille(this, f2, 0); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void FicheTiers::closeEvent(QCloseEvent* e)
{
    if (loaded_ && !unloading_)
        unload();
    e->accept();
}
