/*
 * Window in which the user edits a document's footer lines as a label, a percentage and an amount.
 * The fields only show and collect text: values are held in edit_, and each change goes from
 * left() into edit_ and back through fillRow. current_ and entered_ remember the field last
 * entered and its text, which is how a real change is told from a mere visit. valider hands the
 * packed lines to the parent, and closing_ marks a close that has been decided, so that closeEvent
 * lets it through.
 */
#include "documents/footerlineswindow/frmDFPostes.h"

#include "company/fields/DecimalFields.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/OwnerTie.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"
#include "documents/footerlines/FooterLinesParent.h"
#include "documents/footerwindow/FooterHooks.h"
#include "documents/footerwindow/frmDFPied.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdSais.h"
#include "platform/win/Beep.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Postes complémentaires");
constexpr int kEstimateHelp = 912;
constexpr int kInvoiceHelp = 915;

// The field that does not drive its line shows in the disabled colour.
void setDriving(ctl::StdSais* f, bool driving)
{
    // Only the text colour changes; the field stays enabled, so typing in it can make it the
    // driving one.
    QPalette p = f->palette();
    const QColor ink = p.color(driving ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText);
    p.setColor(QPalette::Active, QPalette::Text, ink);
    p.setColor(QPalette::Inactive, QPalette::Text, ink);
    f->setPalette(p);
}

} // namespace

frmDFPostes::frmDFPostes(QWidget* owner) : QWidget(nullptr, Qt::Dialog), owner_(owner)
{
    // The callback clears parent_, after which GetInfosPied and valider skip the parent.
    forms::tieToOwner(this, owner, [this] { parent_ = nullptr; });
    setObjectName(QStringLiteral("frmDFPostes"));
    setWindowTitle(kTitle);
    // The window is created with new and kept by no one in install, so closing it is what frees
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout;
    const char* const titles[] = {"Remises / Majorations", "%", "Montant"};
    for (int c = 0; c < 3; ++c) {
        auto* t = new QLabel(QString::fromUtf8(titles[c]), this);
        t->setAlignment(Qt::AlignCenter);
        grid->addWidget(t, 0, c);
    }
    const QString amount = QStringLiteral("N11.%1 AFF=0:").arg(documentSettings().DecPTot);
    const auto make = [&](const QString& name, const QString& format, int row, int column) {
        auto* f = new ctl::StdSais(this);
        f->setObjectName(name);
        f->setProperty("Index", row);
        f->setEntryFormat(format);
        if (column > 0)
            f->setAlignment(Qt::AlignRight);
        // Grid row 0 holds the titles, hence the shift by one.
        grid->addWidget(f, row + 1, column);
        // Lets eventFilter see the keys before the field handles them.
        f->installEventFilter(this);
        return f;
    };
    for (int r = 0; r < kRows; ++r) {
        Libelle[size_t(r)] = make(QStringLiteral("Libelle"), QStringLiteral("A30 Car=m"), r, LabelColumn);
        PourCent[size_t(r)] = make(QStringLiteral("PourCent"), QStringLiteral("N3.4 AFF=0:"), r, PercentageColumn);
        Montant[size_t(r)] = make(QStringLiteral("Montant"), amount, r, AmountColumn);
        for (Column c : {LabelColumn, PercentageColumn, AmountColumn}) {
            ctl::StdSais* f = field(r, c);
            connect(f, &ctl::StdSais::gotFocus, this, [this, r, c] { entered({r, c}); });
            connect(f, &ctl::StdSais::lostFocus, this, [this, r, c] { left({r, c}); });
        }
    }
    Libelle[0]->setMinimumWidth(Libelle[0]->fontMetrics().averageCharWidth() * 32);
    auto* totalLabel = new QLabel(QStringLiteral("Total :"), this);
    totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Total = new ctl::StdSais(this);
    Total->setObjectName(QStringLiteral("Total"));
    Total->setEntryFormat(amount);
    Total->setAlignment(Qt::AlignRight);
    Total->setReadOnly(true);
    Total->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(totalLabel, kRows + 1, 0, 1, 2);
    grid->addWidget(Total, kRows + 1, 2);

    const char* const captions[] = {"&Valider;F2", "&Quitter;Esc"};
    auto* buttons = ctl::barreBoutons(Bouton, captions, {0, 1}, this, [this](int n) { Bouton_Click(n); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void frmDFPostes::install()
{
    footer::hooks().postes = [](frmDFPied* pied) {
        const DocumentFooter& f = pied->footer();
        auto* window = new frmDFPostes(pied);
        // The order matters: InitForm sets the parent that GetInfosPied asks, and ActiveForm loads
        // the figures GetInfosPied fetched.
        window->InitForm(pied, f.header().code, f.header().calculEuro, pied->IsPieceLock());
        window->TypeDevFac(f.typeDF());
        window->GetInfosPied();
        window->ActiveForm(f.affEuro());
    };
}

ctl::StdSais* frmDFPostes::field(int row, Column column) const
{
    switch (column) {
    case LabelColumn: return Libelle[size_t(row)];
    case PercentageColumn: return PourCent[size_t(row)];
    case AmountColumn: return Montant[size_t(row)];
    }
    return nullptr;
}

frmDFPostes::Place frmDFPostes::placeOf(const QObject* w) const
{
    for (int r = 0; r < kRows; ++r)
        for (Column c : {LabelColumn, PercentageColumn, AmountColumn})
            if (field(r, c) == w)
                return {r, c};
    // Callers recognise a widget that is none of the fields by a negative row.
    return {};
}

bool frmDFPostes::guard(const char* tag, const std::function<void()>& body)
{
    if (handleErrors(kTitle + QLatin1String(tag), body))
        return true;
    // Set before close, otherwise closeEvent would refuse and ask about saving after a failed
    // operation.
    closing_ = true;
    close();
    return false;
}

void frmDFPostes::InitForm(FooterLinesParent* FormPied, const QString& Code, bool FlagCalcEuro, bool FlagDisabled)
{
    parent_ = FormPied;
    code_ = Code;
    calculEuro_ = FlagCalcEuro;
    readOnly_ = FlagDisabled;
    for (int r = 0; r < kRows; ++r)
        for (Column c : {LabelColumn, PercentageColumn, AmountColumn})
            field(r, c)->setEnabled(!readOnly_);
    // Only the validation button is disabled; Quitter stays available on a locked document.
    Bouton[0]->setEnabled(!readOnly_);
}

void frmDFPostes::TypeDevFac(const QString& TypeDF)
{
    setProperty("HelpContext", TypeDF == QLatin1String("DEVCLI") ? kEstimateHelp : kInvoiceHelp);
}

void frmDFPostes::GetInfosPied()
{
    if (parent_)
        infos_ = parent_->InfosPostes();
}

void frmDFPostes::ActiveForm(bool FlagAffEuro)
{
    guard(" (DZ)", [&] {
        edit_.load(infos_, FlagAffEuro);
        setWindowTitle(kTitle + (FlagAffEuro ? QStringLiteral(" (montants en Euros)")
                                             : QStringLiteral(" (montants en Francs)")));
        fill();
        CentreFeuille(this);
        // When read-only the entry fields are disabled, so the focus goes to Quitter.
        OuvreFeuille(owner_, this, readOnly_ ? static_cast<QWidget*>(Bouton[1]) : Libelle[0], 0);
    });
}

void frmDFPostes::fill()
{
    for (int r = 0; r < kRows; ++r)
        fillRow(r);
}

void frmDFPostes::fillRow(int row)
{
    const FooterLine& l = edit_.row(row);
    Libelle[size_t(row)]->SetText(l.Libelle);
    PourCent[size_t(row)]->setValeur(l.PourCent);
    Montant[size_t(row)]->setValeur(edit_.shownAmount(row));
    // On a blank row that is not a percentage line both fields show in the normal colour, as
    // neither drives yet.
    setDriving(PourCent[size_t(row)], l.ChoixPC || !edit_.filled(row));
    setDriving(Montant[size_t(row)], !l.ChoixPC);
    // The total is refreshed with each row, since a change in one row alters it.
    Total->setValeur(edit_.total());
}

void frmDFPostes::entered(const Place& p)
{
    current_ = p;
    entered_ = field(p.row, p.column)->Text();
}

void frmDFPostes::left(const Place& p)
{
    if (closing_ || p.row < 0 || readOnly_)
        return;
    ctl::StdSais* f = field(p.row, p.column);
    const QString now = f->Text();
    // Without this test, tabbing through the amount of a percentage line would call setAmount and
    // turn it into an amount line.
    if (now == entered_)
        return;
    // Updated before the change is applied, so a second call for the same text, from leaveFocused
    // and then the focus loss, does nothing.
    entered_ = now;
    const char* tag = p.column == AmountColumn ? " (MLF)" : p.column == PercentageColumn ? " (PLF)" : " (DZ)";
    guard(tag, [&] {
        switch (p.column) {
        case LabelColumn: edit_.setLabel(p.row, now); break;
        case PercentageColumn: edit_.setPercentage(p.row, f->valeur()); break;
        case AmountColumn: edit_.setAmount(p.row, f->valeur()); break;
        }
        fillRow(p.row);
        // The text is read again because fillRow may have changed it: 1500 typed as a percentage
        // comes back as 999.9999.
        entered_ = f->Text();
    });
}

void frmDFPostes::leaveFocused()
{
    // Keys such as F2 do not move the focus, so lostFocus has not fired and the text being typed
    // is not yet in edit_.
    const Place p = placeOf(focusWidget());
    if (p.row >= 0)
        left(p);
}

bool frmDFPostes::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const Place p = placeOf(watched);
        if (p.row >= 0 && key(static_cast<QKeyEvent*>(e), p))
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

bool frmDFPostes::key(QKeyEvent* e, const Place& p)
{
    // The keypad flag is ignored so that the keypad's Enter works; combinations with Shift, Ctrl
    // or Alt are left to the field.
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (e->key()) {
    case Qt::Key_Up: move(p, -1); return true;
    case Qt::Key_Down: move(p, 1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return true;
    case Qt::Key_F2: Bouton_Click(0); return true;
    case Qt::Key_Escape: Bouton_Click(1); return true;
    case Qt::Key_F9: insertRow(); return true;
    case Qt::Key_F10: deleteRow(); return true;
    default: return false;
    }
}

void frmDFPostes::keyPressEvent(QKeyEvent* e)
{
    // Serves keys that arrive at the window itself, for instance from a button; they act on the
    // field last entered.
    if (!key(e, current_))
        QWidget::keyPressEvent(e);
}

void frmDFPostes::move(const Place& p, int step)
{
    if (p.row < 0)
        return;
    // Wraps at both ends; adding kRows keeps the remainder from going negative. With five rows, up
    // from row 0 gives (0 - 1 + 5) % 5 = 4.
    const int row = (p.row + step + kRows) % kRows;
    field(row, p.column)->setFocus();
}

void frmDFPostes::insertRow()
{
    if (readOnly_ || current_.row < 0)
        return;
    // Text still being typed must reach its own row before the rows shift, or fill would overwrite
    // it.
    leaveFocused();
    guard(" (DZ)", [&] {
        if (!edit_.insertRow(current_.row)) {
            win::Beep();
            return;
        }
        fill();
        // The field now shows another line's text; with the old snapshot, leaving it would count
        // as a change.
        entered_ = field(current_.row, current_.column)->Text();
    });
}

void frmDFPostes::deleteRow()
{
    if (readOnly_ || current_.row < 0)
        return;
    guard(" (DZ)", [&] {
        // The pending text is not stored first, because the row it belongs to is the one removed.
        edit_.deleteRow(current_.row);
        fill();
        entered_ = field(current_.row, current_.column)->Text();
    });
}

void frmDFPostes::Bouton_Click(int Index)
{
    if (Index == 0) {
        // F2 arrives here through key() without passing by the button, so the disabled state has
        // to be tested.
        if (Bouton[0]->isEnabled())
            valider();
        return;
    }
    quitter();
}

void frmDFPostes::valider()
{
    leaveFocused();
    // Storing the last field may have failed, in which case guard has already closed the window.
    if (closing_)
        return;
    guard(" (DZ)", [&] {
        const TotauxDocument copie = edit_.packed();
        FooterLinesParent* parent = parent_;
        // The pointer is kept in a local and the lines in a copy, so the parent is called after
        // the window has closed and does not depend on its state.
        parent_ = nullptr;
        closing_ = true;
        close();
        if (parent)
            parent->RetourPostes(copie);
    });
}

void frmDFPostes::quitter()
{
    // Comes before the modified() test so that a value still being typed also raises the question.
    leaveFocused();
    if (closing_)
        return;
    if (edit_.modified() && !readOnly_) {
        const int r = AfficheMessage(QStringLiteral("?#Enregistrer les modifications avant de quitter ?"),
                                     QStringLiteral("Quitter"), QStringLiteral("&Oui;&Non;+-&Annuler"));
        if (r == 1) {
            valider();
            return;
        }
        // Button 2, Non, goes on to close without saving; any other answer keeps the window open.
        if (r != 2)
            return;
    }
    closing_ = true;
    close();
}

void frmDFPostes::closeEvent(QCloseEvent* e)
{
    if (!closing_) {
        // The title bar's close asks as Quitter does.
        e->ignore();
        // quitter sets closing_ and calls close again if the user agrees, and that second event
        // passes the test above.
        quitter();
        return;
    }
    LibereFeuille(this);
    if (owner_)
        owner_->activateWindow();
    QWidget::closeEvent(e);
}
