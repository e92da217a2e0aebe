/*
 * Shows the cost, price and time breakdown of a body line, per unit or in total, and lets its
 * times be edited. ActiveForm reads source_ from the document, and fill turns it into figures_ for
 * the view chosen by total_. A changed time goes from timeLeft through scaleBlockTimes into the
 * document, after which source_ and figures_ are rebuilt. InitForm must come first, as it supplies
 * the body, the opener and the saved place. Validating or closing only hides the window.
 */
#include "documents/detailwindow/frmDFDetail.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/AfficheErreurSaisie.h"
#include "core/forms/EscValidates.h"
#include "core/forms/FormOpening.h"
#include "core/settings/DocumentSettings.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/editor/BodySettings.h"
#include "platform/ctl/LibraryState.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace body;

namespace {

// Two decimals, for instance, give N10.2 AFF=0: as the format.
QString amountFormat(int dec) { return QStringLiteral("N10.%1 AFF=0:").arg(dec); }

QString errorTag(const char* tag) { return QStringLiteral("Détail") + QLatin1String(tag); }

// These are the only fields the user can edit; the others show results.
bool isTime(int index)
{
    return index == frmDFDetail::kLabourTime || index == frmDFDetail::kEquipmentTime
        || index == frmDFDetail::kTotalTime;
}

} // namespace

frmDFDetail::frmDFDetail(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDFDetail"));
    setWindowTitle(QStringLiteral("Détail"));
    build();
}

frmDFDetail::~frmDFDetail()
{
    // A window never opened has no place worth keeping and must not overwrite the stored one.
    if (placed_)
        place_.save(this);
}

void frmDFDetail::build()
{
    auto* grid = new QGridLayout;
    const QStringList heads{QStringLiteral("Déboursé"), QStringLiteral("Prix de revient"),
                            QStringLiteral("Prix de vente"), QStringLiteral("Répart."), QStringLiteral("Temps")};
    for (int c = 0; c < heads.size(); ++c)
        grid->addWidget(new QLabel(heads[c], this), 0, c + 1, Qt::AlignCenter);
    const QStringList rows{QStringLiteral("Fourniture:"), QStringLiteral("M.O.:"), QStringLiteral("Matériel:"),
                           QStringLiteral("Total:")};
    for (int r = 0; r < rows.size(); ++r)
        grid->addWidget(new QLabel(rows[r], this), r + 1, 0);
    for (int i = 0; i < kFields; ++i) {
        auto* s = new ctl::StdSais(this);
        s->setObjectName(QStringLiteral("Saisie%1").arg(i));
        s->setAlignment(Qt::AlignRight);
        s->setReadOnly(!isTime(i));
        if (!isTime(i))
            s->setFocusPolicy(Qt::NoFocus);
        // The filter lets the window's keys work while a field has the focus.
        s->installEventFilter(this);
        connect(s, &ctl::StdSais::lostFocus, this, [this, i] { timeLeft(i); });
        // Remembered so that Bouton_Click can return to the field after switching views.
        connect(s, &ctl::StdSais::gotFocus, this, [this, i] { lastField_ = i; });
        Saisie[size_t(i)] = s;
    }
    // Rows: supplies, labour, equipment, then the totals.
    for (int k = 0; k < 3; ++k) {
        // Each block of three indexes fills one column: k = 1 puts fields 1, 4, 7 and 12 side by
        // side on the labour row. fill uses the same offsets, so the two must change together.
        grid->addWidget(Saisie[size_t(k)], k + 1, 1);
        grid->addWidget(Saisie[size_t(3 + k)], k + 1, 2);
        grid->addWidget(Saisie[size_t(6 + k)], k + 1, 3);
        grid->addWidget(Saisie[size_t(11 + k)], k + 1, 4);
    }
    grid->addWidget(Saisie[kLabourTime], 2, 5);
    grid->addWidget(Saisie[kEquipmentTime], 3, 5);
    // Fields 14 to 16 are the totals of the first three columns; the share column has none.
    for (int k = 0; k < 3; ++k)
        grid->addWidget(Saisie[size_t(14 + k)], 4, k + 1);
    grid->addWidget(Saisie[kTotalTime], 4, 5);
    QuantiteLabel = new QLabel(QStringLiteral("Quantité:"), this);
    grid->addWidget(QuantiteLabel, 5, 0);
    grid->addWidget(Saisie[18], 5, 1);

    Bouton[0] = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 0, this, [this](int i) { Bouton_Click(i); });
    Bouton[1] = ctl::boutonIndexe(QStringLiteral("Valeurs totales;F5"), 1, this, [this](int i) { Bouton_Click(i); });
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(Bouton[1]);
    bar->addWidget(Bouton[0]);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(bar);
}

void frmDFDetail::InitForm(frmDFCorps* corps, QWidget* opener, std::function<void(int)> changed)
{
    corps_ = corps;
    // Without an opener of its own, the window opens over the body.
    opener_ = opener ? opener : corps;
    // A window that already has a parent is not tied again.
    if (!parent())
        tieToBody(this, corps);
    changed_ = std::move(changed);
    place_ = WindowPlace{stationSection(), settingsPrefix(corps->document().devis()) + QStringLiteral("PositionDetail")};
}

// Each opening starts on unit values with no field remembered, whatever view was last used.
void frmDFDetail::ActiveForm(int NumLig, bool Locked, const QString& Titre)
{
    handleErrors(errorTag(" (AF)"), [&] {
        numLig_ = NumLig;
        locked_ = Locked;
        titre_ = Titre;
        total_ = false;
        lastField_ = -1;
        const DocumentSettings& d = documentSettings();
        for (int i = 0; i < kFields; ++i) {
            const bool time = isTime(i);
            const bool share = i >= 11 && i <= 13;
            // The shares, 11 to 13, get their format only here; fill leaves it alone because it
            // does not depend on the view.
            Saisie[size_t(i)]->setEntryFormat(time ? QStringLiteral("N8.2 AFF=0: Plg=0->")
                                              : share ? QStringLiteral("N3.2 AFF=0:")
                                              : i == 18 ? QStringLiteral("N6.%1 AFF=0:").arg(d.DecQte)
                                                        : amountFormat(d.DecPU));
        }
        // In a locked line the times can be neither entered nor reached with the keyboard.
        for (int i : {kLabourTime, kEquipmentTime, kTotalTime}) {
            Saisie[size_t(i)]->setEnabled(!Locked);
            Saisie[size_t(i)]->setFocusPolicy(Locked ? Qt::NoFocus : Qt::StrongFocus);
        }
        source_ = detailSource(corps_->document(), numLig_);
        // With a quantity of 1 the unit is the whole line, so there is no other view to offer.
        Bouton[1]->setEnabled(source_.qte != 1);
        fill();
        showMode();
        // The stored place is applied at the first opening only; later ones find the window where
        // it was hidden.
        if (!placed_) {
            place_.restore(this);
            placed_ = true;
        }
        // The time fields are disabled when locked, so the focus goes to the validation button.
        OuvreFeuille(opener_, this, Locked ? static_cast<QWidget*>(Bouton[0]) : Saisie[kLabourTime]);
    });
}

// Recomputes figures_ from source_ without reading the document: whoever changes the document must
// reload source_ first.
void frmDFDetail::fill()
{
    const DocumentSettings& d = documentSettings();
    figures_ = detailFigures(source_, total_, {d.DecPU, d.DecQte, d.DecPTot});
    const int dec = total_ ? d.DecPTot : d.DecPU;
    // While this is set, timeLeft ignores the fields, so values written here are not taken for
    // entries.
    filling_ = true;
    const auto put = [&](int i, double v) {
        // Amounts change decimals with the view, DecPU per unit and DecPTot in total, so their
        // format is set again before each value.
        if (i < 11 || i > 13)
            Saisie[size_t(i)]->setEntryFormat(isTime(i) ? QStringLiteral("N8.2 AFF=0: Plg=0->")
                                              : i == 18 ? QStringLiteral("N6.%1 AFF=0:").arg(d.DecQte)
                                                        : amountFormat(dec));
        Saisie[size_t(i)]->setValeur(v);
    };
    for (int k = 0; k < 3; ++k) {
        put(k, figures_.deb[size_t(k)]);
        put(3 + k, figures_.pr[size_t(k)]);
        put(6 + k, figures_.pv[size_t(k)]);
        put(11 + k, figures_.part[size_t(k)]);
    }
    put(kLabourTime, figures_.tempsMO);
    put(kEquipmentTime, figures_.tempsMat);
    put(14, figures_.totalDeb);
    put(15, figures_.totalPr);
    put(16, figures_.totalPv);
    put(kTotalTime, figures_.totalTemps);
    put(18, figures_.qte);
    filling_ = false;
}

void frmDFDetail::showMode()
{
    const QString suffix = titre_.isEmpty() ? QString() : titre_ + QLatin1Char(' ');
    setWindowTitle(QStringLiteral("Détail ") + suffix
                   + (total_ ? QStringLiteral("(valeurs totales)") : QStringLiteral("(valeur unitaire)")));
    // The caption names the view the button leads to, not the one shown.
    Bouton[1]->setText(total_ ? QStringLiteral("Valeur unitaire;F5") : QStringLiteral("Valeurs totales;F5"));
    QuantiteLabel->setVisible(!total_);
    Saisie[18]->setVisible(!total_);
}

void frmDFDetail::Bouton_Click(int Index)
{
    handleErrors(errorTag(" (BtnC)"), [&] {
        if (Index == 0) {
            valider();
            return;
        }
        // The state is tested here too, so a disabled switch has no effect however the call
        // arrives.
        if (Index != 1 || !Bouton[1]->isEnabled())
            return;
        total_ = !total_;
        fill();
        showMode();
        // No time field may have been entered yet, in which case lastField_ is still -1 and the
        // focus is left alone.
        if (lastField_ >= 0 && Saisie[size_t(lastField_)]->isVisible() && Saisie[size_t(lastField_)]->isEnabled())
            Saisie[size_t(lastField_)]->setFocus(Qt::OtherFocusReason);
    });
}

// Applies a time when its field is left. Nothing happens while fill is writing, when the window is
// hidden or when the line is locked.
void frmDFDetail::timeLeft(int index)
{
    if (filling_ || !isTime(index) || !isVisible() || locked_)
        return;
    ctl::StdSais* s = Saisie[size_t(index)];
    handleErrors(errorTag(" (SLF)"), [&] {
        // A rejected entry gives way to the text the field had on entry before the error is shown.
        if (ErreurSaisie()) {
            s->SetText(s->ValeurGotFocus());
            AfficheErreurSaisie(s);
            return;
        }
        // Kept now because the refresh and the refill below come before its test.
        const int key = KeyLostFocus();
        // The old value comes from figures_, so it belongs to the same view, unit or total, as the
        // value just typed.
        const double ancien = index == kLabourTime       ? figures_.tempsMO
                            : index == kEquipmentTime ? figures_.tempsMat
                                                        : figures_.totalTemps;
        // Both tests are needed: 2.5 retyped with a trailing zero changes the text but not the
        // value, and must not rescale anything.
        if (s->Text() != s->ValeurGotFocus() && s->valeur() != ancien) {
            const TimeField champ = index == kLabourTime       ? TimeField::Labour
                                  : index == kEquipmentTime ? TimeField::Equipment
                                                              : TimeField::Total;
            const TimeScaling r = timeScaling(champ, ancien, s->valeur(), documentSettings().TempsMat);
            // With no scaling to apply, the old text returns and the window stays open, even after
            // Enter in the total.
            if (!r.any()) {
                s->SetText(s->ValeurGotFocus());
                return;
            }
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const bool done = scaleBlockTimes(corps_->document(), numLig_, r);
            QApplication::restoreOverrideCursor();
            if (done) {
                ScreenChange tout;
                tout.full = true;
                corps_->refresh(tout);
                corps_->showStatus();
                if (changed_)
                    changed_(numLig_);
            }
            // Reloaded even when the scaling was refused: the fields then show what the document
            // holds, and figures_ is right for the next comparison.
            source_ = detailSource(corps_->document(), numLig_);
            fill();
        }
        // Enter in the total time, the last field, also validates the window; leaving it another
        // way does not.
        if (index == kTotalTime && key == ctl::VkReturn)
            valider();
    });
}

void frmDFDetail::valider()
{
    if (placed_)
        place_.save(this);
    // A close can arrive when the window is no longer registered, so this is checked before
    // releasing it.
    if (EstFeuilleInscrite(this))
        LibereFeuille(this);
    hide();
}

bool frmDFDetail::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (forms::isWindowKey(k)) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmDFDetail::keyPressEvent(QKeyEvent* e)
{
    handleErrors(errorTag(" (FKD)"), [&] { forms::escValidatesKey(this, e, [this] { valider(); }); });
}

void frmDFDetail::closeEvent(QCloseEvent* e)
{
    // The close is refused and treated as a validation, which keeps the window for the next line.
    e->ignore();
    valider();
}
