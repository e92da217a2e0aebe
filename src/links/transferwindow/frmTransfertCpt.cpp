/*
 * Lets the user choose a period and the sales and purchase journals, then runs the accounting
 * transfer. Charge checks the access right and fills the fields, checkJournal tests a code on
 * leaving its field and again on validation, and valider goes from the last checks through the
 * confirmation to the run, shown in a frmTransVisu grid. Indexes are shared by the arrays: 0 and 1
 * are the start and end dates, 2 and 3 the sales and purchase journals. While running_ is set,
 * neither window can be closed.
 */
#include "links/transferwindow/frmTransfertCpt.h"

#include "company/services/AccountingLink.h"
#include "company/settings/NewCompanySettings.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/OpenerWindow.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/WindowHooks.h"
#include "dialogs/calendar/frmCalendrier.h"
#include "links/accounting/AccountingFieldFormats.h"
#include "links/accounting/LienCompta.h"
#include "links/accounting/ParametresCompta.h"
#include "links/transfer/TransferFolder.h"
#include "links/transfer/TransferRun.h"
#include "links/transfer/TransferWriter.h"
#include "links/transferwindow/frmTransVisu.h"
#include "lists/choice/frmListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "security/rights/Works.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Charge checks this right and release hands back the work under the same number, so the two must
// agree.
constexpr int kRight = 82;
const QString kTitle = QStringLiteral("Transfert comptable");
const QString kTitleAgain = QStringLiteral("Transfert comptable (à nouveau)");
const QString kWork = QStringLiteral("Transfert Financier");

bool journalField(int index)
{
    return index == 2 || index == 3;
}

QString journalType(int index)
{
    return index == 2 ? QStringLiteral("V") : QStringLiteral("A");
}

QString againText(bool on)
{
    return (on ? QStringLiteral("!#Vous avez activé le mode") : QStringLiteral("i#Vous avez désactivé le mode"))
           + QStringLiteral(" permettant de transférer") + QStringLiteral("@à nouveau les écritures précédemment transférées")
           + QStringLiteral("@pour cette période.");
}

} // namespace

frmTransfertCpt::frmTransfertCpt(QWidget* parent)
    : forms::ToolWindow(QStringLiteral("frmTransfertCpt"), kTitle, parent)
{
    setErrorCaption(QStringLiteral("Transfert comptable"));
    build();
}

frmTransfertCpt::~frmTransfertCpt()
{
    // Deleted without being closed, the work is still to be given back.
    try {
        // An exception leaving a destructor would end the program, so it is swallowed here.
        release();
    } catch (...) {
    }
}

// Creates the controls and their connections. Whether a journal shows its field or its "Non"
// button is settled later, by showJournal.
void frmTransfertCpt::build()
{
    auto* grid = new QGridLayout;
    const char* const labels[] = {"Date début de transfert:", "Date fin de transfert:", "Journal des ventes:",
                                  "Journal des achats:"};
    for (int i = 0; i < 4; ++i) {
        auto* field = new ctl::StdSais(this);
        field->setObjectName(QStringLiteral("Saisie%1").arg(i));
        field->setEntryFormat(i < 2 ? QStringLiteral("D JMA RCH") : QStringLiteral("A5@CODE Car=M Sel=-1 RCH"));
        // A whole date or journal code shows, not its first characters.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(i < 2 ? QStringLiteral("00/00/0000")
                                                                            : QStringLiteral("WWWWW"))
                               + 16);
        Saisie[size_t(i)] = field;
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        if (journalField(i)) {
            // A control Tab reaches, in the field's place: the window keeps
            // its width whichever of the two shows, the journal's name
            // keeping its room.
            auto* no = new QPushButton(QStringLiteral("Non"), this);
            no->setObjectName(QStringLiteral("Non%1").arg(i));
            no->setAutoDefault(true);
            no->setFocusPolicy(Qt::StrongFocus);
            no->hide();
            // The slots go through guard with a short mark for the place, so an error in them does
            // not escape into Qt's event loop.
            connect(no, &QPushButton::clicked, this, [this, i] { guard(" (SC)", [&] { journalWanted(i); }); });
            Non[size_t(i)] = no;
            auto* name = new QLabel(this);
            name->setObjectName(QStringLiteral("LibelleJournaux%1").arg(i));
            name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QString(24, QLatin1Char('M'))));
            // Without this the layout would give up the label's room each time showJournal hides
            // it.
            QSizePolicy kept = name->sizePolicy();
            kept.setRetainSizeWhenHidden(true);
            name->setSizePolicy(kept);
            LibelleJournaux[size_t(i)] = name;
            // The field and the button share cell 0,0, so one takes the other's place when
            // showJournal swaps them.
            auto* choice = new QGridLayout;
            choice->setContentsMargins(0, 0, 0, 0);
            choice->addWidget(field, 0, 0, Qt::AlignLeft);
            choice->addWidget(no, 0, 0, Qt::AlignLeft);
            auto* cell = new QHBoxLayout;
            cell->addLayout(choice);
            cell->addWidget(name, 1);
            grid->addLayout(cell, i, 1);
        } else {
            grid->addWidget(field, i, 1, Qt::AlignLeft);
        }
        // Only journals are checked on leaving. Nothing is done while the window closes or a
        // transfer runs, when a message or a change of field would get in the way.
        connect(field, &ctl::StdSais::lostFocus, this, [this, i] {
            if (!journalField(i) || closing() || running_)
                return;
            // Left empty, the journal reads "Non" again; one the check
            // refuses stays open for another code.
            if (Saisie[size_t(i)]->Text().trimmed().isEmpty()) {
                LibelleJournaux[size_t(i)]->clear();
                showJournal(i, false);
                return;
            }
            guard(" (SLF)", [&] { checkJournal(i); });
        });
        connect(field, &ctl::StdSais::searchRequested, this, [this, field] { searchFocused(field, false); });
    }
    Bouton[1] = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    Bouton[0] = new ctl::StdBout(QStringLiteral("&Quitter;Ech"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The order is that of the display, "Valider" before "Quitter"; the index is what Bouton_Click
    // receives.
    for (int i : {1, 0}) {
        Bouton[size_t(i)]->setObjectName(QStringLiteral("Bouton"));
        Bouton[size_t(i)]->setProperty("Index", i);
        connect(Bouton[size_t(i)], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
        buttons->addWidget(Bouton[size_t(i)]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Each journal's field and button are both in the chain. Tab passes over hidden controls, so
    // it reaches whichever of the two is showing.
    QWidget* previous = Saisie[0];
    for (QWidget* next : {static_cast<QWidget*>(Saisie[1]), static_cast<QWidget*>(Saisie[2]),
                          static_cast<QWidget*>(Non[2]), static_cast<QWidget*>(Saisie[3]),
                          static_cast<QWidget*>(Non[3]), static_cast<QWidget*>(Bouton[1]),
                          static_cast<QWidget*>(Bouton[0])}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

// Opens the window's work: the right first, then the link with the accounting program, the default
// period and the journals. If one of the steps fails, the window closes and false is returned.
bool frmTransfertCpt::Charge()
{
    bool ok = security::VerifieDroitAcces(kRight, QStringLiteral("{"));
    // Remembers that the work was obtained, so that release gives back only what was taken.
    workRegistered_ = ok;
    ok = ok && handleErrors(QStringLiteral("Transfert (FL)"), [this] {
        CentreFeuille(this);
        lienActif_ = VerifieLogicielCompta();
        period_ = accountingtransfer::periodeComptable();
        // Without a usable accounting period the window behaves as if there were no link. This is
        // settled before the loop below, whose format and checks depend on lienActif_.
        if (!period_.usable)
            lienActif_ = false;
        const QDate today = QDate::currentDate();
        // The default period is the whole previous month: opened on 15 March 2024, it proposes 1
        // to 29 February 2024. In January, addMonths goes back to December of the year before.
        const QDate start = QDate(today.year(), today.month(), 1).addMonths(-1);
        Saisie[0]->setDateValue(start);
        Saisie[1]->setDateValue(start.addMonths(1).addDays(-1));
        const accounting::ParametresCompta p = accounting::litParametresCompta();
        Saisie[2]->SetText(p.jalVente);
        Saisie[3]->SetText(p.jalAchat);
        for (int i : {2, 3}) {
            Saisie[size_t(i)]->setFormat(accounting::formatJournal(lienActif_));
            // The quiet check does not question the accounting program, so opening the window
            // brings up no message about a journal; valider makes the full check.
            checkJournal(i, true);
            showJournal(i, !Saisie[size_t(i)]->Text().isEmpty());
        }
    });
    if (!ok) {
        close();
        return false;
    }
    setLoaded(true);
    return true;
}

// Changes only what is visible. valider reads the field's text whether it shows or not, so a
// journal must be hidden only when its field is empty, as both callers that hide one make sure.
void frmTransfertCpt::showJournal(int index, bool shown)
{
    Saisie[size_t(index)]->setVisible(shown);
    Non[size_t(index)]->setVisible(!shown);
    LibelleJournaux[size_t(index)]->setVisible(shown);
}

// True means the transfer may go on with this field. An empty code passes, as a journal not to be
// transferred; without a link any code passes under a general name. With a link the code must be
// known to the accounting program and still open at the start date, unless the check is quiet.
bool frmTransfertCpt::checkJournal(int index, bool quiet)
{
    ctl::StdSais* field = Saisie[size_t(index)];
    QLabel* name = LibelleJournaux[size_t(index)];
    const QString code = field->Text().trimmed();
    if (code.isEmpty()) {
        name->clear();
        return true;
    }
    if (!lienActif_) {
        name->setText(index == 2 ? QStringLiteral("Journal des ventes") : QStringLiteral("Journal des achats"));
        return true;
    }
    if (quiet)
        return true;
    QString nom;
    if (!ControleJournal(field, code, journalType(index), nom)) {
        // An unknown code is erased, whereas a closed journal below keeps its code, since changing
        // the dates may be enough.
        field->SetText(QString());
        name->clear();
        return false;
    }
    name->setText(nom);
    const QDate closed = accountingtransfer::dernierMoisClos(code);
    // Compared with the start date only: a journal closed at 31/03 is refused for a start on 15/03
    // and accepted for one on 01/04.
    if (closed.isValid() && closed >= Saisie[0]->dateValue()) {
        AfficheMessage(QStringLiteral("!#Le journal ") + code + QStringLiteral(" est cloturé au ")
                           + closed.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral(".")
                           + QStringLiteral("@Veuillez saisir un autre journal")
                           + QStringLiteral("@ou redéfinir les dates de transfert."),
                       QStringLiteral("Journal ") + code);
        return false;
    }
    return true;
}

// "Non" pressed: the journal is to be transferred. Without a link the field
// comes with the company's journal of its type, which F4 also offers.
void frmTransfertCpt::journalWanted(int index)
{
    ctl::StdSais* field = Saisie[size_t(index)];
    showJournal(index, true);
    if (!lienActif_ && field->Text().trimmed().isEmpty()) {
        const QList<std::pair<QString, QString>> offered = journalsOffered(index);
        if (!offered.isEmpty())
            field->SetText(offered.front().first);
        checkJournal(index, true);
    }
    // Hiding the button just pressed makes Qt move the focus on, so it is given to the field
    // explicitly.
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

// Gives at most two codes, the one from the accounting settings before the one for new companies.
// Empty codes are skipped and equal ones offered once, so the list can be empty.
QList<std::pair<QString, QString>> frmTransfertCpt::journalsOffered(int index) const
{
    const accounting::ParametresCompta p = accounting::litParametresCompta();
    const QString key = index == 2 ? QStringLiteral("JalVente") : QStringLiteral("JalAchat");
    const QString name = index == 2 ? QStringLiteral("Journal des ventes") : QStringLiteral("Journal des achats");
    QList<std::pair<QString, QString>> offered;
    for (const QString& code : {index == 2 ? p.jalVente : p.jalAchat, company::newCompanyJournals().value(key).toString()})
        if (!code.isEmpty() && std::none_of(offered.cbegin(), offered.cend(), [&](const auto& o) { return o.first == code; }))
            offered.append({code, name});
    return offered;
}

void frmTransfertCpt::chooseJournal(int index)
{
    ctl::StdSais* field = Saisie[size_t(index)];
    // With a link the choice is left to ChoisitJournal; the short list below is for working
    // without one.
    if (lienActif_) {
        ChoisitJournal(this, field, journalType(index));
        return;
    }
    const QList<std::pair<QString, QString>> offered = journalsOffered(index);
    lists::frmListe list(this);
    const QString title = index == 2 ? QStringLiteral("Journal des ventes") : QStringLiteral("Journal des achats");
    list.InitListe(nullptr, title, false, false);
    // Stays at -1, with no line selected, when the field's code is not among those offered.
    int current = -1;
    for (int i = 0; i < offered.size(); ++i) {
        list.AddListe(offered.at(i).first + QLatin1Char(' ') + offered.at(i).second);
        if (offered.at(i).first == field->Text().trimmed())
            current = i;
    }
    list.SetListIndex(current);
    QString line;
    int position = 0;
    list.GetChoix(title, line, position);
    // Positions count from 1, so 0 means that nothing was chosen and the field keeps its code.
    if (position < 1 || position > offered.size())
        return;
    field->SetText(offered.at(position - 1).first);
    checkJournal(index, true);
    field->setFocus(Qt::OtherFocusReason);
}

// Dates open the calendar and journals their list. Another control matches none of the fields, and
// nothing happens.
void frmTransfertCpt::searchFocused(QWidget* focus, bool)
{
    for (int i = 0; i < 4; ++i) {
        if (focus != Saisie[size_t(i)])
            continue;
        if (i < 2)
            frmCalendrier::PopupCalendrier(this, Saisie[size_t(i)]);
        else
            guard(" (SC)", [&] { chooseJournal(i); });
    }
}

void frmTransfertCpt::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+Alt+F12 switches the mode that transfers entries again.
    if (e->key() == Qt::Key_F12 && (e->modifiers() & Qt::ControlModifier) && (e->modifiers() & Qt::AltModifier)) {
        e->accept();
        toggleAgainMode();
        return;
    }
    // Enter in the purchase journal, the last field, validates the window as the button does.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == Saisie[3]) {
        e->accept();
        Bouton_Click(1);
        return;
    }
    forms::ToolWindow::keyPressEvent(e);
}

// Only the flag, the message and the title change here; the flag takes effect when valider copies
// it into the request.
void frmTransfertCpt::toggleAgainMode()
{
    again_ = !again_;
    AfficheMessage(againText(again_), again_ ? QStringLiteral("Avertissement") : QStringLiteral("Information"));
    setWindowTitle(again_ ? kTitleAgain : kTitle);
}

void frmTransfertCpt::Bouton_Click(int index)
{
    if (index == 0) {
        close();
        return;
    }
    guard(" (BC)", [&] { valider(); });
}

// Each test that fails returns before anything is started. The task, the wait cursor and the run
// come only after the user has confirmed.
void frmTransfertCpt::valider()
{
    // Checked again although leaving the field did so: the start date may have changed since, and
    // the codes set by Charge had only the quiet check.
    for (int i : {2, 3})
        if (!checkJournal(i))
            return;
    QDate start = Saisie[0]->dateValue();
    QDate end = Saisie[1]->dateValue();
    // Dates given in the wrong order are exchanged, on screen too, so the user sees the period
    // that will be transferred.
    if (start.isValid() && end.isValid() && end < start) {
        std::swap(start, end);
        Saisie[0]->setDateValue(start);
        Saisie[1]->setDateValue(end);
    }
    if (!start.isValid() || !end.isValid())
        return;
    if (!accountingtransfer::controleDates(period_, start, end))
        return;
    const QString sales = Saisie[2]->Text().trimmed();
    const QString purchases = Saisie[3]->Text().trimmed();
    if (sales.isEmpty() && purchases.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Veuillez sélectionner au moins un journal")
                           + QStringLiteral("@avant d'effectuer le transfert."),
                       kTitle);
        return;
    }
    // Settled before the question, so that the user does not confirm a transfer that has no folder
    // to go to.
    const accountingtransfer::TransferPlace place = accountingtransfer::dossierTransfert();
    if (!place.ok)
        return;
    QString question = QStringLiteral("?#Vous avez demandé à transférer :");
    if (!purchases.isEmpty())
        question += QStringLiteral("@le journal d'achat");
    if (!purchases.isEmpty() && !sales.isEmpty())
        question += QStringLiteral(",");
    if (!sales.isEmpty())
        question += QStringLiteral("@le journal de vente");
    question += QStringLiteral(".") + QStringLiteral("@@Confirmez-vous votre choix ?");
    // Only 1, the first button "Oui", goes on; another answer leaves things as they are.
    if (AfficheMessage(question, kTitle, QStringLiteral("&Oui;+-&Non")) != 1)
        return;

    accountingtransfer::TransferRequest request;
    request.start = start;
    request.end = end;
    request.salesJournal = sales;
    request.purchaseJournal = purchases;
    request.again = again_;
    request.folder = place.folder;
    request.company = place.company;
    request.target = TypeLienCompta();
    request.decimals = DecimalesCompta();

    // TacheTransfert(kWork) is the counterpart, called both in the catch block and at the normal
    // end. A new way out after the run has to call it too, and restore the cursor.
    accountingtransfer::DebuteTacheTransfert(kWork);
    AfficheEtat(QStringLiteral("Préparation du transfert en cours ..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A grid left from an earlier transfer is used again, and its new rows follow the old ones.
    if (!visu_) {
        visu_ = new frmTransVisu(parentWidget());
        forms::declareTransient(visu_, this);
        // The run repaints as it goes: this window stays the active one, the
        // end's message its own, until the grid is given the focus.
        visu_->setAttribute(Qt::WA_ShowWithoutActivating);
        visu_->show();
    }
    // Installing the filter again on a reused grid does no harm: Qt keeps a single registration of
    // the same filter object.
    visu_->installEventFilter(this);
    // Blocks closing and the check on leaving a journal, because the run repaints and may let
    // events through. It must be reset on both ways out, or the windows could no longer be closed.
    running_ = true;
    int count = 0;
    QString kept;
    try {
        accountingtransfer::TransferWriter writer;
        accountingtransfer::TransferRun transferRun(writer, visu_.data());
        count = transferRun.run(request);
        // Copied because keptFile() gives a reference into the writer, which is destroyed at the
        // end of this block.
        kept = writer.keptFile();
    } catch (...) {
        // The window is made usable again before the error goes on to guard in Bouton_Click.
        running_ = false;
        QApplication::restoreOverrideCursor();
        AfficheEtat(QString());
        accountingtransfer::TacheTransfert(kWork);
        throw;
    }
    running_ = false;
    // Where the grid came forward while the run repainted, this window is
    // brought back: the end's message is its own.
    if (QApplication::activeWindow() != this) {
        activateWindow();
        // Input typed meanwhile is dropped as during the run.
        windowhooks::escapePressed();
    }
    QApplication::restoreOverrideCursor();
    AfficheEtat(QString());
    AfficheMessage(accountingtransfer::messageFinTransfert(count, kept), kTitle);
    accountingtransfer::TacheTransfert(kWork);
    // Tested again because the grid can be closed once running_ is false, for instance before the
    // message is answered.
    if (visu_)
        visu_->activateWindow();
}

// Closing is refused during a run, since valider is still at work in this window and goes on using
// it afterwards.
void frmTransfertCpt::closeEvent(QCloseEvent* e)
{
    if (running_) {
        e->ignore();
        return;
    }
    forms::ToolWindow::closeEvent(e);
}

// Watches the grid, which does not know that a run is in progress. Returning true keeps the close
// event from the grid, and ignore() tells Qt that the closing was refused.
bool frmTransfertCpt::eventFilter(QObject* watched, QEvent* e)
{
    if (running_ && watched == visu_ && e->type() == QEvent::Close) {
        e->ignore();
        return true;
    }
    return forms::ToolWindow::eventFilter(watched, e);
}

// May be called more than once, as the destructor calls it again: workRegistered_ lets the work be
// given back a single time. The repeat mode is dropped as well, so it does not outlast this use of
// the window.
void frmTransfertCpt::release()
{
    again_ = false;
    if (workRegistered_)
        security::TravailExclusifEnCours(kRight);
    workRegistered_ = false;
}

// Null until a first transfer has created the grid.
frmTransVisu* frmTransfertCpt::visu() const
{
    return visu_.data();
}
