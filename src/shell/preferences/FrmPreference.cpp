/*
 * Shows the preference items of one catalogue section in a grid and lets the user edit their
 * values. Affiche opens the window, then fillGrid loads the sheet and copies it row by row into
 * the grid. From then on the sheet holds the rules of each line, while the grid calls back here
 * for formats, focus and checks. An accepted edit goes to the sheet at once but reaches the store
 * only in validate, so quitting drops it. Grid rows count from 1 and sheet lines from 0, hence the
 * shifts by one.
 */
#include "shell/preferences/FrmPreference.h"

#include "company/services/CompanyServices.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheAide.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/AfficheMessage.h"
#include "core/positions/PositionFiche.h"
#include "core/tables/Tables.h"
#include "grid/model/Colonne.h"
#include "grid/model/ColumnTable.h"
#include "grid/model/GridCodes.h"
#include "grid/view/GridBox.h"
#include "grid/view/GridPicture.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Préférences");
const QString kLibelle = QStringLiteral("0");
const QString kId = QStringLiteral("1");
const QString kCondition = QStringLiteral("2");
const QString kNote = QStringLiteral("3");
const QString kValeur = QStringLiteral("4");
const QString kTester = QStringLiteral("5");
// The answer for this right is handed to the sheet when it is filled, as its all-editable switch.
constexpr int kRightAllItems = 104;
constexpr quint32 kNoir = 0;
constexpr quint32 kBleuFonce = 8388608;
// 9540 x 2535 twips at 15 twips a pixel.
constexpr int kWidth = 636;
constexpr int kMinHeight = 169;
constexpr int kF1 = 112;

// Only "Libellé" (420) and "Valeur" (120) have a width above zero, so DescriptionColonne places
// just these two in the grid. The other four carry data with each row, such as the Id that
// validate reads back to know which preference to write.
const grid::ColumnRow kColonnes[] = {
    {"0", 1, "Libellé", "L.", 420, "70"},  {"3", 2, "Note", "Note", 0, "500"}, {"1", 3, "Id", "Id", 0, "1"},
    {"2", 4, "Condition", "C.", 0, "50"}, {"4", 5, "Valeur", "V.", 120, "50;R"}, {"5", 6, "Tester", "T.", 0, "2"},
};

} // namespace

// Closing deletes the window, so it must be created with new and not kept by plain pointer after a
// close. The catalogue is not read here: that waits for Affiche, which knows the section.
FrmPreference::FrmPreference(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmPreference"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    guard(" (FL)", [this] {
        prepareGrid();
        LitPositionFiche(this);
    });
}

// Members are destroyed before the QWidget base deletes its children, so Saisie1, Picture1 and
// VScroll1 outlive grid_. Releasing the binding first cuts the link between them.
FrmPreference::~FrmPreference()
{
    // The widgets going away must not call a grid that is already gone.
    embedded_.release();
}

void FrmPreference::build()
{
    const grid::GridBox box = grid::makeGridBox(this, QStringLiteral("Picture1"), QStringLiteral("Saisie1"), 80);
    Picture1 = box.picture;
    VScroll1 = box.bar;
    Saisie1 = box.cell;
    information = new QLabel(this);
    information->setObjectName(QStringLiteral("information"));
    information->setWordWrap(true);
    // Room for two lines of text is kept even while the note is empty.
    information->setMinimumHeight(information->fontMetrics().height() * 2);
    information->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    PanelBoutons = new QWidget(this);
    PanelBoutons->setObjectName(QStringLiteral("PanelBoutons"));
    auto* bar = new QHBoxLayout(PanelBoutons);
    bar->setContentsMargins(0, 0, 0, 0);
    const char* const captions[] = {"&Quitter;Ech", "&Valider;F2", "Valeur &Défaut;F3"};
    // The loop runs in display order, default value first, and the stretch added before "Valider"
    // pushes the last two buttons to the right. The array position stays the button's index, which
    // is what Bouton_Click receives.
    for (int i : {2, 1, 0}) {
        Bouton[size_t(i)] = new ctl::StdBout(QString::fromUtf8(captions[i]), PanelBoutons);
        Bouton[size_t(i)]->setObjectName(QStringLiteral("Bouton"));
        Bouton[size_t(i)]->setProperty("Index", i);
        // Without a focus policy, a click on a button leaves the focus in the cell being edited.
        // No focus change checks that cell, which is why validate has to leave it explicitly.
        Bouton[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        connect(Bouton[size_t(i)], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
        if (i == 1)
            bar->addStretch();
        bar->addWidget(Bouton[size_t(i)]);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Picture1, 1);
    layout->addWidget(information);
    layout->addWidget(PanelBoutons);
    // The same figure serves as minimum and maximum, so only the height can be changed by the
    // user. It grows beyond 636 when the layout needs more, for example with wide fonts.
    const int width = qMax(kWidth, sizeHint().width());
    setMinimumSize(width, kMinHeight);
    setMaximumWidth(width);
    resize(width, qMax(320, sizeHint().height()));
}

void FrmPreference::prepareGrid()
{
    // Applies the layout now instead of at the next event, so that the widgets already have their
    // geometry when the grid is bound to them.
    layout()->activate();
    using namespace grid::gridstyle;
    embedded_.setUp(grid_, this, Picture1, Saisie1, VScroll1,
                    {.host = this,
                     .database = companyDatabase().get(),
                     .type = QStringLiteral("PREFERE"),
                     .columns = QStringLiteral("0@420//4@120//"),
                     .unmanaged = QStringLiteral("3//1//2//5//"),
                     .style = CelluleSortie | CelluleEntree | Memoire | LigneEntree | LigneSortie | LignesFixes
                              | FormatCol | TriImmediat,
                     .maxLines = 100,
                     .inverseColour = 65535});
    // After the binding, so the window sees its keys first.
    Saisie1->installEventFilter(this);
}

// Returns false for an identifier that is not in kColonnes. The entry type set here is only a
// neutral start: it differs from line to line, and SetFormatCol sets the real one for the value
// column.
bool FrmPreference::DescriptionColonne(const QString&, grid::Colonne& c, const QString& ident)
{
    const grid::ColumnRow* col = grid::findColumn(kColonnes, ident);
    if (!col)
        return false;
    grid::describeColumn(c, *col);
    c.setTypeSaisie(0);
    c.setStyle(ident == kValeur ? grid::colstyle::Saisissable : grid::colstyle::Affichage);
    c.setLocalisation(col->width > 0 ? grid::place::Grille : 0);
    return true;
}

// The section must be set before fillGrid, which filters on it. While filled_ is true a further
// call leaves the rows alone; closeEvent clears the flag.
void FrmPreference::Affiche(QWidget* FParent, const QString& Section)
{
    caller_ = FParent;
    setSection(Section);
    OuvreFeuille(FParent, this);
    if (!filled_)
        guard(" (FA)", [this] { fillGrid(); });
}

// The leading :: is needed, because inside the class the static GetPref hides the global function
// and has no parPoste parameter.
QString FrmPreference::read(const QString& id, std::optional<bool> parPoste) const
{
    return ::GetPref(id, parPoste);
}

void FrmPreference::fillGrid()
{
    filled_ = true;
    const bool allEditable = companyServices().droitAccorde(kRightAllItems);
    sheet_.fill(preferences::readCatalogue(preferences::catalogueFile()), section_, allEditable,
                [this](const QString& id, std::optional<bool> parPoste) { return read(id, parPoste); });
    // Stays false while the rows are written and goes back to true just before Refresh, so the
    // grid is drawn from complete data.
    grid_.setMajEcran(false);
    grid_.EffaceDonnee();
    const QList<preferences::SheetLine>& lines = sheet_.lines();
    // Lines beyond the capacity of the grid are left out: with 120 lines and a MaxLigne of 100,
    // rows 1 to 100 are filled. currentLine and validate therefore also test CurMaxLigne and not
    // just the size of the sheet.
    const int n = int(std::min<qsizetype>(lines.size(), grid_.MaxLigne()));
    for (int i = 0; i < n; ++i) {
        const preferences::SheetLine& l = lines[i];
        grid_.setDonneeL(i + 1, kLibelle, l.libelle);
        grid_.setDonneeL(i + 1, kNote, l.note);
        grid_.setDonneeL(i + 1, kId, l.id);
        grid_.setDonneeL(i + 1, kCondition, l.condition);
        grid_.setDonneeL(i + 1, kValeur, l.valeur);
        grid_.setDonneeL(i + 1, kTester, l.aTester);
    }
    grid_.setCurMaxLigne(n);
    grid_.setMajEcran(true);
    grid_.Refresh();
    grid_.SetFocus();
}

// The position is kept in reading_ and readAt_, so one window can serve only one reading at a
// time. With two items the calls return true, true, then false, and that last call leaves ID,
// Section, Niv and Nom untouched. An empty catalogue returns false at the first call. Passing
// false in Dejaouvert halfway restarts from the first item.
bool FrmPreference::FicPref_GetSecNiv(bool& Dejaouvert, QString& ID, QString& Section, int& Niv, QString& Nom)
{
    if (!Dejaouvert) {
        reading_ = preferences::readCatalogue(preferences::catalogueFile());
        readAt_ = 0;
        Dejaouvert = true;
    }
    if (readAt_ >= reading_.size()) {
        reading_.clear();
        Dejaouvert = false;
        return false;
    }
    const preferences::PreferenceItem& item = reading_[readAt_++];
    ID = item.id;
    Section = item.section;
    Niv = item.niveau;
    Nom = item.libelle;
    return true;
}

// Errors are reported under the handler's tag and the window unloads.
template <class Body>
bool FrmPreference::guard(const char* tag, Body&& body)
{
    const bool ok = handleErrors([tag] { return kCaption + QLatin1String(tag); }, std::forward<Body>(body));
    if (!ok && !closing_) {
        // Set before close, so that another failure met while the window is going away does not
        // close it a second time.
        closing_ = true;
        close();
    }
    return ok;
}

// The pointer leads into the list of the sheet, so it must not be kept across a refill or a close.
// It is null when the cursor is on no filled row, and callers have to test for that.
preferences::SheetLine* FrmPreference::currentLine()
{
    const int i = grid_.CurLig() - 1;
    if (i < 0 || i >= sheet_.lines().size() || i >= grid_.CurMaxLigne())
        return nullptr;
    return &sheet_.lines()[i];
}

// The font and the colour belong to the drawing surface and not to the cell, so each call has to
// set both, including back to plain and black. Otherwise a cell drawn after a heading would stay
// bold. Headings that cannot be modified are bold; the blue needs a line that is modifiable, kept
// per workstation by its parPoste flag, and whose condition holds.
void FrmPreference::SetFormatCol(const QString&, int ligne, grid::Colonne& c)
{
    const int i = ligne - 1;
    if (i < 0 || i >= sheet_.lines().size())
        return;
    const preferences::SheetLine& l = sheet_.lines()[i];
    QFont font = Picture1->font();
    quint32 colour = kNoir;
    if (c.Identifiant() == kValeur) {
        c.setTypeSaisie(l.type);
        c.setFormat(l.format);
        font.setBold(false);
    } else {
        font.setBold(!l.modifiable && l.heading());
        if (l.modifiable && l.parPoste && l.conditionOk)
            colour = kBleuFonce;
    }
    if (font != Picture1->font())
        Picture1->setFont(font);
    grid_.setForeColor(colour);
}

// Entry is switched on or off for each row, so headings and locked items can be visited but not
// edited. Without a current line the note is cleared.
void FrmPreference::LigneGotFocus(const QString&)
{
    guard(" (LigneGf)", [this] {
        const preferences::SheetLine* l = currentLine();
        grid_.setSaisie(l && l->enterable());
        information->setText(l ? l->note : QString());
    });
}

// This value serves twice: CelluleLostFocus compares with it to detect a change, and puts it back
// when the change is refused.
void FrmPreference::CelluleGotFocus(const QString&)
{
    valueOnEntry_ = grid_.Donnee(kValeur).toString();
}

// Returns false, which keeps the user in the cell, only for an entry error. A refused change
// restores the former value and lets the focus go. If an exception is caught, the result stays
// true and guard closes the window.
bool FrmPreference::CelluleLostFocus(const QString&)
{
    bool leave = true;
    guard(" (CellLF)", [&] {
        QString erreur;
        Saisie1->GetMessageErreur(erreur);
        if (!erreur.isEmpty()) {
            // The text from ValideSaisie is preferred; the control's own message is used when that
            // text is empty.
            const QString texte = ValideSaisie(Saisie1);
            AfficheMessage(texte.isEmpty() ? erreur : texte, QStringLiteral("Erreur saisie"));
            leave = false;
            return;
        }
        preferences::SheetLine* l = currentLine();
        const QString now = grid_.Donnee(kValeur).toString();
        if (!l || now == valueOnEntry_)
            return;
        if (!preferences::PreferenceSheet::changeAccepted(*l)) {
            grid_.setDonnee(kValeur, valueOnEntry_);
            return;
        }
        l->valeur = now;
        // Makes the accepted value the new reference, so that leaving the same cell again does not
        // ask for acceptance twice.
        valueOnEntry_ = now;
        valueChanged(grid_.CurLig() - 1);
    });
    return leave;
}

// The lines whose condition now holds or no longer holds are redrawn.
void FrmPreference::valueChanged(int index)
{
    const auto reader = [this](const QString& id, std::optional<bool> parPoste) { return read(id, parPoste); };
    for (int i : sheet_.reevaluate(index, reader))
        grid_.AffLigne(i + 1);
}

// Goes through the same acceptance as a typed change. The reference value is replaced too,
// otherwise leaving the cell would see the default as a new edit and ask again.
void FrmPreference::defaultValue()
{
    preferences::SheetLine* l = currentLine();
    if (!l || !l->enterable() || !preferences::PreferenceSheet::changeAccepted(*l))
        return;
    l->valeur = l->defaut;
    valueOnEntry_ = l->defaut;
    grid_.setDonnee(kValeur, l->defaut);
    grid_.AffLigne(grid_.CurLig());
    valueChanged(grid_.CurLig() - 1);
}

void FrmPreference::validate()
{
    // The cell being edited is left first: its value is checked and kept.
    if (grid_.cellHasFocus() && !grid_.TraitementLostFocus())
        return;
    const QList<preferences::SheetLine>& lines = sheet_.lines();
    // Writes the rows shown in the grid whether or not they were edited, taking the values from
    // the grid itself.
    for (int i = 0; i < lines.size() && i < grid_.CurMaxLigne(); ++i)
        ::PutPref(grid_.DonneeL(i + 1, kId).toString(), grid_.DonneeL(i + 1, kValeur).toString());
    // The QPointer is null if the caller was destroyed in the meantime. The direct call runs after
    // the writes, so the caller can read the new values at once.
    if (caller_) {
        try {
            QMetaObject::invokeMethod(caller_.data(), "InitPreferences", Qt::DirectConnection);
        } catch (...) {
            // The caller's errors are its own.
        }
    }
    closing_ = true;
    close();
}

void FrmPreference::Bouton_Click(int index)
{
    guard(" (BC)", [&] {
        if (index == 1) {
            validate();
        } else if (index == 2) {
            defaultValue();
        } else {
            closing_ = true;
            close();
        }
    });
}

// Returns true when the key is used up. Both the window and the filter on Saisie1 come through
// here, so the keys act the same with the cursor in a cell.
bool FrmPreference::keyPressed(QKeyEvent* e)
{
    int key = ctl::virtualKey(e);
    if (key == kF1) {
        AfficheAide(this);
        return true;
    }
    // Some combinations, such as Ctrl+[, produce the escape character without being the Escape
    // key. They are swallowed here so that the cell never receives it.
    if (e->text() == QString(QChar(27)) && key != ctl::VkEscape)
        return true;
    // F1 has been dealt with above, so Escape and F2 to F12 remain for the buttons. They count as
    // used even when no button answers to them; other keys go on to the cell.
    const bool forButtons = key == ctl::VkEscape || (key >= ctl::VkF2 && key <= ctl::VkF12);
    if (!forButtons)
        return false;
    guard(" (FKD)", [&] { GereToucheFeuille(this, key, int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))); });
    return true;
}

void FrmPreference::keyPressEvent(QKeyEvent* e)
{
    if (!keyPressed(e))
        QWidget::keyPressEvent(e);
}

bool FrmPreference::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Saisie1 && e->type() == QEvent::KeyPress && keyPressed(static_cast<QKeyEvent*>(e)))
        return true;
    return QWidget::eventFilter(watched, e);
}

void FrmPreference::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (layout())
        layout()->activate();
    // Resizes that arrive before prepareGrid has finished are ignored, since the grid has nothing
    // to measure yet; so are those of a minimised window.
    if (!grid_.finParamDone() || isMinimized())
        return;
    guard(" (RS)", [this] {
        grid_.InitFnctTaille();
        grid_.Refresh();
    });
}

// The grid stores its layout first, while its data is still there, and a failure in that step must
// not keep the window open. Unsaved values disappear with the sheet.
void FrmPreference::closeEvent(QCloseEvent* e)
{
    try {
        grid_.StockerParametrage();
    } catch (...) {
    }
    sheet_ = {};
    filled_ = false;
    LibereFeuille(this);
    e->accept();
}
