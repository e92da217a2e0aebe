/*
 * Runs a modal dialog in two steps: choosing how the invoice starts, then, for a transfer,
 * entering and checking the source's code. start_ tells the steps apart, being empty during the
 * choice and set while a code is asked, and validate and quit branch on it. accepted_ keeps the
 * last code that passed, so leaving the field and then validating does not check it twice. The
 * outcome reaches the parent through InitTransfert before the dialog ends, and ActiveForm then
 * reports whether the user validated.
 */
#include "documents/invoicechoicewindow/frmFactureCreer.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/KeysWhileOpening.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/records/VerifieExistence.h"
#include "core/tables/Tables.h"
#include "documents/header/HeaderHooks.h"
#include "documents/header/frmDFEntete.h"
#include "lists/launcher/OuvreListe.h"
#include "lists/window/frmZUVListe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Recordset.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

using invoicechoice::Start;

frmFactureCreer::frmFactureCreer(QWidget* parent) : QDialog(parent), parent_(parent)
{
    setObjectName(QStringLiteral("frmFactureCreer"));
    setWindowTitle(QStringLiteral("Nouvelle facture"));
    auto* layout = new QVBoxLayout(this);
    Choix = new QListWidget(this);
    Choix->setObjectName(QStringLiteral("Choix"));
    Choix->addItems(invoicechoice::startEntries());
    Choix->setCurrentRow(0);
    // Tall enough for all the entries without scrolling: the rows, the frame at top and bottom,
    // and 4 pixels to spare.
    Choix->setFixedHeight(Choix->sizeHintForRow(0) * Choix->count() + 2 * Choix->frameWidth() + 4);
    connect(Choix, &QListWidget::itemDoubleClicked, this, [this] { guard(" (BC)", [this] { validate(); }); });
    // The row is -1 when nothing is current; it then counts as the first entry.
    connect(Choix, &QListWidget::currentRowChanged, this,
            [this](int row) { setProperty("HelpContext", invoicechoice::helpContext(Start(row < 0 ? 0 : row))); });
    layout->addWidget(Choix);

    auto* ligne = new QHBoxLayout;
    LibelleCode = new QLabel(this);
    LibelleCode->setObjectName(QStringLiteral("LibelleCode"));
    Code = new ctl::StdSais(this);
    Code->setObjectName(QStringLiteral("Code"));
    Code->setEntryFormat(QStringLiteral("A8 Car=M RCH Sel=-1"));
    LibelleCode->setBuddy(Code);
    ligne->addWidget(LibelleCode);
    ligne->addWidget(Code);
    Description = new QLabel(this);
    Description->setObjectName(QStringLiteral("Description"));
    Description->setMinimumWidth(Description->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    ligne->addWidget(Description, 1);
    layout->addLayout(ligne);
    connect(Code, &ctl::StdSais::searchRequested, this, [this] { guard(" (SLF)", [this] { search(); }); });
    connect(Code, &ctl::StdSais::gotFocus, this, [this] {
        if (start_)
            AfficheEtat(invoicechoice::sourceStep(*start_).status);
    });
    // An empty field can be left without a message; validate is what insists on a code. The
    // visibility test keeps the focus loss of a closing window from starting a check.
    connect(Code, &ctl::StdSais::lostFocus, this, [this] {
        if (start_ && isVisible() && !Code->Text().trimmed().isEmpty())
            guard(" (SLF)", [this] { checkCode(); });
    });

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    Valider = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 0, this,
                                [this](int) { guard(" (BC)", [this] { validate(); }); });
    Quitter = ctl::boutonIndexe(QStringLiteral("&Quitter;Ech"), 1, this,
                                [this](int) { guard(" (BC)", [this] { quit(); }); });
    // Clicking a button leaves the code where it is: no check on the way.
    for (ctl::StdBout* b : {Valider, Quitter}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    layout->addLayout(boutons);
    // Comes last because it hides and focuses widgets that must exist by then.
    showChoice();
}

// Runs a handler's body under the shared error handling, with a context such as "Facture (BC)".
void frmFactureCreer::guard(const char* tag, const std::function<void()>& body)
{
    handleErrors(QStringLiteral("Facture") + QLatin1String(tag), body);
}

void frmFactureCreer::installWindow()
{
    // The dialog lives on the stack for one use: ActiveForm blocks until it closes, and it is
    // destroyed before the hook returns its answer.
    header::hooks().factureCreer = [](frmDFEntete* entete) {
        frmFactureCreer choix(entete);
        return choix.ActiveForm(entete);
    };
}

bool frmFactureCreer::ActiveForm(QWidget* FParent)
{
    parent_ = FParent;
    // State is reset here as well as in the constructor, so the same dialog can be opened again.
    validated_ = false;
    showChoice();
    if (FParent) {
        QWidget* first = FParent->findChild<ctl::StdSais*>();
        // Without an entry field the parent itself serves as anchor; the dialog's corner goes to
        // the middle of the anchor's lower edge.
        const QWidget* anchor = first ? first : FParent;
        QPoint at = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height()));
        // Kept on the screen, whatever the size of the code step.
        if (const QScreen* screen = FParent->screen()) {
            const QRect room = screen->availableGeometry();
            // Room is kept for twice the present size, since the code step makes the window
            // larger. On a screen whose right edge is 1919, a width of 300 limits x to 1319. The
            // inner qMax keeps the upper bound from falling below the lower one on a small screen.
            const QSize size = sizeHint().expandedTo(QSize(width(), height()));
            at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - size.width() * 2)));
            at.setY(qBound(room.top(), at.y(), qMax(room.top(), room.bottom() - size.height() * 2)));
        }
        move(at);
    }
    forms::keysAheadToModal(this);
    exec();
    // Removes the hint that the code step left in the status display.
    AfficheEtat(QString());
    return validated_;
}

void frmFactureCreer::showChoice()
{
    // Going back forgets the source type and the accepted code, so a later transfer must be
    // checked afresh.
    start_.reset();
    accepted_.clear();
    LibelleCode->hide();
    Code->hide();
    Description->hide();
    Choix->setEnabled(true);
    setProperty("HelpContext", invoicechoice::helpContext(Start(qMax(0, Choix->currentRow()))));
    Choix->setFocus();
    adjustSize();
}

void frmFactureCreer::showSource(Start start)
{
    // Set before the field gets the focus, because the focus handler reads start_ to pick its
    // hint.
    start_ = start;
    const invoicechoice::SourceStep step = invoicechoice::sourceStep(start);
    setProperty("HelpContext", step.helpContext);
    LibelleCode->setText(step.caption);
    Code->SetText(QString());
    Description->clear();
    accepted_.clear();
    // The choice is locked while a code is asked; otherwise the selected row could differ from
    // start_.
    Choix->setEnabled(false);
    LibelleCode->show();
    Code->show();
    Description->show();
    adjustSize();
    Code->setFocus();
    AfficheEtat(step.status);
}

void frmFactureCreer::validate()
{
    // On a transfer the first validation just opens the code step, and the second checks the code
    // and closes. A direct invoice closes at once, with an empty type and code.
    if (!start_) {
        const Start start = Start(qMax(0, Choix->currentRow()));
        if (start != Start::Direct) {
            showSource(start);
            return;
        }
        callParent(QString(), QString());
        return;
    }
    if (!checkCode())
        return;
    // Passes the trimmed code that was checked, not the raw text of the field.
    callParent(invoicechoice::sourceStep(*start_).typeTrans, accepted_);
}

// Reports the choice to the parent and ends the dialog. The direct connection runs InitTransfert
// to its end before accept(), so the parent is already filled when ActiveForm returns. An empty
// code is sent as a null QVariant.
void frmFactureCreer::callParent(const QString& typeTrans, const QString& code)
{
    validated_ = true;
    hide();
    // Late-bound: any parent offering the method is served.
    if (parent_)
        QMetaObject::invokeMethod(parent_, "InitTransfert", Qt::DirectConnection, Q_ARG(QString, typeTrans),
                                  Q_ARG(QVariant, code.isEmpty() ? QVariant() : QVariant(code)));
    accept();
}

// Steps back from the code to the choice; from the choice it closes, and ActiveForm returns false.
void frmFactureCreer::quit()
{
    if (start_) {
        showChoice();
        return;
    }
    reject();
}

// Needs start_ to be set. Returns true once the code exists and its source is accepted.
bool frmFactureCreer::checkCode()
{
    const invoicechoice::SourceStep step = invoicechoice::sourceStep(*start_);
    const QString code = Code->Text().trimmed();
    if (code.isEmpty()) {
        AfficheMessage(step.emptyMessage, step.emptyTitle);
        Code->setFocus();
        return false;
    }
    // Already accepted: returning here spares the user a second round of the questions
    // acceptSource may ask.
    if (code == accepted_)
        return true;
    // A message shown during the check can take the focus from the field, whose handler would call
    // this again. The inner call gives up and reports failure.
    if (checking_)
        return false;
    checking_ = true;
    // The destructor lowers the flag on every way out, exceptions included; a flag left up would
    // block later checks.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{checking_};
    // Dropped before the new check, so a refusal cannot leave the former code accepted.
    accepted_.clear();
    auto table = step.table->open(companyDatabase().get());
    ContexteExistence c = records::existenceContext(
        *step.table, table.get(),
        {.form = this, .codeField = Code, .code = code, .previous = QString(), .withRecordForm = false});
    // acceptSource reads the row the table stands on, so the key search must succeed first.
    if (!VerifieExistence(c) || !ChercheCle(table.get(), QStringLiteral("="), {code})) {
        refuseCode();
        return false;
    }
    const std::optional<QString> description = invoicechoice::acceptSource(*start_, *table);
    if (!description) {
        refuseCode();
        return false;
    }
    accepted_ = code;
    Description->setText(*description);
    return true;
}

// The field is emptied before it takes the focus, so leaving it again starts no check.
void frmFactureCreer::refuseCode()
{
    Code->SetText(QString());
    Description->clear();
    Code->setFocus();
}

void frmFactureCreer::search()
{
    // F4 also arrives during the choice, when there is no source type to list.
    if (!start_)
        return;
    lists::OuvreListe(this, invoicechoice::sourceStep(*start_).listType, this, QStringLiteral("Recherche"));
}

// Takes the record chosen in the search list. Other buttons are ignored, as is an answer arriving
// when no code is being asked; a null id leaves the field untouched. The code is checked at once,
// so its description shows without validating.
void frmFactureCreer::FromZUVListe(lists::frmZUVListe* FListe, const QString&, int indexBouton)
{
    if (!FListe || indexBouton != 0 || !start_)
        return;
    guard(" (FAL)", [&] {
        const QVariant id = FListe->GetID();
        if (id.isNull())
            return;
        Code->SetText(id.toString().trimmed());
        checkCode();
    });
}

void frmFactureCreer::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Over its parent, the window takes the keys at once.
    raise();
    activateWindow();
}

// Enter and Escape are taken before QDialog handles them: its own Escape would close the window
// even from the code step, where quit goes back to the choice.
void frmFactureCreer::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        guard(" (BC)", [this] { validate(); });
        break;
    case Qt::Key_Escape:
        guard(" (BC)", [this] { quit(); });
        break;
    case Qt::Key_F4:
        guard(" (SLF)", [this] { search(); });
        break;
    default:
        QDialog::keyPressEvent(e);
        // Leaves before accept(), so the base class decides what becomes of other keys.
        return;
    }
    e->accept();
}
