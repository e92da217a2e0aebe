#include "lists/window/frmChercher.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheAide.h"
#include "core/system/ContexteAide.h"
#include "lists/engine/ListEngine.h"
#include "lists/sql/FieldInfo.h"
#include "lists/sql/QueryText.h"
#include "lists/window/FieldPick.h"
#include "lists/window/frmZUVListe.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace lists {

namespace {
constexpr int kHelpDialog = 18;
} // namespace

frmChercher* frmChercher::instance()
{
    static QPointer<frmChercher> shared;
    if (!shared)
        shared = new frmChercher;
    return shared;
}

frmChercher::frmChercher() : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmChercher"));
    setWindowTitle(QStringLiteral("Rechercher"));
    setModal(false);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Champ"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Relation"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Valeur"), this), 0, 3);
    champ_ = new QLineEdit(this);
    champ_->setObjectName(QStringLiteral("txtFiltre0"));
    champ_->setReadOnly(true);
    btnListe_ = new QToolButton(this);
    btnListe_->setObjectName(QStringLiteral("btnListe3"));
    btnListe_->setText(QStringLiteral("..."));
    btnListe_->setFocusPolicy(Qt::NoFocus);
    relation_ = new QComboBox(this);
    relation_->setObjectName(QStringLiteral("Combo0"));
    relation_->addItems(operateursCriteres());
    relation_->setCurrentIndex(-1);
    valeur_ = new QLineEdit(this);
    valeur_->setObjectName(QStringLiteral("txtFiltre4"));
    grid->addWidget(champ_, 1, 0);
    grid->addWidget(btnListe_, 1, 1);
    grid->addWidget(relation_, 1, 2);
    grid->addWidget(valeur_, 1, 3);
    auto* bar = new QHBoxLayout;
    const QStringList captions = {QStringLiteral("&Fermer"), QStringLiteral("&Premier"), QStringLiteral("Pré&cédent"),
                                  QStringLiteral("&Suivant"), QStringLiteral("&Dernier"), QStringLiteral("F&iltrer")};
    for (int i = 0; i < 6; ++i) {
        boutons_[i] = new QPushButton(captions[i], this);
        boutons_[i]->setObjectName(QStringLiteral("Bouton%1").arg(i));
        boutons_[i]->setAutoDefault(false);
        connect(boutons_[i], &QPushButton::clicked, this, [this, i] { clique(BoutonChercher(i)); });
        bar->addWidget(boutons_[i]);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(bar);
    champ_->installEventFilter(this);
    valeur_->installEventFilter(this);
    connect(btnListe_, &QToolButton::clicked, this, [this] { choisitChamp(); });
    connect(relation_, &QComboBox::currentIndexChanged, this, [this] { TestBoutons(); });
    connect(valeur_, &QLineEdit::textChanged, this, [this] { TestBoutons(); });
    setProperty("HelpContext", ContexteAide(kHelpDialog));
    TestBoutons();
}

void frmChercher::proposeChamp(const QString& reference, const QString& libelle)
{
    champ_->setProperty("Tag", reference);
    champ_->setText(libelle);
    if (!reference.isEmpty())
        relation_->setCurrentText(RelationProposee(db_.get(), reference));
    TestBoutons();
}

void frmChercher::proposeValeur(const QString& valeur)
{
    valeur_->setText(valeur);
    valeur_->setCursorPosition(int(valeur.size()));
}

CritereRecherche frmChercher::critere() const
{
    return {champ_->property("Tag").toString(), relation_->currentText(), valeur_->text()};
}

void frmChercher::TestBoutons()
{
    const bool complet = critere().complet();
    for (int i = 1; i < 6; ++i)
        boutons_[i]->setEnabled(complet);
    if (complet && !boutons_[int(defaut_)]->isEnabled())
        defaut_ = BoutonChercher::Premier;
    SetBoutonDef(complet ? defaut_ : BoutonChercher::Fermer);
}

void frmChercher::SetBoutonDef(BoutonChercher bouton)
{
    if (bouton != BoutonChercher::Fermer)
        defaut_ = bouton;
    for (int i = 0; i < 6; ++i)
        boutons_[i]->setDefault(i == int(bouton));
}

// The list's own fields; computed columns cannot be searched this way.
void frmChercher::choisitChamp()
{
    if (!liste_)
        return;
    FieldPickRequest request;
    for (const ListColumn& c : liste_->engine().columns()) {
        if (c.sourceTable.isEmpty())
            continue;
        request.references << EncadreNomChamp(c.sourceTable, c.sourceField);
        request.libelles << LibelleOuNom(db_.get(), table_, c.sourceTable + QLatin1Char('.') + c.sourceField);
    }
    const int chosen = ChoisitChamp(request, champ_);
    if (chosen < 0 || chosen >= request.references.size())
        return;
    proposeChamp(request.references[chosen], request.libelles[chosen]);
    valeur_->setFocus();
}

void frmChercher::clique(BoutonChercher b)
{
    // Called only from the buttons and their keys: the handlers' boundary.
    handleErrors([this] { return windowTitle() + QStringLiteral(" (click)"); }, [&] {
        if (b == BoutonChercher::Fermer) {
            close();
            return;
        }
        if (!boutons_[int(b)]->isEnabled())
            return;
        if (b == BoutonChercher::Filtre) {
            if (liste_)
                liste_->TraiteFiltre(GetValeurs());
            close();
            return;
        }
        cherche(b);
    });
}

void frmChercher::cherche(BoutonChercher sens)
{
    if (!liste_)
        return;
    const CritereRecherche c = critere();
    QString from = liste_->engine().parts().from;
    const FiltreSql filtre = ConstruitFiltreSql(db_.get(), c.valeurs(), from, table_);
    if (!filtre.valide)
        return;
    ListEngine::FindFrom from2 = ListEngine::FindFrom::First;
    switch (sens) {
    case BoutonChercher::Precedent: from2 = ListEngine::FindFrom::Previous; break;
    case BoutonChercher::Suivant: from2 = ListEngine::FindFrom::Next; break;
    case BoutonChercher::Dernier: from2 = ListEngine::FindFrom::Last; break;
    default: break;
    }
    const bool found = liste_->Chercher(filtre.condition.trimmed(), from2, c.valeur) == ListEngine::Found::Yes;
    if (!found)
        return;
    valeur_->setFocus();
    if (modeDirect_ && sens == BoutonChercher::Premier) {
        close();
        return;
    }
    modeDirect_ = false;
    SetBoutonDef(BoutonSuivant(sens));
}

bool frmChercher::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (watched == champ_ && k->key() == Qt::Key_Delete) {
            champ_->setProperty("Tag", QString());
            champ_->clear();
            valeur_->clear();
            relation_->setCurrentIndex(-1);
            TestBoutons();
            return true;
        }
        if (watched == champ_ && (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Insert)) {
            choisitChamp();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmChercher::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        for (int i = 0; i < 6; ++i)
            if (boutons_[i]->isDefault() && boutons_[i]->isEnabled()) {
                clique(BoutonChercher(i));
                break;
            }
        return;
    case Qt::Key_F1:
        AfficheAide(this);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void frmChercher::closeEvent(QCloseEvent* e)
{
    clear();
    QDialog::closeEvent(e);
}

void frmChercher::clear()
{
    modeDirect_ = false;
    liste_ = nullptr;
    db_.reset();
    defaut_ = BoutonChercher::Premier;
}

} // namespace lists
