/*
 * Shows the extra fields of a chosen record file and lets the user add, modify, delete and reorder
 * them. Charge checks the access right, fills the list and opens the window; a change of file
 * letter then reloads it. Each line carries its column's position in the table, and the column
 * operations are made through the rubriques functions with that position. After a deletion or a
 * move the list is adjusted in place, not reloaded, so line texts and positions must stay in step.
 * Closing and destruction share one unload step, guarded by loaded_.
 */
#include "parties/extrafieldwindow/frmRubSup0.h"

#include "company/services/CompanyServices.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/ListTabStops.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/tables/Tables.h"
#include "parties/extrafields/RubriquesSup.h"
#include "parties/extrafieldwindow/frmRubSup1.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/entry/EntryFormat.h"
#include "platform/win/Beep.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int kTravail = 26;
constexpr int kF9 = 120;
constexpr int kF10 = 121;
const QString kTitre = QStringLiteral("Suppléments des fiches");

// The tabs separate the three columns and line up with the stops set on ListRub in build.
QString ligne(const QString& nom, const QString& type, const QString& format)
{
    return nom + QLatin1Char('\t') + rubriques::motDuType(type) + QLatin1Char('\t') + format;
}

} // namespace

frmRubSup0::frmRubSup0(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRubSup0"));
    setWindowTitle(kTitre);
    setAttribute(Qt::WA_DeleteOnClose);
    build();
}

// Covers a window destroyed without being closed; after a normal close, unload finds loaded_ false
// and does nothing.
frmRubSup0::~frmRubSup0()
{
    unload();
}

void frmRubSup0::build()
{
    Saisie = new ctl::StdSais(this);
    Saisie->setObjectName(QStringLiteral("Saisie"));
    Saisie->setTypeChamp(entry::TypeChoice);
    Saisie->setFormat(QStringLiteral("&Articles;&Ouvrages;&Clients;&Fournisseurs/Ss-trait.;&Salariés;&Devis;"
                                     "Fact&ures;Co&mmandes Four.;Fac&tures Four.#F"));
    Saisie->SetText(QStringLiteral("A"));
    connect(Saisie, &QLineEdit::textChanged, this, [this] {
        // Ignored until Charge has set loaded_, and also when the letter is the one already
        // listed, so retyping "a" over "A" does not reload.
        if (loaded_ && Saisie->Text().toUpper() != lettre_)
            handleErrors([] { return kTitre + QStringLiteral(" (SC)"); }, [this] { ChargeListeRubriques(); });
    });
    auto* fichier = new QHBoxLayout;
    auto* libelle = new QLabel(QStringLiteral("Fichier:"), this);
    libelle->setBuddy(Saisie);
    fichier->addWidget(libelle);
    fichier->addWidget(Saisie);
    fichier->addStretch();

    ListRub = new QListWidget(this);
    ListRub->setObjectName(QStringLiteral("ListRub"));
    ListRub->setMinimumHeight(ListRub->fontMetrics().height() * 11);
    // One stop of 130 repeats along the line, as a list box takes a single stop.
    setListTabStops(ListRub, {130, 260});
    auto* titres = new QHBoxLayout;
    titres->setSpacing(0);
    // Shifts the headings by the list's frame and a small margin, so that they start level with
    // the text of the lines.
    titres->setContentsMargins(ListRub->frameWidth() + 4, 0, 0, 0);
    const QList<int> tabs = listTabStopPixels(ListRub);
    int gauche = 0;
    for (int i = 0; i < 3; ++i) {
        auto* t = new QLabel(QString::fromLatin1(std::array{"Nom", "Type", "Format"}[size_t(i)]), this);
        if (i < tabs.size()) {
            // Each heading is as wide as the gap between two stops: with stops at 200 and 400
            // pixels, the first two get 200 each. The third has no stop after it and keeps its
            // natural width.
            t->setFixedWidth(tabs[i] - gauche);
            gauche = tabs[i];
        }
        titres->addWidget(t);
    }
    titres->addStretch();

    auto* fleches = new QVBoxLayout;
    const QString fleche[] = {QStringLiteral("▲"), QStringLiteral("▼")};
    for (int i = 0; i < 2; ++i) {
        PrecSuiv[size_t(i)] = new ctl::StdBout(fleche[i], this);
        PrecSuiv[size_t(i)]->setObjectName(QStringLiteral("PrecSuiv"));
        PrecSuiv[size_t(i)]->setProperty("Index", i);
        // A click on an arrow leaves the keyboard focus where it was.
        PrecSuiv[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        connect(PrecSuiv[size_t(i)], &QPushButton::clicked, this, [this, i] { PrecSuiv_Click(i); });
        fleches->addWidget(PrecSuiv[size_t(i)]);
    }
    fleches->addStretch();
    auto* liste = new QHBoxLayout;
    liste->addWidget(ListRub, 1);
    liste->addLayout(fleches);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Ajouter;F9", "&Suppr.;F10", "&Modifier;Entrée"};
    // Quit is placed last on screen but keeps index 0, the number Bouton_Click receives.
    for (int i : {1, 2, 3, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        boutons->addWidget(Bouton[size_t(i)]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fichier);
    layout->addLayout(titres);
    layout->addLayout(liste);
    layout->addLayout(boutons);
}

// Returns false when the right is refused or the list fails to load. The window has then been
// closed, and as it deletes itself on closing, the caller must not use it again.
bool frmRubSup0::Charge(QWidget* caller)
{
    if (!VerifieDroitAcces(kTravail, QStringLiteral("{"))) {
        close();
        return false;
    }
    // Set only once the right is granted, so a refused window has nothing to release in unload. It
    // comes before loading, so a failed load still goes through the release when the window
    // closes.
    loaded_ = true;
    CentreFeuille(this);
    if (!handleErrors([] { return kTitre + QStringLiteral(" (FL)"); }, [this] { ChargeListeRubriques(); })) {
        close();
        return false;
    }
    OuvreFeuille(caller, this, Saisie);
    return true;
}

void frmRubSup0::ChargeListeRubriques()
{
    const QString lettre = Saisie->Text().toUpper();
    const QString table = rubriques::tableDuFichier(lettre);
    // A letter that names no file, or an empty entry, leaves the present list alone.
    if (table.isEmpty())
        return;
    const auto db = companyDatabase();
    if (!db)
        return;
    // Recorded only when table and database are both there, so that lettre_ and table_ keep
    // describing the lines on show.
    lettre_ = lettre;
    table_ = table;
    ListRub->clear();
    for (const rubriques::Rubrique& r : rubriques::listeRubriques(*db, table_))
        AddLigne(r.nom, r.type, r.format, r.index);
    ActiveBoutonsRubriques();
    // AddLigne makes each added line current, which would leave the selection on the last one.
    if (ListRub->count() > 0)
        ListRub->setCurrentRow(0);
}

void frmRubSup0::AddLigne(const QString& nom, const QString& type, const QString& format, int index)
{
    auto* item = new QListWidgetItem(ligne(nom, type, format), ListRub);
    // The column's position in the table, not the row of the list; the two differ as soon as
    // ordinary columns come first. Modify, delete and move read it back from here.
    item->setData(Qt::UserRole, index);
    ListRub->setCurrentItem(item);
}

// Changes the text alone and keeps the stored column position; without a current line nothing
// happens.
void frmRubSup0::ModifLigne(const QString& nom, const QString& type, const QString& format)
{
    if (QListWidgetItem* item = ListRub->currentItem())
        item->setText(ligne(nom, type, format));
}

// Brings the controls in line with the number of lines: an empty list is disabled along with
// delete and modify, and the arrows need at least two lines. It also runs each time the field
// editor closes.
void frmRubSup0::ActiveBoutonsRubriques()
{
    const bool lignes = ListRub->count() > 0;
    ListRub->setEnabled(lignes);
    if (lignes && ListRub->currentRow() < 0)
        ListRub->setCurrentRow(0);
    Bouton[2]->setEnabled(lignes);
    Bouton[3]->setEnabled(lignes);
    for (ctl::StdBout* b : PrecSuiv)
        b->setEnabled(ListRub->count() > 1);
}

void frmRubSup0::Bouton_Click(int index)
{
    handleErrors([] { return kTitre + QStringLiteral(" (BC)"); }, [&] {
        // The actions follow the order of button indexes 1, 2 and 3, as in the captions of build;
        // reordering one list means reordering the other.
        ctl::pressButton(this, index, {[this] { ajoute(); }, [this] { supprime(); }, [this] { modifie(); }});
    });
}

void frmRubSup0::ajoute()
{
    // Counts the lines shown, so the limit of ten applies to each file separately.
    if (ListRub->count() >= rubriques::kMaximum) {
        AfficheMessage(QStringLiteral("i#Le nombre maximum de rubriques supplémentaires@ est atteint. Pour ajouter "
                                      "une nouvelle rubrique, vous@devez d'abord en supprimer une."),
                       kTitre);
        ListRub->setFocus();
        return;
    }
    auto* editeur = new frmRubSup1;
    connect(editeur, &frmRubSup1::closed, this, &frmRubSup0::ActiveBoutonsRubriques);
    editeur->ActiveForm(this, table_);
}

void frmRubSup0::modifie()
{
    QListWidgetItem* item = ListRub->currentItem();
    if (!item) {
        ListRub->setFocus();
        return;
    }
    const auto db = companyDatabase();
    QString colonne;
    try {
        // The column name is read from the table through the stored position, because the line
        // shows the NomClair property, which is a separate value. A position that no longer exists
        // raises the error caught below.
        colonne = db->TableDefs()[table_].Fields()[item->data(Qt::UserRole).toInt()].Name();
    } catch (const runtime::RuntimeError&) {
        AfficheMessage(QStringLiteral("!#Impossible de modifier ce champ supplémentaire."), QStringLiteral("Supplément"));
        return;
    }
    auto* editeur = new frmRubSup1;
    connect(editeur, &frmRubSup1::closed, this, &frmRubSup0::ActiveBoutonsRubriques);
    editeur->ActiveForm(this, table_, colonne);
}

// The sentence is built around the action given, and feminin makes the participle agree: "La
// suppression ... autorisée" but "Le déplacement ... autorisé".
void frmRubSup0::refuse(const QString& action, bool feminin)
{
    AfficheMessage(QStringLiteral("i#") + action + QStringLiteral(" d'un supplément n'est pas@autorisé")
                       + (feminin ? QStringLiteral("e") : QString())
                       + QStringLiteral(" dans le contexte actuel.@@Veuillez sortir du logiciel, puis@recommencer."),
                   QStringLiteral("Information"));
}

void frmRubSup0::supprime()
{
    QListWidgetItem* item = ListRub->currentItem();
    if (!item) {
        if (ListRub->isEnabled())
            ListRub->setFocus();
        return;
    }
    if (AfficheMessage(QStringLiteral("?#La suppression de cette rubrique entrainera@également celle des données "
                                      "qu'elle contient !@@Confirmez-vous la suppression ?"),
                       QStringLiteral("Attention"), QStringLiteral("&Confirmer;+-&Annuler"), 828)
        != 1)
        return;
    const auto db = companyDatabase();
    windowhooks::busyPointer(true);
    const rubriques::Resultat r = rubriques::supprimeRubrique(*db, table_, item->data(Qt::UserRole).toInt());
    // Reached on refusal too, as supprimeRubrique turns runtime errors into a result, so the
    // pointer does not stay busy.
    windowhooks::busyPointer(false);
    if (r != rubriques::Resultat::Fait) {
        refuse(QStringLiteral("La suppression"), true);
        return;
    }
    // Texts move up; each line keeps its index, one lower now for the columns after.
    const int row = ListRub->row(item);
    // With lines A, B, C at positions 12, 13, 14, deleting A leaves B at 12 and C at 13, and the
    // last line, holding 14, is dropped.
    for (int i = row; i + 1 < ListRub->count(); ++i)
        ListRub->item(i)->setText(ListRub->item(i + 1)->text());
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete ListRub->takeItem(ListRub->count() - 1);
    if (ListRub->currentRow() < 0 && ListRub->count() > 0)
        ListRub->setCurrentRow(ListRub->count() - 1);
    ActiveBoutonsRubriques();
}

void frmRubSup0::PrecSuiv_Click(int index)
{
    handleErrors([] { return kTitre + QStringLiteral(" (PS)"); }, [&] {
        const int row = ListRub->currentRow();
        if (row < 0)
            return;
        // Arrow 0 moves the line up and arrow 1 moves it down; going past either end only beeps.
        const int autre = index == 0 ? row - 1 : row + 1;
        if (autre < 0 || autre >= ListRub->count()) {
            win::Beep();
            return;
        }
        const int colonne = ListRub->item(row)->data(Qt::UserRole).toInt();
        const auto db = companyDatabase();
        // The neighbour is taken one column before or after, which relies on extra columns
        // following one another in the table. Moving up the line at position 14 exchanges columns
        // 14 and 13.
        if (rubriques::echangeRubriques(*db, table_, colonne, colonne + (autre - row)) != rubriques::Resultat::Fait) {
            refuse(QStringLiteral("Le déplacement"));
            return;
        }
        // Only the texts change places: the columns have been exchanged in the table, so each
        // line's stored position is already right for its new text. The selection then follows the
        // moved field, so the same arrow can be pressed again.
        const QString texte = ListRub->item(row)->text();
        ListRub->item(row)->setText(ListRub->item(autre)->text());
        ListRub->item(autre)->setText(texte);
        ListRub->setCurrentRow(autre);
        ListRub->setFocus();
    });
}

void frmRubSup0::keyPressEvent(QKeyEvent* e)
{
    int key = ctl::virtualKey(e);
    const int shift = ctl::shiftState(e->modifiers());
    // Accepted at once, so the key does not travel on to a parent widget.
    e->accept();
    // Esc is swallowed as a character only: the key presses "&Quitter;Ech".
    if (shift == 2 && e->key() == Qt::Key_Insert) {
        key = kF9;
        GereToucheFeuille(this, key, 0);
        return;
    }
    if (shift == 2 && e->key() == Qt::Key_Delete) {
        key = kF10;
        GereToucheFeuille(this, key, 0);
        return;
    }
    GereToucheFeuille(this, key, shift);
}

void frmRubSup0::closeEvent(QCloseEvent* e)
{
    unload();
    e->accept();
}

void frmRubSup0::unload()
{
    if (!loaded_)
        return;
    // Cleared before the release calls, so that a second call, from the destructor after
    // closeEvent, returns at the test above.
    loaded_ = false;
    TravailExclusifEnCours(kTravail);
    LibereFeuille(this);
}
