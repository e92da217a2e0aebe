#include "library/familywindow/frmFamille.h"

#include "library/families/FicheFamille.h"

#include "company/services/CompanyServices.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/Feuilles.h"
#include "core/forms/RecordBar.h"
#include "core/forms/Touches.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/ChampsFiche.h"
#include "core/records/Fiche.h"
#include "core/records/FicheListe.h"
#include "core/tables/ProchainCode.h"
#include "core/tables/Tables.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/print/ImprimeListeFiche.h"
#include "lists/window/ConfirmeSuppression.h"
#include "lists/window/frmZUVListe.h"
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
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

const QString kCreer = QStringLiteral(" [Créer]");
const QString kModifier = QStringLiteral(" [Modifier]");
const QString kCopier = QStringLiteral(" [Copier]");
constexpr int kNextCodeWidth = 12;
constexpr int kF11 = 122;

} // namespace

template <class Body>
void frmFamille::guard(const char* tag, Body&& body)
{
    if (!handleErrors(genre_.titreFiche + QLatin1String(tag), std::forward<Body>(body)))
        unload();
}

frmFamille::frmFamille(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmFamille"));
    genre_ = genreFamille(QStringLiteral("FAMART"));
    build();
}

frmFamille::~frmFamille()
{
    unloading_ = true;
    ownedByList_ = false;
    if (loaded_)
        unload();
}

void frmFamille::build()
{
    auto* fields = new QGridLayout;
    const char* const captions[] = {"Code :", "Libellé:"};
    const char* const formats[] = {"16;M;S", "50;m"};
    for (int i = 0; i < 2; ++i) {
        auto* field = new ctl::StdSais(this);
        field->setObjectName(QStringLiteral("Saisie%1").arg(i));
        field->setTypeChamp(entry::TypeText);
        field->setFormat(QString::fromLatin1(formats[i]));
        auto* label = new QLabel(QString::fromUtf8(captions[i]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        label->setBuddy(field);
        fields->addWidget(label, i, 0);
        fields->addWidget(field, i, 1);
        Saisie[size_t(i)] = field;
        connect(field, &ctl::StdSais::gotFocus, this, [this, i] { champEntre(i); });
        connect(field, &ctl::StdSais::lostFocus, this, [this, i] { champQuitte(i); });
    }
    // The code is short: its field need not be as wide as the label's.
    Saisie[0]->setMaximumWidth(Saisie[0]->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 17);
    fields->setColumnStretch(1, 1);

    auto* bar = new QHBoxLayout;
    const RecordBar recordBar = addRecordBar(this, bar);
    PrecSuiv = recordBar.precSuiv;
    Note = recordBar.note;
    for (int i = 0; i < 2; ++i)
        connect(PrecSuiv[size_t(i)], &QPushButton::clicked, this, [this, i] { PRECSUIV_CLICK(i); });
    connect(Note, &QPushButton::clicked, this, [this] { ouvreNote(); });
    bar->addStretch();
    const char* const buttons[] = {"&Quitter;Ech", "&Valider; F2 "};
    for (int i : {1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(buttons[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(bar);
    Saisie[1]->installEventFilter(this);
    setTabOrder(Saisie[0], Saisie[1]);
    setTabOrder(Saisie[1], Bouton[1]);
    setTabOrder(Bouton[1], Bouton[0]);
}

void frmFamille::OuvreListe(QWidget* parent, const QString& typeFamille, const QString& mode)
{
    auto* form = new frmFamille;
    form->genre_ = genreFamille(typeFamille);
    openFor(parent, form->genre_.type, form, mode, QStringLiteral("frmFamille"));
}

bool frmFamille::charge(const QString& type)
{
    if (loaded_)
        return true;
    genre_ = genreFamille(type);
    setProperty("HelpContext", genre_.aideFiche);
    if (!VerifieDroitAcces(genre_.droitSaisie))
        return false;
    loaded_ = true;
    try {
        const auto db = companyDatabase();
        if (!db)
            throw runtime::RuntimeError(3420, genre_.table);
        familles_ = OuvreTable(db.get(), {genre_.table});
        familles_->SetIndex(QStringLiteral("Code"));
    } catch (...) {
        GereErreur(genre_.titreFiche + QStringLiteral(" (FL)"));
        unload();
        return false;
    }
    CentreFeuille(this);
    return true;
}

void frmFamille::unload()
{
    if (!loaded_)
        return;
    loaded_ = false;
    unloading_ = true;
    AfficheEtat(QString());
    FermeRecordset(familles_);
    TravailExclusifEnCours(genre_.droitSaisie);
    hide();
    LibereFeuille(this);
    BasculeFiche(this, liste_, true);
    modeModif_ = modifie_ = copie_ = viaCodeAGerer_ = false;
    note_.clear();
    champActif_ = 0;
    texteFocus_.clear();
    unloading_ = false;
    if (ownedByList_ && !liste_)
        deleteLater();
}

void frmFamille::setMode(const QString& suffixe)
{
    setWindowTitle(genre_.titreFiche + suffixe);
}

void frmFamille::CodeAGerer(const QVariant& ID, int Op)
{
    const QVariantList id = ID.toList();
    if (ID.isNull() || id.size() < 2)
        return;
    QString code = id.at(1).toString();
    while (code.endsWith(QLatin1Char(' ')))
        code.chop(1);
    if (code.isEmpty())
        return;
    QWidget* appelant = QApplication::activeWindow();
    if (!charge(id.at(0).toString())) {
        unload();
        return;
    }
    guard(" (FL)", [&] {
        viaCodeAGerer_ = true;
        copie_ = false;
        modeModif_ = Op == 1;
        if (!modeModif_) {
            const CodeFamilleSaisi saisi = ControleCodeFamille(familles_.get(), code);
            if (!saisi.message.isEmpty()) {
                AfficheMessage(saisi.message, saisi.tropLong ? QStringLiteral("Famille Articles") : genre_.titreFiche);
                unload();
                return;
            }
            code = saisi.code;
        }
        setMode(modeModif_ ? kModifier : kCreer);
        GereFicheFamille(Affiche, code);
        ActivePrecSuiv(this, false);
        OuvreFeuille(appelant == this ? nullptr : appelant, this);
    });
}

void frmFamille::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    suitListe(this, FListe);
    if (!loaded_)
        genre_ = genreFamille(TypeListe);
    switch (indexBouton) {
    case -1:
        if (loaded_ && isVisible() && !enregistrement_)
            guard(" (FL)", [&] { GereFicheFamille(Affiche, currentCode(FListe)); });
        break;
    case 1:
    case 2:
    case 5: {
        if (!charge(TypeListe))
            return;
        guard(" (FL)", [&] {
            viaCodeAGerer_ = false;
            modeModif_ = indexBouton == 2;
            copie_ = indexBouton == 5;
            setMode(indexBouton == 1 ? kCreer : indexBouton == 2 ? kModifier : kCopier);
            GereFicheFamille(copie_ ? Copie : Affiche, indexBouton == 1 ? QString() : currentCode(FListe));
            BasculeFiche(this, FListe, false);
            OuvreFeuille(FListe, this);
        });
        break;
    }
    case 3:
        supprime(FListe);
        break;
    case 4:
        imprime(FListe);
        break;
    default:
        break;
    }
}

void frmFamille::supprime(lists::frmZUVListe* liste)
{
    if (AfficheMessage(QStringLiteral("!#La suppression d'une famille implique celle@des sous-familles qu'elle "
                                      "comporte."),
                       QStringLiteral("Avertissement"), QStringLiteral("&Valider;+-&Annuler"))
        != 1)
        return;
    if (!VerifieDroitAcces(genre_.droitSuppression))
        return;
    if (lists::ConfirmeSuppression(liste, QStringLiteral("suppression"), QStringLiteral("famille"), true, QString(),
                                   false, false, genre_.aideSuppression))
        SupprFamilles(liste);
    TravailExclusifEnCours(genre_.droitSuppression);
}

void frmFamille::SupprFamilles(lists::frmZUVListe* FListe)
{
    if (!FListe)
        return;
    handleErrors([&] { return windowTitle() + QStringLiteral(" (SF)"); }, [&] {
        const QStringList codes = chosenCodes(FListe);
        const auto db = companyDatabase();
        if (!db)
            return;
        for (const QString& code : std::as_const(codes))
            if (SupprimeFamilleEtSousFamilles(*db, genre_.table, code) < 0)
                break;
        FListe->DeselectionGlobale(false);
        FListe->RegénèreRcs();
    });
}

void frmFamille::imprime(lists::frmZUVListe* liste)
{
    if (!VerifieDroitAcces(genre_.droitImpression))
        return;
    handleErrors(genre_.titreFiche + QStringLiteral(" (FL)"),
                 [&] { ImprimeListeFiche(liste, QStringLiteral("Familles"), liste, genre_.edition, 0); });
    TravailExclusifEnCours(genre_.droitImpression);
}

void frmFamille::prepareCreation(const QString& code)
{
    if (code.isEmpty() || viaCodeAGerer_) {
        VideTousChampsSaisie(this);
        note_.clear();
        OuvreMemo(2, this, Note, note_);
    }
    Saisie[0]->setReadOnly(false);
    Saisie[0]->SetText(code);
    DonneFocus(Saisie[code.isEmpty() ? 0 : 1]);
}

void frmFamille::GereFicheFamille(Operation op, const QString& code)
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
    if (!FamilleExiste(familles_.get(), code)) {
        // Gone, or never there: offered for creation.
        modeModif_ = copie_ = false;
        setMode(kCreer);
        GereFicheFamille(Affiche, code);
        return;
    }
    Saisie[1]->SetText(LitValeurChamp(familles_.get(), QStringLiteral("Libelle")).toString());
    note_ = LitValeurChamp(familles_.get(), QStringLiteral("note")).toString();
    OuvreMemo(2, this, Note, note_);
    // A shown family keeps its code: its sub-families and articles name it.
    Saisie[0]->setReadOnly(modeModif_);
    if (modeModif_)
        DonneFocus(Saisie[1]);
}

bool frmFamille::champVide(int index, const QString& nom)
{
    if (!Saisie[size_t(index)]->Text().trimmed().isEmpty())
        return false;
    AfficheMessage(QStringLiteral("!#La zone '") + nom + QStringLiteral("' doit être renseignée !"), genre_.titreFiche);
    DonneFocus(Saisie[size_t(index)]);
    return true;
}

bool frmFamille::enregistre(bool depuisPrecSuiv)
{
    if (champActif_ == 1 && Saisie[1]->hasFocus() && Saisie[1]->Text() != texteFocus_)
        modifie_ = true;
    if (modeModif_ && !modifie_) {
        apresEnregistrement(depuisPrecSuiv);
        return true;
    }
    if (champVide(0, QStringLiteral("Code")) || champVide(1, QStringLiteral("Libellé")))
        return false;
    QString code = Saisie[0]->Text().trimmed();
    if (!modeModif_) {
        // The same checks as on leaving the field, which a save may skip.
        const CodeFamilleSaisi saisi = ControleCodeFamille(familles_.get(), code);
        if (!saisi.message.isEmpty()) {
            AfficheMessage(saisi.message, saisi.tropLong ? QStringLiteral("Famille Articles") : genre_.titreFiche);
            DonneFocus(Saisie[0]);
            return false;
        }
        code = saisi.code;
        Saisie[0]->SetText(code);
        if (FamilleExiste(familles_.get(), code)) {
            if (AfficheMessage(QStringLiteral("?#Ce code correspond à une fiche@Voulez-vous remplacer cette fiche ?"),
                               genre_.titreFiche, QStringLiteral("&Oui;+-&Non"))
                != 1)
                return false;
        }
    }
    if (EnregistreFamille(familles_.get(), code, Saisie[1]->Text().trimmed(), note_) != 0)
        return false;
    modifie_ = false;
    if (liste_) {
        // The refreshed list may move: the form stays on what it saved.
        const QScopedValueRollback<bool> busy(enregistrement_, true);
        liste_->RegénèreRcs();
    }
    apresEnregistrement(depuisPrecSuiv);
    return true;
}

void frmFamille::apresEnregistrement(bool depuisPrecSuiv)
{
    if (modeModif_) {
        if (!depuisPrecSuiv)
            unload();
    } else if (copie_ || viaCodeAGerer_) {
        unload();
    } else {
        GereFicheFamille(Affiche, QString());
    }
}

void frmFamille::Bouton_Click(int Index)
{
    guard(" (FL)", [&] {
        if (Index == 0)
            unload();
        else if (Index == 1 && loaded_)
            enregistre(false);
    });
}

void frmFamille::PRECSUIV_CLICK(int Index)
{
    guard(" (FL)", [&] {
        lists::frmZUVListe* liste = liste_;
        if (!loaded_ || !liste || !enregistre(true))
            return;
        stepList(liste, Index);
        if (loaded_)
            DonneFocus(Saisie[size_t(champActif_)]);
    });
}

void frmFamille::champEntre(int index)
{
    champActif_ = index;
    texteFocus_ = Saisie[size_t(index)]->Text();
    AfficheEtat(index == 0 ? QStringLiteral("F11 : Premier code libre") : QString());
}

void frmFamille::champQuitte(int index)
{
    if (unloading_ || !loaded_)
        return;
    QWidget* vers = QApplication::focusWidget();
    if (vers == Bouton[0] || (vers && vers->window() != this))
        return;
    ctl::StdSais* champ = Saisie[size_t(index)];
    if (ErreurSaisie()) {
        champ->SetText(texteFocus_);
        AfficheErreurSaisie(champ);
        return;
    }
    if (index == 0)
        handleErrors(genre_.titreFiche + QStringLiteral(" (VCF)"), [this] { codeQuitte(); });
    else if (champ->Text() != texteFocus_)
        modifie_ = true;
}

void frmFamille::codeQuitte()
{
    if (Saisie[0]->isReadOnly())
        return;
    modifie_ = true;
    const CodeFamilleSaisi saisi = ControleCodeFamille(familles_.get(), Saisie[0]->Text());
    if (!saisi.tropLong)
        Saisie[0]->SetText(saisi.code);
    if (saisi.message.isEmpty())
        return;
    AfficheMessage(saisi.message, saisi.tropLong ? QStringLiteral("Famille Articles") : genre_.titreFiche);
    Saisie[0]->GardeFocus();
    Saisie[0]->setFocus();
}

void frmFamille::ouvreNote()
{
    if (!loaded_)
        return;
    const QString titre = QStringLiteral("Note [Famille ") + Saisie[0]->Text().trimmed() + QLatin1Char(']');
    if (OuvreMemo(1, this, Note, note_, titre))
        modifie_ = true;
}

void frmFamille::premierCodeLibre()
{
    const QString code = ProchainCode(familles_.get(), QStringLiteral("Code"), kNextCodeWidth).toString();
    familles_->SetIndex(QStringLiteral("Code"));
    if (!code.isEmpty())
        Saisie[0]->SetText(code);
}

void frmFamille::keyPressEvent(QKeyEvent* e)
{
    int key = ctl::virtualKey(e);
    const int shift = ctl::shiftState(e->modifiers());
    e->accept();
    guard(" (FKD)", [&] {
        if (key == kF11 && shift == 0 && Saisie[0]->hasFocus() && !Saisie[0]->isReadOnly()) {
            premierCodeLibre();
        } else {
            GereToucheFiche(this, key, shift, [this] { ouvreNote(); });
        }
    });
}

bool frmFamille::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Saisie[1] && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (static_cast<QKeyEvent*>(e)->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            int f2 = ctl::VkF2;
            guard(" (FKD)", [&] { GereToucheFeuille(this, f2, 0); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmFamille::closeEvent(QCloseEvent* e)
{
    unload();
    e->accept();
}

void frmFamille::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && loaded_)
        AfficheEtat(QString());
}
