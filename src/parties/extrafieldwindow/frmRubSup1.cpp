/*
 * Drives one small form in two modes, adding an extra field or changing the entry format of an
 * existing one, and colonne_ (empty when adding) decides which. The constructor only builds the
 * controls; ActiveForm must follow to set the mode, fill the fields and show the window.
 * Validation runs from Bouton_Click through valide to the check and the database call, then tells
 * the list window what changed and unloads. A refused step leaves the form open with a message.
 * Closing goes through unload, which closing_ lets run only once.
 */
#include "parties/extrafieldwindow/frmRubSup1.h"

#include "core/errors/GereErreur.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "core/tables/Tables.h"
#include "parties/extrafields/RubriquesSup.h"
#include "parties/extrafieldwindow/frmRubSup0.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/dao/Database.h"
#include "platform/dao/TableDef.h"
#include "platform/entry/EntryFormat.h"
#include "platform/runtime/RuntimeError.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kSupplement = QStringLiteral("Supplément");

} // namespace

frmRubSup1::frmRubSup1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRubSup1"));
    setWindowTitle(QStringLiteral("Ajouter"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
}

void frmRubSup1::build()
{
    auto* grille = new QGridLayout;
    // The order of the rows fixes the indexes used in the rest of the class: 0 name, 1 kind, 2
    // format. A new field starts as kind "T" with the format "30;m".
    const struct {
        const char* libelle;
        int type;
        const char* format;
        const char* valeur;
    } champs[] = {
        {"Nom:", entry::TypeText, "20", ""},
        {"Type:", entry::TypeChoice, "&Texte;&Nombre;&Date;&Multiple;#F", "T"},
        {"Format:", entry::TypeText, "100", "30;m"},
    };
    for (int i = 0; i < 3; ++i) {
        auto* champ = new ctl::StdSais(this);
        champ->setObjectName(QStringLiteral("Saisie"));
        champ->setProperty("Index", i);
        champ->setTypeChamp(champs[i].type);
        champ->setFormat(QString::fromUtf8(champs[i].format));
        champ->SetText(QString::fromUtf8(champs[i].valeur));
        // Without the filter, eventFilter would not see Enter typed in the format field.
        champ->installEventFilter(this);
        auto* libelle = new QLabel(QString::fromUtf8(champs[i].libelle), this);
        libelle->setBuddy(champ);
        grille->addWidget(libelle, i, 0);
        grille->addWidget(champ, i, 1);
        Saisie[size_t(i)] = champ;
    }
    Saisie[2]->setMinimumWidth(Saisie[2]->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 30);
    // Connected after the initial texts are set, hence the direct call to nomChange at the end of
    // build.
    connect(Saisie[0], &QLineEdit::textChanged, this, [this] { nomChange(); });
    // The kind is noted on entry so that typeQuitte can tell a real change from a mere passage
    // through the field.
    connect(Saisie[1], &ctl::StdSais::gotFocus, this, [this] { typeEntree_ = Saisie[1]->Text(); });
    connect(Saisie[1], &ctl::StdSais::lostFocus, this, [this] { typeQuitte(); });
    // Surrounding spaces are dropped on leaving the name, except when the focus goes to the quit
    // button, where the text no longer matters.
    connect(Saisie[0], &ctl::StdSais::lostFocus, this, [this] {
        if (!Bouton[0]->hasFocus())
            Saisie[0]->SetText(Saisie[0]->Text().trimmed());
    });
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2"};
    // Created in reverse so that the validate button stands left of the quit button while their
    // indexes stay 1 and 0.
    for (int i : {1, 0}) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        boutons->addWidget(Bouton[size_t(i)]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grille);
    layout->addLayout(boutons);
    nomChange();
}

void frmRubSup1::ActiveForm(frmRubSup0* parent, const QString& table, const QString& colonne)
{
    parent_ = parent;
    table_ = table;
    colonne_ = colonne;
    try {
        if (!colonne.isEmpty()) {
            setWindowTitle(QStringLiteral("Modifier"));
            const dao::Field f = companyDatabase()->TableDefs()[table].Fields()[colonne];
            const dao::Properties p = f.Properties();
            // A field that carries no "NomClair" property is shown under its column name.
            Saisie[0]->SetText(p.Contains(QStringLiteral("NomClair"))
                                   ? p[QStringLiteral("NomClair")].Value().toString()
                                   : colonne);
            Saisie[1]->SetText(rubriques::typeDeColonne(f.Type(), f.Size()));
            Saisie[2]->SetText(p[QStringLiteral("FormatSaisie")].Value().toString());
            // An existing column keeps its name and kind, so only the format stays open to entry.
            Saisie[0]->setEnabled(false);
            Saisie[1]->setEnabled(false);
        }
        CentreFeuille(this);
        // The field handed over is one still enabled in the current mode: the name when adding,
        // the format when modifying.
        OuvreFeuille(parent, this, colonne.isEmpty() ? Saisie[0] : Saisie[2]);
    } catch (const runtime::RuntimeError&) {
        // The two modes report differently, but both unload, so a half-filled editor does not stay
        // on screen.
        if (colonne.isEmpty()) {
            GereErreur(windowTitle() + QStringLiteral(" (AF)"));
        } else {
            AfficheMessage(QStringLiteral("!#Impossible de modifier ce champ supplémentaire."), kSupplement);
        }
        unload();
    }
}

// Kind and format open only once there is a name; a name made of spaces counts as none. With
// colonne_ set, the format stays open whatever the name reads and the kind stays closed.
void frmRubSup1::nomChange()
{
    const bool nom = !Saisie[0]->Text().trimmed().isEmpty() || !colonne_.isEmpty();
    Saisie[1]->setEnabled(nom && colonne_.isEmpty());
    Saisie[2]->setEnabled(nom);
}

// Replaces the format by the default of the new kind, but only after a change. Entering on "T" and
// leaving on "D" overwrites the format; entering and leaving on "T" keeps a format typed by hand.
void frmRubSup1::typeQuitte()
{
    if (Bouton[0]->hasFocus() || Saisie[1]->Text() == typeEntree_)
        return;
    Saisie[2]->SetText(rubriques::formatParDefaut(Saisie[1]->Text()));
    // Moves the reference to the new kind, so that a second call with the same kind does not
    // overwrite the format again.
    typeEntree_ = Saisie[1]->Text();
}

// Used when a new name is refused. Emptying the name also triggers nomChange, which closes kind
// and format until another name is typed.
void frmRubSup1::erreurNom(const QString& texte, const QString& titre)
{
    AfficheMessage(texte, titre);
    Saisie[0]->SetText(QString());
    Saisie[0]->setFocus();
}

// The entries are checked before the database is asked about the name, so a blank field costs no
// search. The first failure stops the check.
bool frmRubSup1::VerifieRubrique()
{
    const QString nom = Saisie[0]->Text().trimmed();
    if (nom.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Le nom de la rubrique doit être renseigné !"), kSupplement);
        Saisie[0]->setFocus();
        return false;
    }
    if (Saisie[2]->Text().isEmpty()) {
        // A date may go without a format; it gets a single space so that the stored format is not
        // empty.
        if (Saisie[1]->Text() == QLatin1String("D")) {
            Saisie[2]->SetText(QStringLiteral(" "));
        } else {
            AfficheMessage(QStringLiteral("!#Le format de la rubrique doit être renseigné !"), kSupplement);
            Saisie[2]->setFocus();
            return false;
        }
    }
    windowhooks::busyPointer(true);
    const bool pris = rubriques::nomAffiche(*companyDatabase(), table_, nom);
    windowhooks::busyPointer(false);
    if (pris) {
        erreurNom(QStringLiteral("!#La rubrique '") + nom + QStringLiteral("' existe déjà !@@Veuillez choisir un autre nom."),
                  kSupplement);
        return false;
    }
    return true;
}

// Creates the column and turns the result into a message. The refusals blank the name and return
// false, which keeps the editor open for another try.
bool frmRubSup1::AjouteRubrique()
{
    const QString nom = Saisie[0]->Text().trimmed();
    int index = -1;
    windowhooks::busyPointer(true);
    const rubriques::Resultat r =
        rubriques::ajouteRubrique(*companyDatabase(), table_, nom, Saisie[1]->Text(), Saisie[2]->Text(), &index);
    windowhooks::busyPointer(false);
    switch (r) {
    case rubriques::Resultat::Fait:
        // parent_ is a QPointer and turns null if the list window is destroyed; the column has
        // then been created all the same, and only the report is skipped.
        if (parent_)
            parent_->AddLigne(nom, Saisie[1]->Text(), Saisie[2]->Text(), index);
        return true;
    case rubriques::Resultat::NomUtilise:
        erreurNom(QStringLiteral("!#Ce nom ne peut être utilisé.@@Veuillez choisir un autre nom."), kSupplement);
        return false;
    case rubriques::Resultat::NomIncorrect:
        erreurNom(QStringLiteral("!#Ce nom n'est pas correct !@@Veuillez choisir un autre nom."), kSupplement);
        return false;
    case rubriques::Resultat::Refuse:
        break;
    }
    erreurNom(QStringLiteral("i#L'ajout d'un supplément n'est pas@autorisé dans le contexte actuel.@@Veuillez sortir "
                             "du logiciel, puis@tenter un nouvel ajout."),
              QStringLiteral("Information"));
    return false;
}

// Only the format goes to the database; name and kind are passed to the list window just to redraw
// its row.
bool frmRubSup1::ModifieRubrique()
{
    if (!rubriques::modifieRubrique(*companyDatabase(), table_, colonne_, Saisie[2]->Text())) {
        AfficheMessage(QStringLiteral("!#Impossible de modifier ce champ supplémentaire."), kSupplement);
        return false;
    }
    if (parent_)
        parent_->ModifLigne(Saisie[0]->Text(), Saisie[1]->Text(), Saisie[2]->Text());
    return true;
}

void frmRubSup1::valide()
{
    // The second call runs only if the first succeeds, so nothing is created from unchecked
    // entries.
    const bool fait = colonne_.isEmpty() ? VerifieRubrique() && AjouteRubrique() : ModifieRubrique();
    if (fait)
        unload();
}

void frmRubSup1::Bouton_Click(int index)
{
    try {
        if (index == 0)
            unload();
        else
            valide();
    } catch (const runtime::RuntimeError&) {
        GereErreur(windowTitle() + QStringLiteral(" (BC)"));
    }
}

// Returning true consumes the key, so the field and the form do not handle the same Enter again.
bool frmRubSup1::eventFilter(QObject* watched, QEvent* e)
{
    // Enter in the format field validates.
    if (watched == Saisie[2] && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            Bouton_Click(1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmRubSup1::keyPressEvent(QKeyEvent* e)
{
    int key = ctl::virtualKey(e);
    // Accepted here so that the key does not travel on to a parent widget.
    e->accept();
    GereToucheFeuille(this, key, ctl::shiftState(e->modifiers()));
}

void frmRubSup1::closeEvent(QCloseEvent* e)
{
    // Closing by the window frame arrives here first and still needs the full unload; when unload
    // itself calls close, the flag is already set.
    if (!closing_)
        unload();
    e->accept();
}

// The flag is set before anything else because close leads back to closeEvent. The closed signal
// goes out before close, since the window deletes itself on closing and its members must not be
// used after that.
void frmRubSup1::unload()
{
    if (closing_)
        return;
    closing_ = true;
    hide();
    LibereFeuille(this);
    emit closed();
    close();
}
