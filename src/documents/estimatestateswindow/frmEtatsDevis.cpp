/*
 * Window for editing the ten estimate state labels. Charge must be called after construction: it
 * checks access, loads the labels and shows the window, or closes it and returns false. Validation
 * packs the labels, writes them and reloads the company settings, and the window closes once the
 * write has succeeded. The loaded_ flag ties the access obtained in Charge to unload, which both
 * closeEvent and the destructor call.
 */
#include "documents/estimatestateswindow/frmEtatsDevis.h"

#include "company/services/CompanyServices.h"
#include "company/settings/ParametresSociete.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "documents/estimatestates/EstimateStates.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdSais.h"
#include "core/forms/TitleWidth.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kWork = 23;
const QString kTitle = QStringLiteral("Etats des devis");

} // namespace

frmEtatsDevis::frmEtatsDevis(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmEtatsDevis"));
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout;
    for (int n = 0; n < kStates; ++n) {
        auto* label = new QLabel(QStringLiteral("Etat %1:").arg(n), this);
        auto* f = new ctl::StdSais(this);
        f->setObjectName(QStringLiteral("Etat"));
        f->setProperty("Index", n);
        f->setEntryFormat(QStringLiteral("10;m"));
        f->setMinimumWidth(f->fontMetrics().averageCharWidth() * 14);
        label->setBuddy(f);
        grid->addWidget(label, n, 0);
        grid->addWidget(f, n, 1);
        // Lets eventFilter see the Enter key before the field does.
        f->installEventFilter(this);
        // Leaving a field keeps its label right-trimmed.
        connect(f, &ctl::StdSais::lostFocus, this, [f] {
            const QString kept = trimmedStateLabel(f->Text());
            // The text is set again only when trimming changed it.
            if (kept != f->Text())
                f->SetText(kept);
        });
        Etat[size_t(n)] = f;
    }
    const char* const captions[] = {"&Valider;F2", "&Quitter;Ech"};
    // The button's position is the index passed to Bouton_Click: 0 validates, 1 quits.
    auto* buttons = ctl::barreBoutons(Bouton, captions, {0, 1}, this, [this](int n) { Bouton_Click(n); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    forms::widenForTitle(this);
}

frmEtatsDevis::~frmEtatsDevis()
{
    // Covers a window destroyed without a close event, for instance along with its parent. After a
    // normal close loaded_ is already false and nothing happens twice.
    unload();
}

bool frmEtatsDevis::Charge(QWidget* caller)
{
    // "{": refused while the company is open elsewhere or any work or
    // document is in progress.
    if (!VerifieDroitAcces(kWork, QStringLiteral("{"))) {
        // The window deletes itself on close, so a caller that gets false must not use it again.
        close();
        return false;
    }
    // Set before the read, so that closing after a failed read still goes through the whole of
    // unload. When access is refused it stays false and unload does nothing.
    loaded_ = true;
    const bool read = handleErrors(kTitle + QStringLiteral(" (FL)"), [&] {
        const auto db = companyDatabase();
        const EstimateStateLabels labels = readEstimateStates(*db);
        for (int n = 0; n < kStates; ++n)
            Etat[size_t(n)]->SetText(labels[size_t(n)]);
    });
    if (!read) {
        close();
        return false;
    }
    CentreFeuille(this);
    OuvreFeuille(caller, this, Etat[0]);
    return true;
}

void frmEtatsDevis::Bouton_Click(int Index)
{
    if (Index == 0)
        valider();
    else
        close();
}

void frmEtatsDevis::valider()
{
    EstimateStateLabels labels;
    for (int n = 0; n < kStates; ++n)
        labels[size_t(n)] = Etat[size_t(n)]->Text();
    // Gaps are closed here, so a label typed after an empty field is stored under a lower number
    // than the one shown beside it.
    const std::optional<EstimateStateLabels> packed = packEstimateStates(labels);
    if (!packed) {
        AfficheMessage(QStringLiteral("!#Un état au moins doit être défini !"), windowTitle());
        Etat[0]->setFocus();
        return;
    }
    // Stays false when the write is refused or fails, and the window then remains open with the
    // entries. It is set before the settings are reloaded, so an error in the reload alone does
    // not keep the window open.
    bool written = false;
    handleErrors(kTitle + QStringLiteral(" (DZ)"), [&] {
        written = writeEstimateStates(*companyDatabase(), *packed);
        // The estimate forms take the new labels at once.
        ChargeParametresSociete();
    });
    if (written)
        close();
}

bool frmEtatsDevis::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            // Enter moves to the next field as Tab would; returning true stops the key from
            // reaching the field.
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmEtatsDevis::keyPressEvent(QKeyEvent* e)
{
    // The keys go through Bouton_Click so that they act exactly as the buttons do.
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F2) {
        Bouton_Click(0);
        return;
    }
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_Escape) {
        Bouton_Click(1);
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmEtatsDevis::closeEvent(QCloseEvent* e)
{
    unload();
    e->accept();
}

void frmEtatsDevis::unload()
{
    if (!loaded_)
        return;
    // Cleared before the calls below, so that a second call to unload returns at once.
    loaded_ = false;
    TravailExclusifEnCours(kWork);
    LibereFeuille(this);
}
