/*
 * Runs the complement panel, a dialog with one entry field for each complement column that can be
 * shown. ActiveComplement copies the call and its exchange table and builds or refreshes the
 * fields, then montreEtAttend shows the window and waits. Leaving a field checks it, asks the host
 * and writes the value to the table; finish hands the result back and hides the panel. The field
 * lists share one index, and busy_ is raised around internal work so that the focus and click
 * handlers ignore what that work sets off.
 */
#include "grid/view/FrmScrollParam.h"

#include "company/format/ValueFormat.h"
#include "core/format/Numbers.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "grid/view/ButtonKeys.h"
#include "core/messages/AfficheMessage.h"
#include "grid/model/GridHost.h"
#include "grid/model/LayoutText.h"
#include "grid/model/Scroll.h"
#include "grid/view/FrmListeChampsScroll.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QCloseEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>

namespace grid {

namespace {

// Lengths are divided by 15 to give pixels: 1230 becomes 82 and 3435 becomes 229.
constexpr int kTwips = 15;
constexpr int kBaseHeight = 1230 / kTwips;
constexpr int kMinWidth = 3435 / kTwips;
constexpr int kMargin = 4;
constexpr int kStyleLibelle = 64;
constexpr int kOutOfSight = 50000;
constexpr int kSearchKey = 115; // F4

const QString kTitre = QStringLiteral("Complément");

// The events passed on to the host.
enum Evt { Change = 2, ToucheBas = 4, Caractere = 8, ToucheHaut = 16, Recherche = 32 };

// The text whose width a field gets when its column sets none. Type 1 is a number and type 2 a
// date; an unlisted type gives an empty string, which buildFields turns into a width of 19.
QString sampleFor(int type)
{
    switch (type) {
    case 2: return QStringLiteral("99/99/99999");
    case 1: return QStringLiteral("999999.99");
    case 0:
    case 3: return QString(40, QLatin1Char('A'));
    case 4: return QString(9, QLatin1Char('A'));
    default: return QString();
    }
}

} // namespace

// The window has no Qt parent; the host form is kept apart, to centre the panel on it and to
// enable it again at the end.
FrmScrollParam::FrmScrollParam(QWidget* hostForm) : QWidget(nullptr, Qt::Dialog), hostForm_(hostForm)
{
    setObjectName(QStringLiteral("FrmScrollParam"));
    setWindowTitle(kTitre);
    const QStringList captions{QStringLiteral("&Quitter;Esc"), QStringLiteral("&Valider;F2"), QStringLiteral("+"),
                               QStringLiteral("-")};
    for (int i = 0; i < captions.size(); ++i) {
        // A click counts only while the panel is the active window, so not while the field chooser
        // is in front of it.
        Bouton << ctl::boutonIndexe(captions[i], i, this, [this](int index) {
            if (active())
                Bouton_Click(index);
        });
        Bouton[i]->setAutoDefault(false);
        Bouton[i]->resize(i < 2 ? Bouton[i]->sizeHint() : QSize(24, Bouton[0]->sizeHint().height()));
    }
    Bouton[2]->setToolTip(QStringLiteral("Ajouter des zones"));
    Bouton[3]->setToolTip(QStringLiteral("Retirer des zones"));
    resize(kMinWidth, kBaseHeight);
}

FrmScrollParam::~FrmScrollParam()
{
    // Nothing may leave a destructor as an exception, or the program ends.
    try {
        if (EstFeuilleInscrite(this))
            LibereFeuille(this);
    } catch (...) {
        // Errors while unloading are of no use to anyone.
    }
}

bool FrmScrollParam::active() const
{
    return isActiveWindow();
}

// Goes from field to column by identifier and not by a stored pointer or position, so the link
// holds when columns move in the grid. Null without a grid or for an index out of range.
Colonne* FrmScrollParam::colonneDe(int field) const
{
    if (!call_.colonnes || field < 0 || field >= idents_.size())
        return nullptr;
    return call_.colonnes->colonne(call_.colonnes->positionOf(idents_[field]));
}

// The case of the identifier does not matter; -1 means that the panel has no field for it.
int FrmScrollParam::fieldOf(const QString& ident) const
{
    for (int i = 0; i < idents_.size(); ++i)
        if (idents_[i].compare(ident, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Both the column's style and the call must allow entry.
bool FrmScrollParam::fieldEnabled(const Colonne& c) const
{
    return c.hasStyle(colstyle::Saisissable) && call_.saisie;
}

// Both settings are written each time, so a column that is not monetary goes back to a rate of 0
// and no inversion.
void FrmScrollParam::setAmount(ctl::StdSais* field, const Colonne& c)
{
    field->setTaux(c.Monetaire() ? call_.cours : 0);
    field->setTauxInverse(c.Monetaire() && call_.tauxInverse);
}

// A signature of what decides a field's look and entry. Type 1, format "0.00" and style 64 give
// "1//0.00//64//". Comparing it with the one stored on the widget shows whether the column has
// changed since.
QString FrmScrollParam::tagOf(const Colonne& c) const
{
    const QString sep = QStringLiteral("//");
    return QString::number(c.TypeSaisie()) + sep + c.Format() + sep + QString::number(c.Style()) + sep;
}

QString FrmScrollParam::value(int field) const
{
    const ctl::StdSais* s = Saisie.value(field);
    if (!s)
        return QString();
    return s->Text();
}

// Replaces the value of a known identifier or appends a new entry, so repeated calls for one
// identifier do not pile up.
void FrmScrollParam::setExchange(const QString& ident, const QVariant& valeur)
{
    for (ExchangeEntry& e : table_)
        if (e.identifiant.compare(ident, Qt::CaseInsensitive) == 0) {
            e.valeur = valeur;
            return;
        }
    table_.append({ident, valeur});
}

// The value the line receives: numbers as numbers, dates as the column
// shows them with their whole year.
static QVariant fieldValue(const ctl::StdSais& s, const Colonne& c)
{
    // A blank number stays an empty string, so that it is not mistaken for a zero.
    if (s.TypeChamp() == 1)
        return s.Text().trimmed().isEmpty() ? QVariant(QString()) : QVariant(s.valeur());
    if (s.TypeChamp() == 2) {
        int day = 0, month = 0, year = 0;
        // A date that cannot be read, or that lacks its day or month, is given as an empty string.
        if (!s.Date(day, month, year) || day == 0 || month == 0)
            return QString();
        const QDate d(year, month, day);
        return c.FormatAff().isEmpty() ? d.toString(QStringLiteral("dd/MM/yyyy")) : FormateValeurEdition(d, c.FormatAff());
    }
    return s.Text();
}

// The caller makes sure the column exists. The signature is stored last, which marks the field as
// up to date for updateChangedFields.
void FrmScrollParam::applyColumn(int field)
{
    Colonne* c = colonneDe(field);
    ctl::StdSais* s = Saisie[field];
    s->setTypeChamp(c->TypeSaisie());
    // A column parameter takes the place of the format, which is emptied first so that the two do
    // not mix.
    if (!c->Param().isEmpty()) {
        s->setFormat(QString());
        s->setParam(c->Param());
    } else {
        s->setFormat(c->Format());
    }
    const bool enabled = fieldEnabled(*c);
    s->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    s->setEnabled(enabled);
    s->setProperty("Tag", tagOf(*c));
}

// Deletes the widgets at once, not later. Callers raise busy_ first, because deleting a focused
// field can send focus events. The lists are emptied together since one index serves them all.
void FrmScrollParam::clearFields()
{
    qDeleteAll(Texte);
    qDeleteAll(Saisie);
    for (QLabel* l : Libelle)
        delete l;
    Texte.clear();
    Saisie.clear();
    Libelle.clear();
    idents_.clear();
    searched_.clear();
    current_ = -1;
    firstEnabled_ = -1;
    controlActif_ = nullptr;
}

// Works in two passes: the first creates the fields and finds the widest caption, the second
// places them, as no field can be placed before that width is known. The field lists must be empty
// on entry.
void FrmScrollParam::buildFields()
{
    const QFontMetrics fm(font());
    int captionWidth = 0;
    for (const QString& id : layout::parseComplement(call_.champsCompl)) {
        // Unknown columns and image columns are skipped, so a field's index can differ from its
        // rank in the complement text.
        Colonne* c = call_.colonnes ? call_.colonnes->colonne(call_.colonnes->positionOf(id)) : nullptr;
        if (!c || c->hasStyle(colstyle::Image))
            continue;
        const int n = int(Saisie.size());
        auto* t = new QLabel(c->TitreLong() + QStringLiteral(" :"), this);
        t->setObjectName(QStringLiteral("Texte"));
        t->setProperty("Index", n);
        auto* s = new ctl::StdSais(this);
        s->setObjectName(QStringLiteral("Saisie"));
        s->setProperty("Index", n);
        // These lists are filled before applyColumn, which finds the column and the widget through
        // them at index n.
        Texte << t;
        Saisie << s;
        idents_ << c->Identifiant();
        searched_ << false;
        const QString sample = sampleFor(c->TypeSaisie());
        // The column's own complement width wins, then 19 pixels for a type without sample, then
        // the width of the sample text.
        const int width = c->LargeurDansCompl() != 0 ? c->LargeurDansCompl()
                          : sample.isEmpty()         ? 19
                                                     : fm.horizontalAdvance(sample);
        s->resize(width, s->sizeHint().height());
        applyColumn(n);
        s->SetText(QString());
        setAmount(s, *c);
        if (firstEnabled_ < 0 && s->isEnabled())
            firstEnabled_ = n;
        if (n > 0)
            setTabOrder(Saisie[n - 1], s);
        // A null entry is kept for a column without label, so that Libelle stays in step with the
        // other lists.
        Libelle << (c->hasStyle(kStyleLibelle) ? new QLabel(this) : nullptr);
        if (Libelle.last())
            Libelle.last()->setObjectName(QStringLiteral("Libelle"));
        captionWidth = std::max(captionWidth, fm.horizontalAdvance(t->text()) + 2);
        // The index is looked up when the signal comes; a field no longer in the list gives -1,
        // which enterField and leaveField refuse.
        connect(s, &ctl::StdSais::gotFocus, this, [this, s] { enterField(int(Saisie.indexOf(s))); });
        connect(s, &ctl::StdSais::lostFocus, this, [this, s] { leaveField(int(Saisie.indexOf(s))); });
        // Qt sends textEdited for the user's typing but not for setText, so filling a line edit
        // that way does not reach the host.
        connect(s, &QLineEdit::textEdited, this, [this] {
            int a = 0, b = 0;
            evenement(Change, a, b);
            updateChangedFields();
        });
        connect(s, &ctl::StdSais::searchRequested, this, [this, s] {
            const int field = int(Saisie.indexOf(s));
            int key = kSearchKey, b = 0;
            evenement(Recherche, key, b);
            // A search may leave the text as it was, so the field is marked to count as changed
            // when it is left. The next entry is skipped, which keeps valueOnEntry_ at the text
            // from before the search.
            if (field >= 0) {
                searched_[field] = true;
                skipNextEntry_ = true;
            }
        });
        s->installEventFilter(this);
    }

    // Placing: captions one under the other, fields two pixels right of them.
    int rightmost = 0;
    int firstTop = kMargin;
    int lastTop = kMargin;
    // With fields 20 high, captions stand at 4, 25 and 46 and fields at 5, 26 and 47. The window
    // then grows by 47 - 5 = 42, from 82 to 124.
    for (int n = 0; n < Saisie.size(); ++n) {
        const int h = Saisie[n]->height();
        const int top = n == 0 ? kMargin : Texte[n - 1]->y() + Texte[n - 1]->height() + 1;
        Texte[n]->setGeometry(kMargin, top, captionWidth, h);
        Saisie[n]->move(kMargin + captionWidth + 2, top + 1);
        if (n == 0)
            firstTop = Saisie[n]->y();
        lastTop = Saisie[n]->y();
        // QRect::right() is the last pixel inside the rectangle, hence the 1 added to get the
        // edge.
        rightmost = std::max(rightmost, Saisie[n]->geometry().right() + 1);
        if (QLabel* l = Libelle[n]) {
            l->setGeometry(Saisie[n]->geometry().right() + 5, top + 1, 160, h);
            rightmost = std::max(rightmost, l->geometry().right() + 1);
        }
    }
    // The fields are filled from table_, which is how values survive a rebuild.
    refreshFields();

    const bool sansQuitter = (call_.style & gridstyle::SansQuitterCompl) != 0;
    Bouton[0]->setVisible(!sansQuitter);
    Bouton[0]->move(kMargin, 0);
    // Without the quit button, the validate button moves into its place at the left margin.
    Bouton[1]->move(sansQuitter ? kMargin : Bouton[0]->geometry().right() + 1 + kMargin, 0);
    rightmost = std::max(rightmost, Bouton[1]->geometry().right() + 1 + 5);
    const int height = kBaseHeight + (lastTop - firstTop);
    const int width = std::max(kMinWidth, rightmost + kMargin + 10);
    resize(width, height);
    // The buttons stand at the bottom, so their row can be set only once the final height is
    // known.
    const int y = height - 2 - Bouton[0]->height();
    for (int i = 0; i < 2; ++i)
        Bouton[i]->move(Bouton[i]->x(), y);
    // Placed before the "+" button, whose position is counted from this one.
    Bouton[3]->move(width - 2 - Bouton[3]->width(), y);
    Bouton[2]->move(Bouton[3]->x() - Bouton[2]->width(), y);
}

void FrmScrollParam::refreshLabel(int field)
{
    Colonne* c = colonneDe(field);
    QLabel* l = Libelle.value(field);
    if (!c || !l || !call_.host)
        return;
    // The host gets the column as a number when the call asks for optimisation, otherwise as an
    // identifier.
    const QVariant colonne = call_.optimisation ? QVariant(c->Numero()) : QVariant(c->Identifiant());
    // The host's code may move the focus or press a button; busy_ makes the panel ignore that
    // meanwhile.
    ++busy_;
    l->setText(call_.host->GetLibelle(call_.nomScroll, colonne, Saisie[field]));
    --busy_;
}

// Brings existing fields in line with their columns and with table_, without creating or moving
// widgets. firstEnabled_ is worked out again because the right to enter data may have changed.
void FrmScrollParam::refreshFields()
{
    firstEnabled_ = -1;
    for (int n = 0; n < Saisie.size(); ++n) {
        Colonne* c = colonneDe(n);
        ctl::StdSais* s = Saisie[n];
        if (!c)
            continue;
        const bool enabled = fieldEnabled(*c);
        s->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
        s->setEnabled(enabled);
        if (firstEnabled_ < 0 && enabled)
            firstEnabled_ = n;
        setAmount(s, *c);
        QVariant v;
        for (const ExchangeEntry& e : table_)
            if (e.identifiant.compare(idents_[n], Qt::CaseInsensitive) == 0)
                v = e.valeur;
        // A number without value goes through SetText, so it shows blank instead of 0.
        if (c->TypeSaisie() == 1 && !v.isNull() && !v.toString().isEmpty())
            s->setValeur(ConvertitNombre(v));
        else
            s->SetText(v.isNull() ? QString() : v.toString());
        refreshLabel(n);
    }
}

// Chooses the starting field, the buttons that can take the focus and the window's position. The
// zone asked for wins if it is enabled; otherwise the previous field is kept, and after a rebuild
// the first enabled one is used.
void FrmScrollParam::placePanel()
{
    if (const int f = fieldOf(call_.zoneActive); f >= 0 && Saisie[f]->isEnabled())
        current_ = f;
    else if (current_ < 0 || current_ >= Saisie.size())
        current_ = firstEnabled_;
    // When entry is allowed but no field is enabled, one button takes the focus so that the
    // keyboard still has a target. With an enabled field neither button takes it.
    const bool someEnabled = firstEnabled_ >= 0 && call_.saisie;
    if (call_.style & gridstyle::SansQuitterCompl) {
        Bouton[0]->setFocusPolicy(Qt::NoFocus);
        Bouton[1]->setFocusPolicy(!someEnabled && call_.saisie ? Qt::StrongFocus : Qt::NoFocus);
    } else {
        Bouton[0]->setFocusPolicy(!someEnabled && call_.saisie ? Qt::StrongFocus : Qt::NoFocus);
        Bouton[1]->setFocusPolicy(Qt::NoFocus);
        Bouton[1]->setVisible(someEnabled);
    }
    if (hostForm_) {
        const QRect host = hostForm_->frameGeometry();
        // The panel's centre goes on the host's: a host centred at (500, 400) and a panel of 300
        // by 200 give (350, 300).
        move(host.center() - QPoint(width() / 2, height() / 2));
    }
    // The "+" button needs a column outside the panel to add, the "-" button one inside to remove.
    const bool outside = call_.colonnes && !call_.colonnes->complementColumns(false).isEmpty();
    const bool inside = call_.colonnes && !call_.colonnes->complementColumns(true).isEmpty();
    const bool custom = call_.colonnes && call_.colonnes->personnalisable()
                        && !(call_.style & gridstyle::SansAjoutCompl);
    Bouton[2]->setEnabled(outside);
    Bouton[3]->setEnabled(inside);
    Bouton[2]->setVisible(custom);
    Bouton[3]->setVisible(custom);
    // Signatures are taken again here, so later comparisons find changes made from now on.
    for (int n = 0; n < Saisie.size(); ++n)
        if (Colonne* c = colonneDe(n))
            Saisie[n]->setProperty("Tag", tagOf(*c));
}

// Prepares the panel but does not show it; false means there is nothing to show and the user has
// been told. Edits go to a copy of the caller's table and come back through the result that finish
// fills.
bool FrmScrollParam::ActiveComplement(const ComplementCall& call)
{
    call_ = call;
    table_ = call.tableau ? *call.tableau : ExchangeTable();
    if (call.champsCompl.trimmed().isEmpty()) {
        AfficheMessage(QStringLiteral("i#Aucune zone n'a été paramétrée !"), kTitre);
        return false;
    }
    ++busy_;
    // A reactivated panel is rebuilt from the column list; otherwise the widgets are reused and
    // just their state and values are renewed.
    if (call.aReactiver) {
        clearFields();
        resize(width(), kBaseHeight);
        buildFields();
    } else {
        refreshFields();
    }
    --busy_;
    if (Saisie.isEmpty()) {
        AfficheMessage(QStringLiteral("i#Aucune zone n'est à afficher.@Veuillez vérifier votre paramétrage !"), kTitre);
        return false;
    }
    // Change tracking starts clean after the fields are filled, so the initial values do not count
    // as edits.
    modifie_ = false;
    skipNextEntry_ = false;
    searched_.fill(false);
    ++busy_;
    placePanel();
    --busy_;
    return true;
}

void FrmScrollParam::montreEtAttend()
{
    // Set before opening, because the window's first activation is what gives the starting field
    // its focus.
    firstActivation_ = true;
    if (!OuvreFeuille(hostForm_, this))
        return;
    raise();
    activateWindow();
    AttendFermetureFeuille(this);
}

// The result holds entries only when the panel was validated and something changed. They follow
// the order of the fields, and table entries without a field are left out. On a cancel, modifie is
// false and the table is empty.
void FrmScrollParam::finish(bool validate)
{
    if (call_.resultat) {
        call_.resultat->modifie = validate && modifie_;
        call_.resultat->table.clear();
        if (call_.resultat->modifie)
            for (const QString& id : idents_)
                for (const ExchangeEntry& e : table_)
                    if (e.identifiant.compare(id, Qt::CaseInsensitive) == 0)
                        call_.resultat->table.append(e);
    }
    // The host form is enabled before the panel hides, so that it can become active again.
    if (hostForm_)
        hostForm_->setEnabled(true);
    if (EstFeuilleInscrite(this))
        LibereFeuille(this);
    hide();
}

void FrmScrollParam::Bouton_Click(int index)
{
    // A click that arrives while another is being handled, or during internal work, is dropped.
    if (busy_)
        return;
    ++busy_;
    switch (index) {
    case 0:
        // Under the style without quit button, this case validates instead of cancelling.
        finish((call_.style & gridstyle::SansQuitterCompl) != 0);
        break;
    case 1:
        finish(true);
        break;
    case 2:
    case 3:
        // Lowered before the call, because chooseFields may press a button itself and that click
        // would otherwise be dropped.
        --busy_;
        chooseFields(index);
        return;
    default:
        break;
    }
    --busy_;
}

// Adds columns to the panel (index 2) or removes them (index 3), then rebuilds it. The current
// entries are first saved in table_, since the rebuild deletes the widgets that hold them.
void FrmScrollParam::chooseFields(int index)
{
    for (int n = 0; n < Saisie.size(); ++n)
        if (Colonne* c = colonneDe(n))
            setExchange(idents_[n], fieldValue(*Saisie[n], *c));
    Scroll* grid = call_.colonnes;
    if (!grid)
        return;
    const QList<int> candidates = grid->complementColumns(index == 3);
    QStringList captions;
    for (int at : candidates)
        captions << grid->colonne(at)->TitreLong();
    const QList<int> chosen = ChoisitChamps(this, captions);
    // The chooser returns rows of the caption list, which has the same order as candidates.
    for (int row : chosen) {
        Colonne* c = grid->colonne(candidates[row]);
        // Only the complement bit changes, so the column keeps its other places, such as the grid
        // itself.
        c->setLocalisation(index == 2 ? c->Localisation() | place::Complement : c->Localisation() & ~place::Complement);
    }
    grid->ActualiseZoneComplement();
    call_.champsCompl = grid->champsComplNow();
    if (chosen.isEmpty())
        return;
    ++busy_;
    // The current field is remembered by identifier, because its index may change in the rebuild.
    const QString kept = current_ >= 0 && current_ < idents_.size() ? idents_[current_] : QString();
    // The rebuild takes place off the screen; placePanel then centres the window on the host form
    // again.
    move(kOutOfSight, y());
    resize(width(), kBaseHeight);
    // The focus leaves the fields before they are deleted.
    Bouton[index]->setFocus();
    clearFields();
    buildFields();
    --busy_;
    // Removing the last field closes the panel, by the validate button when there is no quit
    // button.
    if (Saisie.isEmpty()) {
        Bouton_Click((call_.style & gridstyle::SansQuitterCompl) ? 1 : 0);
        return;
    }
    call_.zoneActive = kept;
    ++busy_;
    placePanel();
    --busy_;
    if (ctl::StdSais* s = Saisie.value(current_); s && s->isVisible() && s->isEnabled())
        s->setFocus();
}

// Changes both the field, if there is one, and table_, so an identifier without field is
// remembered too.
void FrmScrollParam::ModificationDonnee(const QString& ident, const QVariant& valeur)
{
    if (const int f = fieldOf(ident); f >= 0) {
        const Colonne* c = colonneDe(f);
        if (c && c->TypeSaisie() == 1 && !valeur.toString().isEmpty())
            Saisie[f]->setValeur(ConvertitNombre(valeur));
        else
            Saisie[f]->SetText(valeur.toString());
    }
    setExchange(ident, valeur);
}

// A field on the panel wins over table_, so the caller gets what is being typed even before the
// field is left. An unknown identifier gives an empty string.
QVariant FrmScrollParam::GetDonnee(const QString& ident) const
{
    if (const int f = fieldOf(ident); f >= 0)
        if (const Colonne* c = colonneDe(f))
            return fieldValue(*Saisie[f], *c);
    for (const ExchangeEntry& e : table_)
        if (e.identifiant.compare(ident, Qt::CaseInsensitive) == 0)
            return e.valeur;
    return QString();
}

QString FrmScrollParam::Curcol() const
{
    return current_ >= 0 && current_ < idents_.size() ? idents_[current_] : QString();
}

bool FrmScrollParam::CurColonne(const QString& ident)
{
    const int f = fieldOf(ident);
    if (f < 0)
        return false;
    // The field becomes current even if it cannot take the focus yet; a hidden panel focuses it on
    // its first activation.
    current_ = f;
    if (Saisie[f]->isVisible() && Saisie[f]->isEnabled())
        Saisie[f]->setFocus();
    return true;
}

void FrmScrollParam::SaisieSetFocus()
{
    // QList::value gives null for an index out of range, so a current_ or firstEnabled_ of -1
    // needs no test of its own.
    ctl::StdSais* s = Saisie.value(current_);
    if (!s || !s->isEnabled())
        s = Saisie.value(firstEnabled_);
    if (s && s->isVisible() && s->isEnabled())
        s->setFocus();
}

QObject* FrmScrollParam::ControlActif() const
{
    return controlActif_.data();
}

void FrmScrollParam::FromZUVListe(QObject* fListe, const QString& typeListe, int indexBouton)
{
    if (call_.host)
        call_.host->FromZUVListe(fListe, typeListe, indexBouton);
}

// The arguments are references so that callers can look at them afterwards: eventFilter treats a
// code set to 0 as a key already used. Without a host they stay as they are and the key goes on.
void FrmScrollParam::evenement(int evt, int& v1, int& v2)
{
    if (!call_.host)
        return;
    try {
        call_.host->EvenementDansComplement(call_.nomScroll, evt, v1, v2);
    } catch (...) {
        // The host's handling of a field event never stops the panel.
    }
}

// An event handler of the host may alter columns. Fields whose signature no longer matches are set
// up again and the others are left alone.
void FrmScrollParam::updateChangedFields()
{
    for (int n = 0; n < Saisie.size(); ++n)
        if (Colonne* c = colonneDe(n); c && Saisie[n]->property("Tag").toString() != tagOf(*c)) {
            applyColumn(n);
            setAmount(Saisie[n], *c);
        }
}

// Records where the user is and the text found there, which leaveField compares with and may
// restore. Focus changes during internal work or while the panel is not the active window are
// ignored.
void FrmScrollParam::enterField(int field)
{
    if (busy_ || field < 0 || !active())
        return;
    if (skipNextEntry_) {
        skipNextEntry_ = false;
        return;
    }
    Colonne* c = colonneDe(field);
    if (!c)
        return;
    ctl::StdSais* s = Saisie[field];
    setAmount(s, *c);
    current_ = field;
    controlActif_ = s;
    valueOnEntry_ = s->Text();
    ++busy_;
    // The host may change the column's format for this line; the field is set up again only if its
    // signature then differs.
    if ((call_.style & gridstyle::FormatCol) && call_.host) {
        call_.host->SetFormatCol(call_.nomScroll, call_.curLig, *c);
        if (s->property("Tag").toString() != tagOf(*c))
            applyColumn(field);
    }
    if ((call_.style & gridstyle::CelluleEntree) && call_.host)
        call_.host->CelluleGotFocus(call_.nomScroll);
    s->setProperty("Tag", tagOf(*c));
    --busy_;
}

// Checks run in order: the field's format, the host's consent, then the comparison with the text
// on entry. A refusal at either of the first two returns early and leaves table_ and modifie_
// untouched.
void FrmScrollParam::leaveField(int field)
{
    if (busy_ || field < 0 || !active())
        return;
    ctl::StdSais* s = Saisie[field];
    Colonne* c = colonneDe(field);
    if (!c)
        return;
    QString error;
    s->GetMessageErreur(error);
    if (!error.isEmpty()) {
        AfficheErreurSaisie(s, error);
        // An entry the format refuses is replaced by the last valid one.
        s->SetText(s->DerniereValeurValide());
        return;
    }
    if ((call_.style & gridstyle::CelluleSortie) && call_.host) {
        ++busy_;
        const bool ok = call_.host->CelluleLostFocus(call_.nomScroll);
        --busy_;
        // If the host refuses, the text found on entry comes back and the focus returns to the
        // field.
        if (!ok) {
            s->SetText(valueOnEntry_);
            if (s->isVisible() && s->isEnabled()) {
                s->GardeFocus();
                s->setFocus();
            }
            return;
        }
    }
    // A search counts as a change even if the text is the same, and its mark is cleared so that it
    // counts once.
    if (s->Text() != valueOnEntry_ || searched_.value(field)) {
        refreshLabel(field);
        modifie_ = true;
        searched_[field] = false;
    }
    // Stored even without a change; modifie_ alone decides whether the table is handed back.
    setExchange(idents_[field], fieldValue(*s, *c));
    updateChangedFields();
}

// Shows the host the keys of the entry fields before the fields handle them. Returning true
// swallows the key, which happens when the host has set its code or character to 0.
bool FrmScrollParam::eventFilter(QObject* watched, QEvent* event)
{
    auto* s = qobject_cast<ctl::StdSais*>(watched);
    if (!s || busy_ || !Saisie.contains(s))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        int code = ctl::virtualKey(k);
        int shift = ctl::shiftState(k->modifiers());
        evenement(ToucheBas, code, shift);
        if (code == 0)
            return true;
        // Keys without printable text, such as the arrows, are sent as key codes but not as
        // characters.
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
            int ch = k->text().at(0).unicode(), none = 0;
            evenement(Caractere, ch, none);
            if (ch == 0)
                return true;
        }
    } else if (event->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(event);
        int code = ctl::virtualKey(k);
        int shift = ctl::shiftState(k->modifiers());
        evenement(ToucheHaut, code, shift);
    }
    return QWidget::eventFilter(watched, event);
}

bool FrmScrollParam::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        GestFleches(-1);
        // The first activation focuses the starting field; later ones, as when a message box
        // closes, leave the focus alone.
        if (firstActivation_) {
            firstActivation_ = false;
            if (ctl::StdSais* s = Saisie.value(current_); s && s->isVisible() && s->isEnabled())
                s->setFocus();
        }
    }
    return QWidget::event(e);
}

void FrmScrollParam::keyPressEvent(QKeyEvent* e)
{
    // Esc acts only through "&Quitter;Esc".
    if (!keyThroughButtons(this, e))
        QWidget::keyPressEvent(e);
}

void FrmScrollParam::closeEvent(QCloseEvent* e)
{
    // The window is not closed by Qt but through the button, so finish fills the result and hides
    // it. While busy_ is raised the click is dropped and the panel stays open.
    e->ignore();
    Bouton_Click((call_.style & gridstyle::SansQuitterCompl) ? 1 : 0);
}

void installComplement(Scroll& grid, QWidget* hostForm)
{
    // The factory may run long after this call; the QPointer turns null if the form is destroyed
    // meanwhile, and the panel then opens without a host form.
    QPointer<QWidget> form(hostForm);
    grid.setComplementFactory([form]() -> std::unique_ptr<ComplementPanel> {
        return std::make_unique<FrmScrollParam>(form.data());
    });
}

} // namespace grid
