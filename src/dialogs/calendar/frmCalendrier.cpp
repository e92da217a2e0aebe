/*
 * Shows the calendar window, one instance at a time, and turns keys, clicks and menu choices into
 * changes of the shared PeriodeCalendrier. PopupCalendrier finds or creates the window and prepare
 * loads the period from the caller's fields; key moves and clicks on a day then end in goTo, which
 * updates the period, writes the fields at once and repaints. Menu choices and validation go
 * through ActionCalendrier. mode_ tells whether the calendar, the alarm text or the export list
 * has the keys, and busy_ keeps one input from being handled inside another.
 */
#include "dialogs/calendar/frmCalendrier.h"

#include "core/errors/HandleErrors.h"
#include "core/format/Dates.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormTable.h"
#include "core/forms/FormKeys.h"
#include "core/positions/PositionFiche.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "core/system/Folders.h"
#include "dialogs/calendar/Calendrier.h"
#include "dialogs/calendar/DayMoves.h"
#include "dialogs/calendar/CalendarExport.h"
#include "dialogs/calendar/InfoPeriode.h"
#include "dialogs/calendar/WorkingDays.h"
#include "dialogs/menus/frmPopupMenu.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/win/Beep.h"
#include "platform/win/Twips.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "core/forms/TitleWidth.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

const QString kCaption = QStringLiteral("Calendrier");
const QStringList kMonthNames = {QStringLiteral("Janvier"), QStringLiteral("Février"), QStringLiteral("Mars"),
                           QStringLiteral("Avril"),   QStringLiteral("Mai"),     QStringLiteral("Juin"),
                           QStringLiteral("Juillet"), QStringLiteral("Août"),    QStringLiteral("Septembre"),
                           QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
const char* const kDayNames[] = {"Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"};

// A QPointer, so it reads as null once the window has been destroyed, whichever way that came
// about.
QPointer<frmCalendrier>& current()
{
    static QPointer<frmCalendrier> form;
    return form;
}

// The destructor also runs on early returns and exceptions, which keeps Qt's stack of override
// cursors balanced.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
};

// The first match decides: a company holiday on a weekly rest day is magenta, not blue. A
// cancelled legal holiday drops through to blue or black.
QColor dayColour(const QDate& jour)
{
    if (EstceUnJourFerieSociete(jour))
        return QColor(192, 0, 192);
    if (EstceUnJourFerieLegal(jour))
        return QColor(255, 0, 0);
    if (EstCeUnJourHebdo(jour))
        return QColor(0, 0, 255);
    return Qt::black;
}

} // namespace

frmCalendrier* frmCalendrier::instance(bool creer)
{
    if (!current() && creer) {
        current() = new frmCalendrier;
        // The closer looks the window up when called instead of capturing it, so a call after the
        // window has gone does nothing.
        calendar::setWindowCloser([] {
            if (frmCalendrier* w = current())
                w->close();
        });
    }
    return current();
}

frmCalendrier::frmCalendrier(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmCalendrier"));
    // Closing destroys the window; what must last is kept in PeriodeCalendrier, the calendar cache
    // or the stored position.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    try {
        build();
        readPosition();
    } catch (...) {
        GereErreur(kCaption + QStringLiteral(" (FL)"));
    }
}

// The width the texts need: the month and year between the arrows, the
// two combos side by side and the title beside a title bar's buttons; the
// month grid stays centred in it.
int frmCalendrier::neededWidth() const
{
    const QFontMetrics fm = fontMetrics();
    int month = 0;
    for (const QString& nom : kMonthNames)
        month = qMax(month, fm.horizontalAdvance(nom));
    const int header = 2 * (4 + 2 * kArrowWidth) + month + fm.horizontalAdvance(QStringLiteral("0000")) + 3 * 6 + 8;
    // These size hints depend on the items, so both combos must be filled before the width is
    // asked for.
    const int combos = ChMois->sizeHint().width() + ChAnnee->sizeHint().width() + 12;
    const int caption = forms::titleBarWidth(this, kCaption);
    return qMax(qMax(MonthGrid().largeur(), header), qMax(combos, caption));
}

void frmCalendrier::build()
{
    ChMois = new QComboBox(this);
    ChMois->setObjectName(QStringLiteral("ChMois"));
    ChMois->addItems(kMonthNames);
    ChAnnee = new QComboBox(this);
    ChAnnee->setObjectName(QStringLiteral("ChAnnee"));
    // While this is set, chooseMonth and chooseYear return at once, so filling or positioning the
    // combos is not taken for a user's choice.
    majCombos_ = true;
    for (int a = calendar::kPremiereAnnee; a <= calendar::kDerniereAnnee; ++a)
        ChAnnee->addItem(QString::number(a));
    majCombos_ = false;

    const int largeur = neededWidth();
    // Half of the extra width goes to the left of the grid: the grid needs 155 px, so a window of
    // 175 px puts it at 5 + 10 = 15.
    gridLeft_ = MonthGrid::kLeft + (largeur - MonthGrid().largeur()) / 2;
    // The index is what moveCurrent receives: 0 and 1 step one month back and forward, 2 and 3 one
    // year.
    auto bouton = [this](int index, const QString& texte, int x) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Deplacement%1").arg(index));
        b->setText(texte);
        b->setGeometry(x, 3, kArrowWidth, 20);
        // An arrow must not take the focus from Cloche, where the calendar's keys arrive.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, index] {
            moveCurrent(index, QApplication::keyboardModifiers() & Qt::ShiftModifier);
        });
        Deplacement[index] = b;
    };
    bouton(2, QStringLiteral("«"), 4);
    bouton(0, QStringLiteral("‹"), 4 + kArrowWidth);
    bouton(1, QStringLiteral("›"), largeur - 4 - 2 * kArrowWidth);
    bouton(3, QStringLiteral("»"), largeur - 4 - kArrowWidth);

    // The month and the year, side by side between the arrows.
    const QFontMetrics fm = fontMetrics();
    int mois = 0;
    for (const QString& nom : kMonthNames)
        mois = qMax(mois, fm.horizontalAdvance(nom) + 4);
    const int annee = fm.horizontalAdvance(QStringLiteral("0000")) + 4;
    const int entre = 4 + 2 * kArrowWidth + 4;
    const int debut = entre + (largeur - 2 * entre - mois - 6 - annee) / 2;
    Mois = new QLabel(this);
    Mois->setObjectName(QStringLiteral("Mois"));
    Mois->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Mois->setGeometry(debut, 3, mois, 20);
    Annee = new QLabel(this);
    Annee->setObjectName(QStringLiteral("Annee"));
    Annee->setGeometry(debut + mois + 6, 3, annee, 20);

    const int moisCombo = ChMois->sizeHint().width();
    ChMois->setGeometry(4, 148, moisCombo, 22);
    ChAnnee->setGeometry(8 + moisCombo, 148, largeur - 12 - moisCombo, 22);
    connect(ChMois, &QComboBox::activated, this, [this](int i) { chooseMonth(i + 1); });
    connect(ChAnnee, &QComboBox::activated, this, [this](int i) { chooseYear(calendar::kPremiereAnnee + i); });

    // One pixel in size, it is there to hold the keyboard focus: the month is painted on the
    // window itself, and the event filter picks up the keys sent to this widget.
    Cloche = new QWidget(this);
    Cloche->setObjectName(QStringLiteral("Cloche"));
    Cloche->setFocusPolicy(Qt::StrongFocus);
    Cloche->setGeometry(0, 0, 1, 1);

    LstPanel = new QFrame(this);
    LstPanel->setObjectName(QStringLiteral("LstPanel"));
    LstPanel->setFrameShape(QFrame::StyledPanel);
    // Placed just beyond the right edge of the normal window; showPanel doubles the width to bring
    // it into view.
    LstPanel->setGeometry(largeur, 3, largeur - 6, 250);
    LstMemo = new QPlainTextEdit(LstPanel);
    LstMemo->setObjectName(QStringLiteral("LstMemo"));
    LstMemo->setGeometry(4, 4, largeur - 14, 196);
    LstSoc = new QListWidget(LstPanel);
    LstSoc->setObjectName(QStringLiteral("LstSoc"));
    LstSoc->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Same rectangle as LstMemo: ActionCalendrier shows one or the other, according to the mode.
    LstSoc->setGeometry(4, 4, largeur - 14, 196);
    Bouton[1] = new ctl::StdBout(QStringLiteral("Valider;F2"), LstPanel);
    Bouton[1]->setObjectName(QStringLiteral("Bouton"));
    Bouton[1]->setProperty("Index", 1);
    Bouton[1]->setGeometry(4, 204, (largeur - 18) / 2, 24);
    Bouton[0] = new ctl::StdBout(QStringLiteral("Quitter;Ech"), LstPanel);
    Bouton[0]->setObjectName(QStringLiteral("Bouton"));
    Bouton[0]->setProperty("Index", 0);
    Bouton[0]->setGeometry(8 + (largeur - 18) / 2, 204, (largeur - 18) / 2, 24);
    for (int i = 0; i < 2; ++i)
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    LstPanel->hide();
    LstMemo->hide();
    LstSoc->hide();

    // The window sees every key first, as with the platform's key preview.
    for (QWidget* w : {Cloche, static_cast<QWidget*>(ChMois),
                       static_cast<QWidget*>(ChAnnee), static_cast<QWidget*>(LstMemo), static_cast<QWidget*>(LstSoc),
                       static_cast<QWidget*>(Bouton[0]), static_cast<QWidget*>(Bouton[1])})
        w->installEventFilter(this);

    setFixedSize(largeur, 174);
    // Kept so that showPanel can enlarge the window and later return to exactly this size.
    normalSize_ = size();
}

void frmCalendrier::readPosition()
{
    const QString position = LitParametre(kCaption, QStringLiteral("Position"));
    // The stored value is "top;left" in twips, as closeEvent writes it. Without a semicolon no
    // place is known and the window is centred; with unreadable numbers it is not moved here.
    if (!position.contains(QLatin1Char(';'))) {
        CentreFeuille(this, true);
        return;
    }
    bool okHaut = false, okGauche = false;
    const double haut = position.section(QLatin1Char(';'), 0, 0).trimmed().toDouble(&okHaut);
    const double gauche = position.section(QLatin1Char(';'), 1, 1).trimmed().toDouble(&okGauche);
    if (okHaut && okGauche)
        PlaceFeuille(this, QRect(win::twipsToPixels(gauche), win::twipsToPixels(haut), 0, 0), false);
}

// The frame is known once shown: the place is brought on screen again with it.
void frmCalendrier::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    PlaceFeuille(this, QRect(pos(), QSize()), false);
}

void frmCalendrier::PopupCalendrier(QWidget* feuille, ctl::StdSais* champ1, ctl::StdSais* champ2,
                                    const QDate& debut, const QDate& fin)
{
    Hourglass pointer;
    // Asked without creating, to learn whether the window is already open: a new one goes through
    // OuvreFeuille, an open one is only brought to the front.
    frmCalendrier* form = instance(false);
    const bool chargee = form != nullptr;
    if (!form)
        form = instance();
    // Done before the window is shown, so the first paint finds its month grid and its period.
    form->prepare(champ1, champ2, debut, fin);
    if (!chargee) {
        QWidget* parent = feuille ? feuille : forms::mainWindow();
        OuvreFeuille(parent, form, nullptr, 0);
    } else {
        form->show();
        form->raise();
        form->activateWindow();
    }
    form->Cloche->setFocus();
}

void frmCalendrier::prepare(ctl::StdSais* champ1, ctl::StdSais* champ2, const QDate& debut, const QDate& fin)
{
    champ1_ = champ1;
    champ2_ = champ2;
    // The shared period is not reset: with no field and no valid date given, the period chosen
    // last is shown again.
    Period& p = PeriodeCalendrier();
    const QDate aujourdhui = QDate::currentDate();
    if (champ1) {
        const auto f =
            calendar::fieldFormat(champ1->Format(), champ1->TypeChamp(), champ1->text(), aujourdhui, champ1->dateValue());
        // showDay uses this format for both fields; the second field's own format serves only to
        // read its date.
        outputFormat_ = f.sortie;
        // Both ends start from the first field, so a lone field gives a one-day period; a second
        // field then replaces the end.
        p.DateDebut = p.DateFin = f.valeur;
    }
    if (champ2)
        p.DateFin = calendar::fieldFormat(champ2->Format(), champ2->TypeChamp(), champ2->text(), aujourdhui,
                                          champ2->dateValue())
                        .valeur;
    if (!champ1 && !champ2) {
        if (debut.isValid())
            p.DateDebut = debut;
        if (fin.isValid())
            p.DateFin = fin;
    }
    currentDay_ = aujourdhui;
    anchor_ = aujourdhui;
    // Fills in a missing end of the period. With a start date the window opens on the last day: 3
    // to 7 March opens on the 7th. Without one, the start and the current day are today.
    if (p.DateDebut.isValid()) {
        if (p.DateFin.isValid() && p.DateDebut > p.DateFin)
            std::swap(p.DateDebut, p.DateFin);
        if (!p.DateFin.isValid())
            p.DateFin = p.DateDebut;
        currentDay_ = anchor_ = p.DateFin;
    } else {
        p.DateDebut = aujourdhui;
        if (!p.DateFin.isValid())
            p.DateFin = aujourdhui;
    }
    // The fields are rewritten on opening, so an empty one receives a date before any choice is
    // made.
    writeFields();
    dessineMois();
}

void frmCalendrier::writeFields(bool seulementChamp2)
{
    const Period& p = PeriodeCalendrier();
    // While a period is being extended only its end moves, so goTo then leaves the first field
    // alone.
    if (champ1_ && !seulementChamp2)
        showDay(champ1_, p.DateDebut);
    if (champ2_)
        showDay(champ2_, p.DateFin);
}

void frmCalendrier::showDay(ctl::StdSais* champ, const QDate& jour) const
{
    // The text is read back below to see whether the century survives: if ValideDate takes
    // "05/03/45" for 1945 while the day is in 2045, the full date is set instead.
    const QString texte = calendar::fieldText(jour, outputFormat_);
    // A day its two-digit text would put in another century goes whole.
    if (outputFormat_ == QLatin1String("dd/mm/yy") && jour.isValid() && ValideDate(texte).toDate() != jour)
        champ->setDateValue(jour);
    else
        champ->SetText(texte);
}

void frmCalendrier::dessineMois()
{
    grid_ = MonthGrid::of(currentDay_);
    // MonthGrid::of returns a grid with the default left edge, so the centring has to be put back
    // each time.
    grid_.left = gridLeft_;
    NbJoursMois() = qint16(currentDay_.daysInMonth());
    const QString nom = kMonthNames[currentDay_.month() - 1];
    Mois->setText(nom.left(1).toUpper() + nom.mid(1));
    Annee->setText(QString::number(currentDay_.year()));
    majCombos_ = true;
    ChMois->setCurrentIndex(currentDay_.month() - 1);
    // The list starts at 1930, so 2025 is item 95.
    ChAnnee->setCurrentIndex(currentDay_.year() - calendar::kPremiereAnnee);
    majCombos_ = false;
    update();
}

void frmCalendrier::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont police(QStringLiteral("MS Sans Serif"));
    police.setPixelSize(11);
    // Plain pixels, as the platform's text drawing gave.
    police.setStyleStrategy(QFont::NoAntialias);
    p.setFont(police);
    for (int c = 0; c < 7; ++c) {
        const QRect r = grid_.header(c);
        p.fillRect(r, QColor(192, 192, 192));
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, QString::fromLatin1(kDayNames[c]));
    }
    const Period& periode = PeriodeCalendrier();
    // Extending backwards with Shift leaves DateFin before DateDebut until orderPeriod runs, so
    // the bounds are put in order for drawing.
    const QDate debut = qMin(periode.DateDebut, periode.DateFin);
    const QDate fin = qMax(periode.DateDebut, periode.DateFin);
    const QDate aujourdhui = QDate::currentDate();
    for (int i = 0; i < 7 * grid_.rows; ++i) {
        const QRect r = grid_.cellRect(i);
        p.fillRect(r, QColor(192, 192, 192));
        const QDate jour = grid_.dayAt(i);
        if (!jour.isValid())
            continue;
        if (jour >= debut && jour <= fin) {
            // Dark lines above and left with light ones below and right make a selected day look
            // pressed in.
            const QRect in = r.adjusted(1, 1, -2, -2);
            p.setPen(Qt::black);
            p.drawLine(in.topLeft(), in.topRight());
            p.drawLine(in.topLeft(), in.bottomLeft());
            p.setPen(Qt::white);
            p.drawLine(in.bottomLeft(), in.bottomRight());
            p.drawLine(in.topRight(), in.bottomRight());
        }
        // A fresh copy for each day, so bold does not carry over from today's cell to the next.
        QFont f = police;
        f.setBold(jour == aujourdhui);
        p.setFont(f);
        p.setPen(dayColour(jour));
        p.drawText(r, Qt::AlignCenter, QString::number(jour.day()));
        if (calendar::isAlarmDay(jour)) {
            p.setPen(Qt::red);
            p.setBrush(Qt::red);
            p.drawEllipse(QPoint(r.right() + 1 - 3, r.top() + 2), 1, 1);
            // Put back, or the frame drawn last would be filled with red over the whole grid.
            p.setBrush(Qt::NoBrush);
        }
    }
    p.setPen(Qt::black);
    const QRect cadre(grid_.left, MonthGrid::kHeaderTop - 1, 7 * MonthGrid::kColumn + 2,
                      MonthGrid::kHeaderHeight + MonthGrid::kRowsHeight + 2);
    p.drawRect(cadre);
}

void frmCalendrier::goTo(const QDate& jour, bool etendre)
{
    if (!calendar::inRange(jour)) {
        win::Beep();
        return;
    }
    Period& p = PeriodeCalendrier();
    // Compared before currentDay_ changes: a new month needs its grid rebuilt, the same month only
    // a repaint.
    const bool autreMois = jour.month() != currentDay_.month() || jour.year() != currentDay_.year();
    currentDay_ = jour;
    if (etendre) {
        // DateDebut stays put, so the end may come before the start; goTo leaves them that way,
        // and orderPeriod swaps them when the window is validated.
        p.DateFin = jour;
        writeFields(true);
    } else {
        anchor_ = p.DateDebut = p.DateFin = jour;
        writeFields();
    }
    if (autreMois)
        dessineMois();
    else
        update();
}

bool frmCalendrier::handleCalendarKey(QKeyEvent* e)
{
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const Period& p = PeriodeCalendrier();
    const bool memeMois = p.DateFin.isValid() && p.DateFin.month() == currentDay_.month()
        && p.DateFin.year() == currentDay_.year();
    // After browsing away from a period of several days, a key starts from the period's end and
    // not from the month on view: with 3 to 7 March selected and May shown, Right goes to 8 March.
    const QDate depart = memeMois || !p.DateFin.isValid() ? currentDay_ : p.DateFin;
    const calendar::Mouvement m = calendar::moveDay(depart, e->key(), ctrl);
    if (m.handled) {
        if (m.jour.isValid())
            goTo(m.jour, shift);
        else
            win::Beep();
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
    case Qt::Key_Escape:
        // Escape ends the window just as Enter does, since goTo has already written the period and
        // the fields. While the menu is open these keys do nothing here.
        if (!menuOpen_)
            ActionCalendrier(8);
        return true;
    case Qt::Key_Space: {
        const int cellRect = grid_.cellIndexOf(currentDay_);
        // The menu opens on the current day's cell, or in the middle of the window if that day is
        // not in the month drawn.
        const QPoint centre = cellRect >= 0 ? grid_.cellRect(cellRect).center() : rect().center();
        openContextMenu(mapToGlobal(centre));
        return true;
    }
    case Qt::Key_F10:
        return true;
    default: {
        int code = ctl::virtualKey(e);
        GereToucheFeuille(this, code, int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)));
        return true; // characters are dropped
    }
    }
}

bool frmCalendrier::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    // With a panel open the keys belong to its controls and buttons, and the calendar's moves are
    // not tried.
    if (mode_ != CalendarMode) {
        int code = ctl::virtualKey(e);
        const int avant = code;
        // Enter makes a new line in the alarm text.
        if (avant == ctl::VkReturn && watched == LstMemo)
            return false;
        GereToucheFeuille(this, code, int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)));
        // A key that pressed a button goes no further.
        return code == 0 || !forms::keyWord(avant).isEmpty();
    }
    // A key that arrives while another input is still being handled is swallowed, so two actions
    // cannot overlap.
    if (busy_)
        return true;
    busy_ = true;
    handleErrors([&] { return windowTitle() + QStringLiteral(" (FKD)"); }, [&] {
        handleCalendarKey(e);
    });
    // The key may have closed the window; WA_DeleteOnClose deletes it only on return to the event
    // loop, so the member still exists here.
    busy_ = false;
    return true;
}

void frmCalendrier::openContextMenu(const QPoint& global)
{
    frmPopupMenu& pop = frmPopupMenu::instance();
    QAction* societe = pop.MnuCalendrier.value(2);
    QAction* legal = pop.MnuCalendrier.value(1);
    societe->setCheckable(true);
    legal->setCheckable(true);
    // Greyed on a fixed holiday, where BasculeFerieSociete would do nothing.
    societe->setEnabled(!calendar::isFixedHoliday(currentDay_));
    societe->setChecked(EstceUnJourFerieSociete(currentDay_));
    legal->setChecked(EstceUnJourFerieLegal(currentDay_));
    // Raised for as long as Affiche runs, so that a validating key or a double click does not
    // close the window under its menu.
    menuOpen_ = true;
    pop.Affiche(pop.MnuGestCalendrier, global);
    menuOpen_ = false;
    const int index = pop.Mnuindex();
    pop.MnuTitre();
    // Menu indexes and action numbers are the same; a number ActionCalendrier does not know has no
    // effect.
    ActionCalendrier(index);
}

void frmCalendrier::mousePressEvent(QMouseEvent* e)
{
    if (mode_ != CalendarMode || busy_)
        return;
    const QPoint at = e->position().toPoint();
    const int colonne = grid_.headerColumn(at);
    const QDate jour = grid_.dayAtPoint(at);
    if (colonne < 0 && !jour.isValid())
        return;
    busy_ = true;
    handleErrors([&] { return windowTitle() + QStringLiteral(" (MD)"); }, [&] {
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            win::Beep();
        } else if (e->button() == Qt::LeftButton && colonne >= 0) {
            // A click on a day name turns that weekday's rest on or off in memory, column 0 being
            // Monday as in the array. The table is written only by action 8.
            bool& repos = calendarCache().ReposHebdo[size_t(colonne)];
            repos = !repos;
            // Returns to anchor_, which extending a period, or browsing over one of several days,
            // leaves behind; another month may therefore come back into view.
            currentDay_ = anchor_.isValid() ? anchor_ : currentDay_;
            dessineMois();
        } else if (e->button() == Qt::LeftButton) {
            goTo(jour, e->modifiers() & Qt::ShiftModifier);
        } else if (e->button() == Qt::RightButton && jour.isValid()) {
            const Period& p = PeriodeCalendrier();
            // A right click inside the period keeps it and moves only the current day, so the menu
            // can still report on the whole period; outside, the clicked day becomes the period.
            if (jour < qMin(p.DateDebut, p.DateFin) || jour > qMax(p.DateDebut, p.DateFin))
                goTo(jour, false);
            else
                currentDay_ = jour;
            // Lowered before the menu opens, as the action chosen there may need this window's
            // keys and clicks, which busy_ would drop.
            busy_ = false;
            openContextMenu(e->globalPosition().toPoint());
        }
    });
    busy_ = false;
}

void frmCalendrier::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (mode_ != CalendarMode || menuOpen_ || busy_)
        return;
    // The first press of the double click has already selected the day through mousePressEvent, so
    // only the validation remains.
    if (grid_.dayAtPoint(e->position().toPoint()).isValid() && e->button() == Qt::LeftButton)
        ActionCalendrier(8);
}

void frmCalendrier::orderPeriod()
{
    Period& p = PeriodeCalendrier();
    if (p.DateDebut.isValid() && p.DateFin.isValid() && p.DateDebut > p.DateFin)
        std::swap(p.DateDebut, p.DateFin);
}

void frmCalendrier::ActionCalendrier(int index)
{
    const bool done = handleErrors([&] { return windowTitle() + QStringLiteral(" (MC)"); }, [&] {
        Period& p = PeriodeCalendrier();
        // The holiday toggles change currentDay_ alone, so they are skipped when the period covers
        // several days.
        const bool unJour = p.DateDebut == p.DateFin;
        switch (index) {
        case 0:
            if (currentDay_ != QDate::currentDate())
                goTo(QDate::currentDate(), false);
            break;
        case 1:
            if (unJour) {
                calendar::BasculeFerieLegal(currentDay_);
                update();
            }
            break;
        case 2:
            if (unJour) {
                calendar::BasculeFerieSociete(currentDay_);
                update();
            }
            break;
        case 3: {
            // Counting puts the dates in order, but a period being extended backwards must keep
            // its direction, so the two dates are put back afterwards; the counts stay in the
            // shared period.
            const Period garde = p;
            orderPeriod();
            CompteJoursOuvres(p);
            AfficheMessage(calendar::informationText(p), QStringLiteral("Informations"));
            p.DateDebut = garde.DateDebut;
            p.DateFin = garde.DateFin;
            break;
        }
        case 4:
            mode_ = AlarmMode;
            LstMemo->setPlainText(calendar::TexteAlarme(currentDay_));
            showPanel(true);
            LstMemo->show();
            setWindowTitle(QStringLiteral("Alarme du ") + currentDay_.toString(QStringLiteral("dd/MM/yy")));
            LstMemo->setFocus();
            break;
        case 6: {
            LstSoc->clear();
            LstSoc->addItems(folderEntries(company::RepertoireDonnees(), currentFolderName()));
            // With no company to export to, mode_ is left unchanged and the calendar keeps the
            // keys.
            if (LstSoc->count() == 0) {
                AfficheMessage(QStringLiteral("!# Vous ne pouvez pas copier le calendrier")
                                   + QStringLiteral("@ sur une autre société.")
                                   + QStringLiteral("@ aucune autre société n'a été créée.   "),
                               QStringLiteral("Copie"), QString());
                Cloche->setFocus();
                break;
            }
            mode_ = ExportMode;
            showPanel(true);
            LstSoc->show();
            setWindowTitle(QStringLiteral("Export de société"));
            LstSoc->setFocus();
            break;
        }
        case 8:
            // Not written: the window stays open on the days as chosen.
            if (!calendar::writeWeeklyRest())
                break;
            orderPeriod();
            close();
            break;
        default:
            break;
        }
    });
    if (!done)
        close();
}

void frmCalendrier::showPanel(bool panneau)
{
    // Twice as wide to uncover the panel and half as high again: 174 px becomes 261, enough for a
    // panel that ends at 253.
    setFixedSize(panneau ? QSize(normalSize_.width() * 2, normalSize_.height() * 3 / 2) : normalSize_);
    LstPanel->setVisible(panneau);
}

void frmCalendrier::backToCalendar()
{
    showPanel(false);
    setWindowTitle(kCaption);
    LstMemo->hide();
    LstSoc->hide();
    // From here the event filter sends keys to handleCalendarKey again, and Cloche must have the
    // focus to receive them.
    mode_ = CalendarMode;
    Cloche->setFocus();
}

void frmCalendrier::Bouton_Click(int index)
{
    // Index 0, Quitter, skips this block and only returns to the calendar, so an edited alarm text
    // is not saved.
    if (index == 1) {
        Hourglass pointer;
        if (mode_ == ExportMode) {
            const int choix = AfficheMessage(
                QStringLiteral("!#La configuration de votre calendrier@(Jours fériés, jours chômés, alarmes)@va être "
                               "exportée vers les sociétés@que vous avez sélectionnées.@@Confirmez-vous cette "
                               "opération ?"),
                QStringLiteral("Attention"), QStringLiteral("+&Confirmer;-&Annuler"));
            // Declining leaves the list open with its selection, as backToCalendar is not reached.
            if (choix != 1)
                return;
            QStringList rows;
            for (QListWidgetItem* item : LstSoc->selectedItems())
                rows << item->text();
            // The result lists the failures only, so an empty one calls for no message.
            const QStringList echecs = calendar::exportCalendar(rows, company::RepertoireDonnees());
            if (!echecs.isEmpty())
                AfficheMessage(QStringLiteral("!#Le calendrier n'a pas pu être copié vers :@@")
                                   + echecs.join(QLatin1Char('@')),
                               QStringLiteral("Copie"));
        } else if (mode_ == AlarmMode) {
            handleErrors([&] { return windowTitle() + QStringLiteral(" (BC)"); }, [&] {
                calendar::EnregistreAlarme(currentDay_, LstMemo->toPlainText());
            });
            // The repaint makes the day's alarm dot follow the list that EnregistreAlarme has just
            // reloaded.
            update();
        }
    }
    backToCalendar();
}

void frmCalendrier::chooseMonth(int mois)
{
    if (majCombos_)
        return;
    // Moves the view and the current day but not the period or the fields, and cuts the 31st to
    // the new month's length. chooseYear works the same way, for 29 February.
    currentDay_ = calendar::sameDayInMonth(currentDay_.year(), mois, currentDay_.day());
    anchor_ = currentDay_;
    dessineMois();
    Cloche->setFocus();
}

void frmCalendrier::chooseYear(int annee)
{
    if (majCombos_)
        return;
    currentDay_ = calendar::sameDayInMonth(annee, currentDay_.month(), currentDay_.day());
    anchor_ = currentDay_;
    dessineMois();
    Cloche->setFocus();
}

void frmCalendrier::moveCurrent(int index, bool shift)
{
    if (mode_ != CalendarMode)
        return;
    const int mois = index == 0 ? -1 : index == 1 ? 1 : index == 2 ? -12 : 12;
    // Steps from the first of the month, then puts the day number back: from 31 March, one month
    // back gives the last day of February.
    const QDate premier = QDate(currentDay_.year(), currentDay_.month(), 1).addMonths(mois);
    const QDate jour = calendar::sameDayInMonth(premier.year(), premier.month(), currentDay_.day());
    if (!calendar::inRange(jour)) {
        win::Beep();
        return;
    }
    const Period& p = PeriodeCalendrier();
    // A period of several days stays as it is while months are browsed.
    if (p.DateDebut != p.DateFin) {
        currentDay_ = jour;
        dessineMois();
    } else {
        goTo(jour, shift);
    }
    Cloche->setFocus();
}

void frmCalendrier::closeEvent(QCloseEvent* e)
{
    const QPoint at = pos();
    // Top before left, in twips, the order readPosition expects.
    EcritParametre(kCaption, QStringLiteral("Position"),
                   QString::number(win::pixelsToTwips(at.y())) + QLatin1Char(';')
                       + QString::number(win::pixelsToTwips(at.x())));
    mode_ = CalendarMode;
    // The caller's fields are let go at once, because the window object lives on until its
    // deferred deletion and writeFields skips null fields.
    champ1_ = nullptr;
    champ2_ = nullptr;
    LibereFeuille(this);
    // Deleted later: the next opening must build a new window.
    if (current() == this)
        current() = nullptr;
    e->accept();
}
