/*
 * Builds the footer window's controls and holds the error boundary for its handlers. The
 * constructor calls build(), which makes the group boxes in turn; each box hands its rows to
 * addField(), which creates the field, files it under its FooterField key and wires its signals.
 * From then on code reaches a field through field(), so it must be added before it is looked up.
 * The button bar is made last and measured against the screen to choose between one row and two.
 */
#include "documents/footerwindow/frmDFPied.h"

#include "core/positions/PositionFiche.h"

#include "core/errors/HandleErrors.h"
#include "core/settings/DocumentSettings.h"
#include "documents/footerwindow/FooterEdition.h"
#include "documents/header/frmDFEntete.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <limits>

namespace {

// Reads the decimals setting at each call, so a window keeps the precision in force when it was
// built. With DecPTot at 2 the result is "N11.2 AFF=0:".
QString amountFormat()
{
    return QStringLiteral("N11.%1 AFF=0:").arg(documentSettings().DecPTot);
}

const QString kPercent = QStringLiteral("N3.2 AFF=0:");

} // namespace

frmDFPied::frmDFPied(QWidget* parent)
    : QWidget(parent, Qt::Window),
      schedule_(*this, this,
                {.type = QStringLiteral("frmDFPied"),
                 .amountDigits = 11,
                 .rowsInView = 6,
                 .pictureName = QStringLiteral("Echeancier"),
                 .barName = QStringLiteral("VScroll1"),
                 .cellName = QStringLiteral("Saisie1")})
{
    setObjectName(QStringLiteral("frmDFPied"));
    build();
}

frmDFPied::~frmDFPied() = default;

// Adds one caption and field, with a currency label when `amount` is true, in up to three grid
// columns starting at `column`. A second block beside the first therefore starts at column 3. The
// frame must already have a QGridLayout, because the cast is not checked.
ctl::StdSais* frmDFPied::addField(QGroupBox* frame, FooterField f, const char* caption, const QString& format,
                                  int line, int column, bool amount)
{
    auto* grid = static_cast<QGridLayout*>(frame->layout());
    auto* label = new QLabel(QString::fromUtf8(caption), frame);
    auto* sais = new ctl::StdSais(frame);
    // The name carries the enum's position, so TotalHT gives "Saisie17". Inserting a value in
    // FooterField renames the fields after it.
    sais->setObjectName(QStringLiteral("Saisie%1").arg(static_cast<int>(f)));
    sais->setEntryFormat(format);
    sais->setAlignment(Qt::AlignRight);
    label->setBuddy(sais);
    grid->addWidget(label, line, column);
    grid->addWidget(sais, line, column + 1);
    // Only amount fields get an entry here; currencyLabel() returns null for the others.
    if (amount) {
        auto* devise = new QLabel(frame);
        devise->setObjectName(QStringLiteral("Devise%1").arg(static_cast<int>(f)));
        grid->addWidget(devise, line, column + 2);
        currencies_.insert(f, devise);
    }
    fields_.insert(f, sais);
    // The window's eventFilter() sees the field's events before the field does.
    sais->installEventFilter(this);
    // `f` is captured by value because the connection outlives this call, and one handler serves
    // all the fields.
    connect(sais, &ctl::StdSais::lostFocus, this, [this, f] { fieldLeft(f); });
    connect(sais, &ctl::StdSais::searchRequested, this, [this, f] { search(f); });
    return sais;
}

// Lays the analysis out in two blocks side by side, at columns 0 and 3.
QGroupBox* frmDFPied::buildAnalysis()
{
    auto* frame = new QGroupBox(QStringLiteral("Analyse"), this);
    frame->setLayout(new QGridLayout);
    const QString amount = amountFormat();
    addField(frame, FooterField::Deb, "Déboursé :", amount, 0, 0, true);
    addField(frame, FooterField::FraisGeneraux, "Frais généraux (%) :", kPercent, 1, 0, false);
    addField(frame, FooterField::PrixRevient, "Prix de revient :", amount, 2, 0, true);
    addField(frame, FooterField::Benefice, "Bénéfice (%) :", kPercent, 3, 0, false);
    addField(frame, FooterField::PrixVente, "Prix de vente :", amount, 4, 0, true);
    addField(frame, FooterField::MargeBrute, "Marge brute (%) :", kPercent, 0, 3, false);
    addField(frame, FooterField::MargeNette, "Marge nette (%) :", kPercent, 1, 3, false);
    addField(frame, FooterField::SousTraitance, "Sous-traitance (%) :", kPercent, 2, 3, false);
    addField(frame, FooterField::NonCompris, "Non compris T.T.C. :", amount, 3, 3, true);
    // The whole analysis is for display; this loop has to follow the addField() calls, since
    // field() returns null for a key not yet filed.
    for (FooterField f : {FooterField::Deb, FooterField::FraisGeneraux, FooterField::PrixRevient, FooterField::Benefice,
                          FooterField::PrixVente, FooterField::MargeBrute, FooterField::MargeNette,
                          FooterField::SousTraitance, FooterField::NonCompris})
        field(f)->setReadOnly(true);
    return frame;
}

// The two times are read-only, while Effectif and Duree stay open to typing.
QGroupBox* frmDFPied::buildTime()
{
    auto* frame = new QGroupBox(QStringLiteral("Temps"), this);
    frame->setObjectName(QStringLiteral("Temps"));
    frame->setLayout(new QGridLayout);
    addField(frame, FooterField::TempsHeures, "Temps (H) :", QStringLiteral("N8.2 AFF=0:"), 0, 0, false)->setReadOnly(true);
    addField(frame, FooterField::TempsJours, "Temps (J) :", QStringLiteral("N8.2 AFF=0:"), 1, 0, false)->setReadOnly(true);
    addField(frame, FooterField::Effectif, "Effectif :", QStringLiteral("N4.0 AFF=0: Plg=0->"), 2, 0, false);
    addField(frame, FooterField::Duree, "Durée :", QStringLiteral("N8.2 AFF=0: Plg=0->"), 3, 0, false);
    return frame;
}

QGroupBox* frmDFPied::buildProgress()
{
    auto* frame = new QGroupBox(QStringLiteral("Avancement"), this);
    frame->setObjectName(QStringLiteral("Avancement"));
    frame->setLayout(new QGridLayout);
    const QString amount = amountFormat();
    addField(frame, FooterField::HTPrec, "H.T. préc. :", amount, 0, 0, true);
    addField(frame, FooterField::AvtMoyen, "Avt moyen (%) :", kPercent, 1, 0, false);
    addField(frame, FooterField::HTAvt, "H.T. Avt. :", amount, 2, 0, true);
    addField(frame, FooterField::HTDevis, "H.T. devis :", amount, 3, 0, true);
    for (FooterField f : {FooterField::HTPrec, FooterField::AvtMoyen, FooterField::HTAvt, FooterField::HTDevis})
        field(f)->setReadOnly(true);
    return frame;
}

// The totals, the actualisation and the deposit can be typed in; Postes, both VAT amounts and the
// net to pay are read-only because they are results.
QGroupBox* frmDFPied::buildTotals()
{
    auto* frame = new QGroupBox(QStringLiteral("Totaux"), this);
    frame->setLayout(new QGridLayout);
    const QString amount = amountFormat();
    addField(frame, FooterField::TotalHT, "Total H.T. :", amount, 0, 0, true);
    addField(frame, FooterField::MontantActua, "Actualisation :", amount, 1, 0, true);
    addField(frame, FooterField::PourcentActua, "Actualisation (%) :", QStringLiteral("N3.4 AFF=0:"), 2, 0, false);
    addField(frame, FooterField::Postes, "Postes compl. :", amount, 3, 0, true)->setReadOnly(true);
    addField(frame, FooterField::TotalHTNet, "Total H.T. Net :", amount, 4, 0, true);
    addField(frame, FooterField::TotalTVA, "Total T.V.A. :", amount, 5, 0, true)->setReadOnly(true);
    addField(frame, FooterField::TvaReelle, "(T.V.A. réelle) :", amount, 6, 0, true)->setReadOnly(true);
    // addField() returns the field and not its caption, so the label is fetched back by its grid
    // cell. Row 6 here must match the row given to TvaReelle just above, or another label is
    // picked up.
    tvaReelleLabel_ = qobject_cast<QLabel*>(static_cast<QGridLayout*>(frame->layout())->itemAtPosition(6, 0)->widget());
    addField(frame, FooterField::TotalTTC, "Total T.T.C. :", amount, 7, 0, true);
    addField(frame, FooterField::Acompte, "Acompte :", amount, 8, 0, true);
    addField(frame, FooterField::NetAPayer, "Net à payer :", amount, 9, 0, true)->setReadOnly(true);
    return frame;
}

// Lays out the retention, its date and the payment terms, then has buildSchedule() add the
// due-date grid to the same frame.
QGroupBox* frmDFPied::buildSettlement()
{
    auto* frame = new QGroupBox(QStringLiteral("Règlement"), this);
    frame->setObjectName(QStringLiteral("Reglement"));
    auto* grid = new QGridLayout;
    frame->setLayout(grid);
    const QString amount = amountFormat();
    addField(frame, FooterField::RG, "Retenue de garantie (%) :", QStringLiteral("N2.2 AFF=0: Plg=0->99.99"), 0, 0, false);
    addField(frame, FooterField::MontantRG, "Montant R.G. :", amount, 1, 0, true)->setReadOnly(true);
    addField(frame, FooterField::DateRG, "Date R.G. :", QStringLiteral("D RCH Obl=N"), 2, 0, false);
    // Same lookup by cell as for the VAT label: the 2 must follow DateRG's row.
    dateRGLabel_ = qobject_cast<QLabel*>(grid->itemAtPosition(2, 0)->widget());
    addField(frame, FooterField::NetApresRG, "Net après R.G. :", amount, 3, 0, true)->setReadOnly(true);
    addField(frame, FooterField::ModReg, "Mode de règlement :", QStringLiteral("A4 Car=M RCH Sel=-1"), 4, 0, false);
    // addField() aligns everything right for figures; a code and a date read from the left.
    field(FooterField::ModReg)->setAlignment(Qt::AlignLeft);
    field(FooterField::DateRG)->setAlignment(Qt::AlignLeft);
    NomModReg = new QLabel(frame);
    NomModReg->setObjectName(QStringLiteral("NomModReg"));
    // Spans the caption, field and currency columns, so that a long name has the full width of the
    // block.
    grid->addWidget(NomModReg, 5, 0, 1, 3);
    buildSchedule(frame);
    return frame;
}

// Creates the buttons and returns their layout without a parent; the caller has to add it to the
// window's layout, which then owns it. The position of a caption in the array is the number
// Bouton_Click() receives, so reordering captions changes what the buttons do. The order on screen
// is set apart, by the `left` and `right` lists.
QLayout* frmDFPied::buildButtons()
{
    const char* const captions[] = {"&Quitter;Esc", "&Imprimer;F2", "&Aff. Euro;F5", "&Retour au corps;PgUp",
                                    "&Lettre;F6", "&Supplément;F3", "&Complément;F7", "Insérer;F9", "Supprimer;F10",
                                    "S&older"};
    for (int i = 0; i < kButtons; ++i) {
        Bouton[size_t(i)] = ctl::boutonIndexe(QString::fromUtf8(captions[i]), i, this, [this](int n) { Bouton_Click(n); });
        // Click focus keeps the buttons out of the Tab chain, which then runs through the fields.
        Bouton[size_t(i)]->setFocusPolicy(Qt::ClickFocus);
    }
    const char* const analyses[] = {"&Postes compl.;Alt+P", "Détail &T.V.A.;Alt+T"};
    for (int i = 0; i < 2; ++i) {
        BtnAna[size_t(i)] = new ctl::StdBout(QString::fromUtf8(analyses[i]), this);
        BtnAna[size_t(i)]->setObjectName(QStringLiteral("BtnAna%1").arg(i));
        BtnAna[size_t(i)]->setFocusPolicy(Qt::ClickFocus);
        connect(BtnAna[size_t(i)], &QPushButton::clicked, this, [this, i] { BtnAna_Click(i); });
    }
    Note = new ctl::StdBout(QStringLiteral("Note;F12"), this);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setFocusPolicy(Qt::ClickFocus);
    // The note shares the buttons' handler under -1, which is no valid index into Bouton.
    connect(Note, &QPushButton::clicked, this, [this] { Bouton_Click(-1); });
    // The bar is wide: no caption is squeezed to make it fit.
    for (ctl::StdBout* b : findChildren<ctl::StdBout*>())
        if (b != Note) // its picture comes later and widens it
            b->setMinimumWidth(b->sizeHint().width());
    Bouton[9]->hide();

    const QList<QWidget*> left{Bouton[3], Bouton[4], Bouton[5], Bouton[2], BtnAna[0], BtnAna[1], Note};
    const QList<QWidget*> right{Bouton[6], Bouton[7], Bouton[8], Bouton[9], Bouton[1], Bouton[0]};
    auto* first = new QHBoxLayout;
    // `second` starts as the same layout as `first`, so the filling code below serves both
    // arrangements; comparing the two pointers tells which one was chosen.
    QHBoxLayout* second = first;
    // One row where the screen has room for it (large fonts make it wider
    // than a screen): else the right-hand group goes under the left one.
    if (buttonRowWidth(left + right) > screenRoom())
        second = new QHBoxLayout;
    for (QWidget* w : left)
        first->addWidget(w);
    first->addStretch();
    // On its own row, the right-hand group still needs a stretch before it to stay at the right
    // edge.
    if (second != first)
        second->addStretch();
    for (QWidget* w : right)
        second->addWidget(w);
    if (second == first)
        return first;
    auto* rows = new QVBoxLayout;
    rows->addLayout(first);
    rows->addLayout(second);
    return rows;
}

// Estimates the width of the buttons on a single row from their size hints. With margins of 9 and
// a spacing of 6, two buttons of 100 that are not hidden give 24 + 18 + 106 + 106 = 254.
int frmDFPied::buttonRowWidth(const QList<QWidget*>& buttons) const
{
    // The note's picture, the spacing and the window's margins come on top.
    constexpr int kPicture = 24;
    const int spacing = style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    int width = kPicture + 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    // A style may answer -1 for the spacing when it has no uniform value, hence the floor of 6
    // pixels per button.
    for (QWidget* w : buttons)
        if (!w->isHidden())
            width += w->sizeHint().width() + std::max(spacing, 6);
    return width;
}

// Width the window's content can take on the primary screen, taskbars excluded. With no screen the
// result is the largest int, so the buttons stay on one row.
int frmDFPied::screenRoom() const
{
    // The window manager's border comes on top of the window.
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry().width() - expectedFrame(this).width() : std::numeric_limits<int>::max();
}

// Assembles the window: analysis and side boxes on top, totals and settlement below, then the
// button bar. Qt's default Tab order is the order of creation, so moving these calls also changes
// how the user tabs through the fields.
void frmDFPied::build()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Analyse = buildAnalysis();
    top->addWidget(Analyse);
    auto* side = new QVBoxLayout;
    Temps = buildTime();
    Avancement = buildProgress();
    Vide = new QGroupBox(this);
    Vide->setObjectName(QStringLiteral("Vide"));
    side->addWidget(Temps);
    side->addWidget(Avancement);
    side->addWidget(Vide);
    top->addLayout(side);
    outer->addLayout(top);
    Totaux = buildTotals();
    Reglement = buildSettlement();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Totaux);
    bottom->addWidget(Reglement);
    outer->addLayout(bottom);

    // A one-pixel widget that can still take the focus, so the focus can rest in the window
    // outside any field.
    hidden_ = new QWidget(this);
    hidden_->setObjectName(QStringLiteral("Hidden"));
    hidden_->setFixedSize(1, 1);
    hidden_->setFocusPolicy(Qt::StrongFocus);
    outer->addWidget(hidden_);
    outer->addLayout(buildButtons());
    // The time box and the progress box share the side column; the window starts with progress
    // hidden.
    Avancement->hide();
}

// Runs a handler's body through handleErrors(), with the window title plus `tag` as the error's
// caption, and closes the header when that reports failure. Without a header, nothing is closed.
void frmDFPied::guard(const char* tag, const std::function<void()>& body)
{
    // Taken before the body runs, so the error carries the title the window had when the handler
    // started, even if the body changes it.
    const QString caption = windowTitle();
    if (!handleErrors([caption, tag] { return caption + QLatin1String(tag); }, body) && header_)
        header_->close();
}
