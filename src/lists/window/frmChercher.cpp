/*
 * Runs a non-modal search over a list, from one criterion that the fields hold and criterion()
 * reads back on each use. Edits of relation and value lead to TestBoutons, which enables the
 * action buttons and picks the default one. A button or key then goes through onButton, which
 * closes the dialog, hands the filter to the list, or calls search. The caller sets the database,
 * table and list on the shared instance before proposing a field, because closing drops the
 * database and the list.
 */
#include "lists/window/frmChercher.h"

#include "core/errors/HandleErrors.h"
#include "core/system/ContexteAide.h"
#include "lists/engine/ListEngine.h"
#include "lists/sql/FieldInfo.h"
#include "lists/sql/QueryText.h"
#include "lists/window/DialogKeys.h"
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
constexpr int kSearchHelpDialog = 18;
} // namespace

frmChercher* frmChercher::instance()
{
    // The QPointer turns null if the dialog is destroyed, so the next call builds a new one
    // instead of returning a dead pointer.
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
    relation_->addItems(criterionOperators());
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
    // The loop index is also the SearchButton value, so the captions must keep the enum's order:
    // index 3 is "&Suivant" and SearchButton::Next.
    for (int i = 0; i < 6; ++i) {
        buttons_[i] = new QPushButton(captions[i], this);
        buttons_[i]->setObjectName(QStringLiteral("Bouton%1").arg(i));
        // With autoDefault on, a focused button would become the default by itself; SetBoutonDef
        // must stay the only one to decide.
        buttons_[i]->setAutoDefault(false);
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { onButton(SearchButton(i)); });
        bar->addWidget(buttons_[i]);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(bar);
    champ_->installEventFilter(this);
    valeur_->installEventFilter(this);
    connect(btnListe_, &QToolButton::clicked, this, [this] { chooseField(); });
    // Connected only after the buttons exist, since TestBoutons dereferences them.
    connect(relation_, &QComboBox::currentIndexChanged, this, [this] { TestBoutons(); });
    connect(valeur_, &QLineEdit::textChanged, this, [this] { TestBoutons(); });
    setProperty("HelpContext", ContexteAide(kSearchHelpDialog));
    TestBoutons();
}

void frmChercher::proposeField(const QString& reference, const QString& libelle)
{
    // The Tag holds the reference that criterion() searches with; the visible text is only the
    // caption.
    champ_->setProperty("Tag", reference);
    champ_->setText(libelle);
    if (!reference.isEmpty())
        relation_->setCurrentText(proposedRelation(db_.get(), reference));
    // Called explicitly because champ_ has no change signal connected and the combo stays silent
    // when the proposed relation was already selected.
    TestBoutons();
}

void frmChercher::proposeValue(const QString& valeur)
{
    // TestBoutons needs no call here: textChanged makes it when the text differs.
    valeur_->setText(valeur);
    valeur_->setCursorPosition(int(valeur.size()));
}

SearchCriterion frmChercher::criterion() const
{
    return {champ_->property("Tag").toString(), relation_->currentText(), valeur_->text()};
}

void frmChercher::TestBoutons()
{
    const bool isComplete = criterion().isComplete();
    // Starts at 1, so Close stays enabled with an incomplete criterion.
    for (int i = 1; i < 6; ++i)
        buttons_[i]->setEnabled(isComplete);
    if (isComplete && !buttons_[int(defaultButton_)]->isEnabled())
        defaultButton_ = SearchButton::First;
    SetBoutonDef(isComplete ? defaultButton_ : SearchButton::Close);
}

void frmChercher::SetBoutonDef(SearchButton button)
{
    // Close is shown as the default but not remembered. If Next was the default and the value is
    // emptied, Close takes over; typing a value again brings Next back.
    if (button != SearchButton::Close)
        defaultButton_ = button;
    for (int i = 0; i < 6; ++i)
        buttons_[i]->setDefault(i == int(button));
}

// The list's own fields; computed columns cannot be searched this way.
void frmChercher::chooseField()
{
    if (!liste_)
        return;
    FieldPickRequest request;
    for (const ListColumn& c : liste_->engine().columns()) {
        if (c.sourceTable.isEmpty())
            continue;
        request.references << EncadreNomChamp(c.sourceTable, c.sourceField);
        request.labels << labelOrName(db_.get(), table_, c.sourceTable + QLatin1Char('.') + c.sourceField);
    }
    const int chosen = pickField(request, champ_);
    if (chosen < 0 || chosen >= request.references.size())
        return;
    proposeField(request.references[chosen], request.labels[chosen]);
    valeur_->setFocus();
}

void frmChercher::onButton(SearchButton b)
{
    // Called only from the buttons and their keys: the handlers' boundary.
    handleErrors([this] { return windowTitle() + QStringLiteral(" (click)"); }, [&] {
        if (b == SearchButton::Close) {
            close();
            return;
        }
        if (!buttons_[int(b)]->isEnabled())
            return;
        if (b == SearchButton::Filter) {
            // The filter goes out before close(), whose closeEvent clears liste_.
            if (liste_)
                liste_->TraiteFiltre(GetValeurs());
            close();
            return;
        }
        search(b);
    });
}

void frmChercher::search(SearchButton sens)
{
    if (!liste_)
        return;
    const SearchCriterion c = criterion();
    QString from = liste_->engine().parts().from;
    const SqlFilter filtre = ConstruitFiltreSql(db_.get(), c.values(), from, table_);
    if (!filtre.valid)
        return;
    ListEngine::FindFrom from2 = ListEngine::FindFrom::First;
    switch (sens) {
    case SearchButton::Previous: from2 = ListEngine::FindFrom::Previous; break;
    case SearchButton::Next: from2 = ListEngine::FindFrom::Next; break;
    case SearchButton::Last: from2 = ListEngine::FindFrom::Last; break;
    default: break;
    }
    const bool found = liste_->Chercher(filtre.condition.trimmed(), from2, c.valeur) == ListEngine::Found::Yes;
    // A miss leaves the default button and direct mode as they were, so the value can be corrected
    // and tried again.
    if (!found)
        return;
    valeur_->setFocus();
    // In direct mode a hit with First ends the dialog. Any other hit ends direct mode instead, and
    // the dialog stays open for further searches.
    if (modeDirect_ && sens == SearchButton::First) {
        close();
        return;
    }
    modeDirect_ = false;
    SetBoutonDef(nextButton(sens));
}

bool frmChercher::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The field is read-only, so Delete is free to empty the whole criterion here.
        if (watched == champ_ && k->key() == Qt::Key_Delete) {
            champ_->setProperty("Tag", QString());
            champ_->clear();
            valeur_->clear();
            relation_->setCurrentIndex(-1);
            TestBoutons();
            return true;
        }
        if (watched == champ_ && (k->key() == Qt::Key_F4 || k->key() == Qt::Key_Insert)) {
            chooseField();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmChercher::keyPressEvent(QKeyEvent* e)
{
    // Goes by isDefault, so the key does what the highlighted button would, and nothing if that
    // button is disabled.
    const auto pressDefault = [this] {
        for (int i = 0; i < 6; ++i)
            if (buttons_[i]->isDefault() && buttons_[i]->isEnabled()) {
                onButton(SearchButton(i));
                return;
            }
    };
    if (!handleDialogKey(this, e, {[this] { close(); }, pressDefault}))
        QDialog::keyPressEvent(e);
}

void frmChercher::closeEvent(QCloseEvent* e)
{
    clear();
    QDialog::closeEvent(e);
}

void frmChercher::clear()
{
    // The instance is kept for reuse, so on each close it gives up its share of the database and
    // its list; the next user must set them again. Field, relation and value keep their contents.
    modeDirect_ = false;
    liste_ = nullptr;
    db_.reset();
    defaultButton_ = SearchButton::First;
}

} // namespace lists
