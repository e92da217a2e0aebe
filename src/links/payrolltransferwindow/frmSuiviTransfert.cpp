/*
 * Shows the dialog that sends hours to payroll: an employee, a first month and a last month.
 * ActiveForm() checks the right and builds the form, then load() opens the payroll dossier and
 * fills in the proposed month. The employee is held in two places: a code in the field stands for
 * one person, while an empty field means the several in `chosen_`, or everyone when that has at
 * most one entry. validate() turns these into a request and runs it on the dossier kept open since
 * load(), and release() closes the dossier.
 */
#include "links/payrolltransferwindow/frmSuiviTransfert.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "links/payrolltransfer/TransferRun.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/MarkedCodes.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/RowReader.h"
#include "security/rights/Works.h"
#include "platform/runtime/TwoDigitYear.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// The shared title is a constexpr pointer, so this conversion at program start does not depend on
// the order in which other globals are built.
const QString kTitle = QString::fromUtf8(payrolltransfer::kTitle);

// A code that matches no row gives an empty name, not an error.
QString employeeName(int code)
{
    QString name;
    dao::ReadRows(*companyDatabase(), QStringLiteral("PARAMETERS [pCode] Long; SELECT Nom FROM Salarie WHERE Code = [pCode]"),
                  [&](const dao::RowReader& r) { name = r.Text(0); }, {code});
    return name;
}

} // namespace

frmSuiviTransfert::frmSuiviTransfert(QWidget* parent)
    : ToolWindow(QStringLiteral("frmSuiviTransfert"), kTitle, parent)
{
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Salarié:"), this), 0, 0);
    Salarie = new ctl::StdSais(this);
    Salarie->setObjectName(QStringLiteral("Saisie0"));
    Salarie->setEntryFormat(QStringLiteral("N4.0 RCH AFF=0: Cad=G Mil=N Plg=0->"));
    grid->addWidget(Salarie, 0, 1);
    TxtTous = new QLabel(QStringLiteral("Tous"), this);
    TxtTous->setObjectName(QStringLiteral("TxtTous"));
    grid->addWidget(TxtTous, 0, 2);
    Nom = new QLabel(this);
    Nom->setObjectName(QStringLiteral("Label0"));
    grid->addWidget(Nom, 0, 3);
    Salarie->installEventFilter(this);
    // textEdited fires for typing but not for a text set by code, so a typed character drops the
    // selection while the SetText() in FromZUVListe() leaves it in place.
    connect(Salarie, &QLineEdit::textEdited, this, [this] { chosen_.clear(); });
    connect(Salarie, &QLineEdit::editingFinished, this, [this] { guard(" (SLF)", [this] { employeeLeft(); }); });
    const char* const captions[] = {"Date de début :", "Date de fin:"};
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), i + 1, 0);
        Mois[size_t(i)] = new QLineEdit(this);
        Mois[size_t(i)]->setObjectName(QStringLiteral("Saisie%1").arg(i + 1));
        // The mask lets only digits in but does not check the month: "13/24" can be typed, and it
        // is mois() that turns it into an invalid date.
        Mois[size_t(i)]->setInputMask(QStringLiteral("99/99"));
        grid->addWidget(Mois[size_t(i)], i + 1, 1);
        MoisTexte[size_t(i)] = new QLabel(this);
        MoisTexte[size_t(i)]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        grid->addWidget(MoisTexte[size_t(i)], i + 1, 2, 1, 2);
        connect(Mois[size_t(i)], &QLineEdit::textChanged, this, [this, i] { showMonthLabel(i); });
    }
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    const char* const buttons[] = {"&Quitter;Ech", "&Valider;F2"};
    // The index is both the slot in `Bouton` and the value given to Bouton_Click(); running from 1
    // to 0 puts Valider to the left of Quitter.
    for (int i : {1, 0}) {
        Bouton[size_t(i)] = new ctl::StdBout(QString::fromUtf8(buttons[i]), this);
        Bouton[size_t(i)]->setObjectName(QStringLiteral("Bouton%1").arg(i));
        connect(Bouton[size_t(i)], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
        bar->addWidget(Bouton[size_t(i)]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bar);
}

frmSuiviTransfert::~frmSuiviTransfert() = default;

frmSuiviTransfert* frmSuiviTransfert::ActiveForm(QWidget* parent)
{
    if (!security::VerifieDroitAcces(kRight))
        return nullptr;
    auto* form = new frmSuiviTransfert(parent);
    // Set before load() runs, so release() finds it set whatever load() returns.
    form->workRegistered_ = true;
    return openedOver(parent, form, form->load(), form->Salarie);
}

bool frmSuiviTransfert::load()
{
    // Becomes true on the last step only, so a refused dossier or an error on the way leaves the
    // form not loaded.
    bool loaded = false;
    guard(" (FL)", [&] {
        if (!payrolltransfer::openTransferDossier(*companyDatabase(), dossier_))
            return;
        const payrolltransfer::ProposedMonth proposed = payrolltransfer::proposedMonth(QDate::currentDate());
        proposed_ = proposed.month;
        transferredBefore_ = proposed.transferredBefore;
        showMonth(0, proposed_);
        showMonth(1, proposed_);
        loaded = true;
    });
    setLoaded(loaded);
    return loaded;
}

// Gives the first day of the typed month, or an invalid date while the field is incomplete. Qt
// reads a two-digit year in the 1900s, "03/24" as March 1924, hence the pass through
// WithFullYear() before dates are compared.
QDate frmSuiviTransfert::mois(int champ) const
{
    return runtime::WithFullYear(
        QDate::fromString(QStringLiteral("01/") + Mois[size_t(champ)]->text(), QStringLiteral("dd/MM/yy")));
}

void frmSuiviTransfert::showMonth(int champ, const QDate& month)
{
    Mois[size_t(champ)]->setText(month.isValid() ? month.toString(QStringLiteral("MM/yy")) : QString());
    // Setting the text refreshes the label only if the text changes; this call covers the case
    // where it was the same already.
    showMonthLabel(champ);
}

void frmSuiviTransfert::showMonthLabel(int champ)
{
    const QDate month = mois(champ);
    QString text = month.isValid() ? QLocale(QLocale::French).toString(month, QStringLiteral("MMMM yyyy")) : QString();
    // French month names come in small letters, so "mars 2024" is shown as "Mars 2024". The test
    // keeps an empty text from being indexed.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    MoisTexte[size_t(champ)]->setText(text);
}

// Brings the labels into line with the field and `chosen_`. An empty or non-numeric field counts
// as 0; any other code wins over a selection and clears it.
void frmSuiviTransfert::employeeLeft()
{
    const int code = Salarie->Text().toInt();
    if (code)
        chosen_.clear();
    TxtTous->setText(chosen_.size() > 1 ? QStringLiteral("Sélection") : QStringLiteral("Tous"));
    TxtTous->setVisible(code == 0);
    if (code || chosen_.size() <= 1) {
        Nom->setText(code ? employeeName(code) : QString());
        return;
    }
    QStringList names;
    for (int c : std::as_const(chosen_))
        names << employeeName(c);
    QString text = names.join(QStringLiteral(", "));
    const int room = 60;
    // A list of 75 characters is cut to 60 and followed by " ...", while one of exactly 60 is
    // shown whole.
    if (text.size() > room)
        text = text.left(room) + QStringLiteral(" ...");
    Nom->setText(text);
}

// Receives the choice made in the employee list opened with F4; the type must match the "SALARI"
// passed there, and other buttons of the list are ignored.
void frmSuiviTransfert::FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton)
{
    if (!FListe || TypeListe != QLatin1String("SALARI") || indexBouton != 1)
        return;
    guard(" (ZL)", [&] {
        // Read first: walking the marks moves the list.
        const QString current = FListe->EnregValide() ? FListe->GetID().toString() : QString();
        QStringList codes = lists::markedCodes(FListe);
        // Without marks, the row the list stands on is taken as the choice. If there is none
        // either, the selection ends up empty, which means everyone.
        if (codes.isEmpty() && !current.isEmpty())
            codes << current;
        chosen_.clear();
        for (const QString& c : std::as_const(codes))
            chosen_ << c.toInt();
        // One employee goes into the field as a code. Several leave it empty, and employeeLeft(),
        // which reads both the field and `chosen_`, must therefore run last.
        Salarie->SetText(chosen_.size() == 1 ? QString::number(chosen_.first()) : QString());
        employeeLeft();
    });
}

bool frmSuiviTransfert::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Salarie && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4) {
        guard(" (KD)", [this] {
            lists::ListOptions options;
            options.titre = QStringLiteral("Sélection des salariés");
            lists::OuvreListe(this, QStringLiteral("SALARI"), this, QStringLiteral("Selection"), options);
        });
        // Stops F4 here, so the field itself does not handle it; the focus event below is passed
        // on, as the field still needs it.
        return true;
    }
    if (watched == Salarie && e->type() == QEvent::FocusIn)
        AfficheEtat(QStringLiteral("F4 : Sélection des salariés"));
    return ToolWindow::eventFilter(watched, e);
}

// An unreadable month ends the attempt without a message and leaves the form open. Each of the two
// questions must be answered with the first button to go on.
void frmSuiviTransfert::validate()
{
    QDate start = mois(0), end = mois(1);
    if (!start.isValid() || !end.isValid())
        return;
    if (end < start) {
        // Reversed months are also put right on screen, so the user confirms the period that will
        // be sent.
        std::swap(start, end);
        showMonth(0, start);
        showMonth(1, end);
    }
    // Asked only when a month was transferred before: after March the proposal is April, so a
    // start in March brings up the question and a start in April does not.
    if (transferredBefore_ && start < proposed_ &&
        AfficheMessage(QStringLiteral("i#La période de traitement est antèrieure@à la dernière période transférée."
                                      "@@Confirmez-vous ce transfert ?"),
                       kTitle, QStringLiteral("&Oui;+-&Non")) != 1)
        return;
    // Read from the field again, because F2 can arrive while the cursor is still in it, before
    // employeeLeft() has run. Typing has by then already cleared `chosen_`.
    const int code = Salarie->Text().toInt();
    const bool selection = code == 0 && chosen_.size() > 1;
    const QString who = code        ? QStringLiteral("@du salarié '") + employeeName(code) + QStringLiteral("' ?")
                        : selection ? QStringLiteral("@des salariés sélectionnés ?")
                                    : QStringLiteral("@de tous les salariés ?");
    if (AfficheMessage(QStringLiteral("?#Confirmez-vous le transfert") + who, kTitle,
                       QStringLiteral("&Oui;+-&Non")) != 1) {
        Salarie->SetFocus();
        return;
    }
    // With neither a code nor a selection, `employees` stays empty, which the transfer reads as
    // everyone.
    payrolltransfer::TransferRequest request;
    if (code)
        request.employees = {code};
    else if (selection)
        request.employees = chosen_;
    request.startMonth = start;
    request.endMonth = end;
    // The returned count is not needed, since runTransfer() reports errors and empty runs itself;
    // the form closes in each of these cases.
    payrolltransfer::runTransfer(*companyDatabase(), dossier_, request, [](const QString& name) {
        AfficheEtat(QStringLiteral("Transfert des données concernant le salarié [") + name +
                    QStringLiteral("] en cours ..."));
    });
    AfficheEtat(QString());
    close();
}

void frmSuiviTransfert::Bouton_Click(int index)
{
    if (index == 1)
        guard(" (BC)", [this] { validate(); });
    else
        close();
}

void frmSuiviTransfert::keyPressEvent(QKeyEvent* e)
{
    // F2 does the same as Valider, but only without Ctrl, Shift or Alt; other keys go to the base
    // class.
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
        e->accept();
        Bouton_Click(1);
        return;
    }
    ToolWindow::keyPressEvent(e);
}

void frmSuiviTransfert::release()
{
    dossier_.close();
    if (workRegistered_) {
        // Cleared before the call, so a second release() does not repeat it.
        workRegistered_ = false;
        security::TravailExclusifEnCours(kRight);
    }
}
