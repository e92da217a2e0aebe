#include "parties/letterwindow/frmLettreType.h"

#include "company/services/CompanyServices.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/Feuilles.h"
#include "core/forms/FieldRows.h"
#include "core/forms/Touches.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/WindowHooks.h"
#include "core/records/Fiche.h"
#include "core/records/FicheListe.h"
#include "core/tables/Tables.h"
#include "lists/window/ConfirmeSuppression.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

const QString kListe = QStringLiteral("LETTYP");
const QString kChoix = QStringLiteral("LETDF");
constexpr int kDroitSaisie = 13;
constexpr int kDroitSuppression = 14;

} // namespace

frmLettreType::frmLettreType(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmLettreType"));
    setWindowTitle(QStringLiteral("Lettres-Type"));
    build();
}

frmLettreType::~frmLettreType()
{
    unloading_ = true;
    ownedByList_ = false;
    editeur_ = false;
    unload();
}

template <class Body>
void frmLettreType::guard(const QString& tag, Body&& body)
{
    if (!handleErrors(tag, std::forward<Body>(body)))
        unload();
}

void frmLettreType::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    Saisie = new ctl::StdSais(this);
    Saisie->setObjectName(QStringLiteral("Saisie"));
    Saisie->setEntryFormat(QStringLiteral("A8 Car=M"));
    Saisie->setMaximumWidth(Saisie->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 10);
    Texte = forms::fieldCaption(this, QStringLiteral("&Code:"), 0, Saisie);
    forms::addFieldRow(grid, 0, Texte, {Saisie});
    layout->addLayout(grid);

    Libelle = new QPlainTextEdit(this);
    Libelle->setObjectName(QStringLiteral("Libelle"));
    Libelle->setTabChangesFocus(true);
    Libelle->setMinimumSize(Libelle->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 70,
                            Libelle->fontMetrics().lineSpacing() * 14);
    layout->addWidget(Libelle, 1);

    auto* bar = new QHBoxLayout;
    Note = new ctl::StdBout(QStringLiteral("Note;F12"), this);
    Note->setObjectName(QStringLiteral("Note"));
    bar->addWidget(Note);
    bar->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2", "&Lettres-type;F4"};
    for (int i : {2, 1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    layout->addLayout(bar);

    connect(Note, &QPushButton::clicked, this, [this] { guard(windowTitle() + QStringLiteral(" (BC)"), [this] { openNote(); }); });
    connect(Saisie, &QLineEdit::textChanged, this, [this] { marque(); });
    connect(Libelle, &QPlainTextEdit::textChanged, this, [this] { marque(); });
    connect(Saisie, &ctl::StdSais::gotFocus, this, [this] {
        dernierChamp_ = Saisie;
        AfficheEtat(QStringLiteral("F11 : Premier code libre."));
    });
    connect(Saisie, &ctl::StdSais::lostFocus, this, [this] { AfficheEtat(QString()); });
    Libelle->installEventFilter(this);
}

void frmLettreType::marque()
{
    if (!chargement_ && loaded_)
        modifie_ = true;
}

void frmLettreType::OuvreListe(QWidget* parent, const QString& mode)
{
    openFor(parent, kListe, new frmLettreType, mode, QStringLiteral("frmLettreType"));
}

bool frmLettreType::charge()
{
    if (loaded_)
        return true;
    const bool ok = handleErrors(QStringLiteral("Lettre type (FL)"), [this] {
        const auto base = companyDatabase();
        if (!base)
            throw runtime::RuntimeError(3420, QStringLiteral("LettreType"));
        lettres_ = std::make_unique<letters::LettresType>(*base);
        CentreFeuille(this);
    });
    if (!ok) {
        unload();
        return false;
    }
    loaded_ = true;
    return true;
}

void frmLettreType::unload()
{
    // Whatever fails here, the window still goes.
    try {
        AfficheEtat(QString());
        lettres_.reset();
        if (travail_)
            TravailExclusifEnCours(kDroitSaisie);
    } catch (...) {
    }
    travail_ = false;
    dernierChamp_ = nullptr;
    const bool etaitCharge = loaded_;
    loaded_ = false;
    modeModif_ = copie_ = modifie_ = false;
    note_.clear();
    if (unloading_ && !etaitCharge)
        return;
    const QScopedValueRollback<bool> busy(unloading_, true);
    hide();
    LibereFeuille(this);
    BasculeFiche(this, liste_, true);
    if ((ownedByList_ && !liste_) || editeur_)
        deleteLater();
}

// The editor of a document's letter ------------------------------------------

frmLettreType* frmLettreType::FromDevFac(QWidget* F, const QString& Titre, const QString& Lettre, bool IsDisabled,
                                         GetLettre getLettre)
{
    auto* editeur = new frmLettreType;
    editeur->editeur_ = true;
    if (!editeur->charge())
        return nullptr;
    editeur->ouvreEditeur(F, Titre, Lettre, IsDisabled, std::move(getLettre));
    return editeur->loaded_ ? editeur : nullptr;
}

void frmLettreType::ouvreEditeur(QWidget* document, const QString& titre, const QString& lettre, bool lectureSeule,
                                 GetLettre getLettre)
{
    guard(QStringLiteral("Lettre type (FL)"), [&] {
        windowhooks::busyPointer(true);
        document_ = document;
        getLettre_ = std::move(getLettre);
        setWindowTitle(titre);
        {
            const QScopedValueRollback<bool> loading(chargement_, true);
            // The text box takes the room of the code row it hides.
            Texte->hide();
            Saisie->hide();
            Libelle->setPlainText(lettre);
            Libelle->setReadOnly(lectureSeule);
        }
        Note->hide();
        Bouton[2]->show();
        Bouton[2]->setEnabled(!lectureSeule);
        windowhooks::busyPointer(false);
        if (OuvreFeuille(document, this))
            DonneFocus(Libelle);
    });
}

// The record form of the letters list ----------------------------------------

void frmLettreType::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (TypeListe.compare(kChoix, Qt::CaseInsensitive) == 0) {
        if (indexBouton == 0 && loaded_)
            guard(windowTitle() + QStringLiteral(" (FZL)"), [&] { prendLettre(FListe); });
        return;
    }
    if (!followsOwnList(this, FListe, TypeListe, kListe))
        return;
    switch (indexBouton) {
    case 1:
    case 2:
    case 5:
        ouvreFiche(FListe, indexBouton);
        break;
    case 3:
        supprime(FListe);
        break;
    default:
        break;
    }
}

void frmLettreType::ouvreFiche(lists::frmZUVListe* liste, int indexBouton)
{
    const QString code = indexBouton == 1 ? QString() : currentCode(liste);
    if (indexBouton != 1 && code.isEmpty())
        return;
    if (!loaded_) {
        if (!VerifieDroitAcces(kDroitSaisie)) {
            unload();
            return;
        }
        travail_ = true;
        if (!charge())
            return;
    }
    guard(windowTitle() + QStringLiteral(" (DZ)"), [&] {
        editeur_ = false;
        modeModif_ = indexBouton == 2;
        copie_ = indexBouton == 5;
        setWindowTitle(indexBouton == 1   ? QStringLiteral("Lettre-type [Créer]")
                       : indexBouton == 2 ? QStringLiteral("Lettre-type [Modifier]")
                                          : QStringLiteral("Lettre-type [Copier]"));
        TraiteLettre(copie_ ? Copie : Charge, code);
        BasculeFiche(this, liste, false);
        if (!OuvreFeuille(liste, this)) {
            unload();
            return;
        }
        DonneFocus(Saisie->isEnabled() ? static_cast<QWidget*>(Saisie) : Libelle);
    });
}

void frmLettreType::supprime(lists::frmZUVListe* liste)
{
    if (!VerifieDroitAcces(kDroitSuppression))
        return;
    handleErrors(QStringLiteral("Lettre-type (BC)"), [&] {
        lists::ConfirmeSuppression(liste, QStringLiteral("suppression"), QStringLiteral("lettre"), true, QString(),
                                   false, true);
    });
    TravailExclusifEnCours(kDroitSuppression);
}

void frmLettreType::TraiteLettre(Action action, const QString& cle)
{
    if (action == Enregistre) {
        enregistre();
        return;
    }
    const QScopedValueRollback<bool> loading(chargement_, true);
    modifie_ = false;
    letters::Lettre lettre;
    if ((!modeModif_ && action != Copie) || !lettres_->load(cle, lettre)) {
        if (modeModif_ || action == Copie) {
            // Deleted meanwhile by another workstation: a new letter instead.
            modeModif_ = copie_ = false;
            setWindowTitle(QStringLiteral("Lettre-type [Créer]"));
        }
        nouvelleLettre();
        return;
    }
    codePropose_ = action == Copie ? lettres_->nextFreeCode() : QString();
    Saisie->SetText(action == Copie ? codePropose_ : runtime::RTrim(lettre.code));
    Saisie->setEnabled(action == Copie);
    Libelle->setPlainText(lettre.libelle);
    note_ = lettre.note;
    OuvreMemo(5, this, Note, note_);
    modifie_ = action == Copie;
}

void frmLettreType::nouvelleLettre()
{
    Libelle->clear();
    note_.clear();
    OuvreMemo(5, this, Note, note_);
    codePropose_ = lettres_->nextFreeCode();
    Saisie->SetText(codePropose_);
    Saisie->setEnabled(true);
    if (isVisible())
        DonneFocus(Saisie);
}

void frmLettreType::enregistre()
{
    QString code = Saisie->Text().trimmed();
    if (code.isEmpty()) {
        AfficheErreurSaisie(Saisie, QStringLiteral("!#Le code de la lettre-type doit être renseigné !"));
        return;
    }
    const letters::Issue issue = letters::Enregistre(
        *lettres_, {{code, Libelle->toPlainText(), note_}, modeModif_, modifie_}, codePropose_, &code);
    if (issue == letters::Issue::Refusee) {
        if (Saisie->isEnabled())
            DonneFocus(Saisie);
        return;
    }
    modifie_ = false;
    if (lists::frmZUVListe* liste = liste_) {
        if (issue == letters::Issue::Inchangee) {
            liste->MajListe();
        } else {
            liste->RegénèreRcs();
            if (issue == letters::Issue::Creee)
                liste->ChercherPremier(QStringLiteral("Code"), code);
        }
    }
    if (modeModif_ || copie_) {
        unload();
        return;
    }
    TraiteLettre(Charge, QString());
}

void frmLettreType::prendLettre(lists::frmZUVListe* liste)
{
    const QString code = currentCode(liste);
    letters::Lettre lettre;
    if (code.isEmpty() || !lettres_->load(code, lettre))
        return;
    Libelle->setPlainText(lettre.libelle);
    DonneFocus(Libelle);
}

void frmLettreType::Bouton_Click(int Index)
{
    if (!loaded_ || !isActiveWindow())
        return;
    guard(windowTitle() + QStringLiteral(" (BC)"), [&] {
        switch (Index) {
        case 0:
            unload();
            break;
        case 1:
            if (editeur_) {
                if (getLettre_ && document_)
                    getLettre_(Libelle->toPlainText());
                unload();
            } else {
                TraiteLettre(Enregistre, QString());
            }
            break;
        case 2:
            if (Bouton[2]->isVisible() && Bouton[2]->isEnabled())
                lists::OuvreListe(this, kChoix, this, QStringLiteral("Recherche"));
            break;
        default:
            break;
        }
    });
}

void frmLettreType::openNote()
{
    if (!loaded_ || editeur_ || !Note->isVisible())
        return;
    const QString titre = QStringLiteral("Note [Lettre ") + Saisie->Text().trimmed() + QLatin1Char(']');
    if (OuvreMemo(1, this, Note, note_, titre))
        modifie_ = true;
}

void frmLettreType::premierCodeLibre()
{
    const QString code = lettres_->nextFreeCode();
    if (!code.isEmpty()) {
        codePropose_ = code;
        Saisie->SetText(code);
        Saisie->selectAll();
    }
}

// The line keys of the text box, as direct edits of the box.
void frmLettreType::supprimeLigne()
{
    if (dernierChamp_ == Saisie) {
        if (Saisie->isEnabled())
            Saisie->clear();
        DonneFocus(Saisie);
        return;
    }
    if (Libelle->isReadOnly())
        return;
    QTextCursor curseur = Libelle->textCursor();
    curseur.beginEditBlock();
    curseur.movePosition(QTextCursor::StartOfBlock);
    curseur.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    if (!curseur.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor)
        && curseur.block().previous().isValid()) {
        // The last line takes the line break before it.
        curseur.movePosition(QTextCursor::EndOfBlock);
        curseur.movePosition(QTextCursor::PreviousBlock);
        curseur.movePosition(QTextCursor::EndOfBlock);
        curseur.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    curseur.removeSelectedText();
    curseur.endEditBlock();
    Libelle->setTextCursor(curseur);
    DonneFocus(Libelle);
}

void frmLettreType::insereLigne()
{
    if (Libelle->isReadOnly())
        return;
    QTextCursor curseur = Libelle->textCursor();
    curseur.movePosition(QTextCursor::StartOfBlock);
    curseur.insertBlock();
    curseur.movePosition(QTextCursor::PreviousBlock);
    Libelle->setTextCursor(curseur);
}

bool frmLettreType::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Libelle) {
        if (e->type() == QEvent::FocusIn) {
            dernierChamp_ = Libelle;
            AfficheEtat(QString());
        } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F9
                   && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
            insereLigne();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

bool frmLettreType::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && loaded_) {
        GestFleches(-1);
        windowhooks::busyPointer(false);
        AfficheEtat(QString());
    } else if (e->type() == QEvent::WindowDeactivate && loaded_) {
        AfficheEtat(QString());
    }
    return QWidget::event(e);
}

void frmLettreType::keyPressEvent(QKeyEvent* e)
{
    int key = ctl::virtualKey(e);
    const int shift = ctl::shiftState(e->modifiers());
    e->accept();
    if (!loaded_)
        return;
    guard(windowTitle() + QStringLiteral(" (FKD)"), [&] {
        if (e->key() == Qt::Key_F10 && shift == 0) {
            supprimeLigne();
        } else if (e->key() == Qt::Key_C && e->modifiers() == Qt::AltModifier) {
            if (Saisie->isEnabled() && Saisie->isVisible())
                DonneFocus(Saisie);
        } else if (e->key() == Qt::Key_F12 && shift == 0) {
            openNote();
        } else if (e->key() == Qt::Key_F11 && shift == 0 && Saisie->hasFocus() && Saisie->isEnabled()) {
            premierCodeLibre();
        } else {
            GereToucheFeuille(this, key, shift);
        }
    });
}

void frmLettreType::closeEvent(QCloseEvent* e)
{
    if (loaded_ && !unloading_)
        unload();
    e->accept();
}
