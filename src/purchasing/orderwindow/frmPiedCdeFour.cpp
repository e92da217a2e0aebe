/*
 * Shows an order's totals in an application-modal window, where the user can print the order,
 * enter it into stock or leave. AffichPied fills the fields and waits in a local event loop; the
 * buttons, the keys and the close box reach termine, which records the answer and stops that loop.
 * Printing alone does not end the wait. The amounts are read-only and take no focus, so entry
 * stays on the stock question.
 */
#include "purchasing/orderwindow/frmPiedCdeFour.h"

#include "company/settings/DecimalSettings.h"
#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdLabel.h"
#include "platform/ctl/StdSais.h"
#include "platform/ctl/VirtualKeys.h"
#include "purchasing/orderwindow/frmCdeFour.h"
#include "taxes/labels/AfficheMonnaie.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString kErreur = QStringLiteral("Pied commande fournisseur");
}

frmPiedCdeFour::frmPiedCdeFour(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmPiedCdeFour"));
    setWindowTitle(QStringLiteral("Pied de la commande "));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // Same order as kHT, kTVA, kTTC and kStock: one index serves the caption, the grid row and
    // Saisie.
    const char* const libelles[] = {"Montant H.T.:", "Montant T.V.A:", "Montant T.T.C:", "Mise à jour du stock:"};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(libelles[i]), this), i, 0);
        Saisie[size_t(i)] = new ctl::StdSais(this);
        Saisie[size_t(i)]->setObjectName(QStringLiteral("Saisie"));
        Saisie[size_t(i)]->setProperty("Index", i);
        Saisie[size_t(i)]->installEventFilter(this);
        g->addWidget(Saisie[size_t(i)], i, 1);
        // Only the three amounts are locked and followed by a currency label; the fourth row is
        // the stock answer.
        if (i < 3) {
            Saisie[size_t(i)]->setReadOnly(true);
            Saisie[size_t(i)]->setFocusPolicy(Qt::NoFocus);
            LblMonnaie[size_t(i)] = new ctl::StdLabel(this);
            // AffichPied hands this same name to AfficheMonnaie, so both must change together.
            LblMonnaie[size_t(i)]->setObjectName(QStringLiteral("LblMonnaie"));
            g->addWidget(LblMonnaie[size_t(i)], i, 2);
        }
    }
    Saisie[kStock]->setEntryFormat(QStringLiteral("M \"&Oui;&Non;\" Rch=F"));
    // Set once here; doing it in AffichPied would wipe the last answer at each opening.
    Saisie[kStock]->SetText(QStringLiteral("O"));
    layout->addLayout(g);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    const char* const captions[] = {"&Imprimer;F3", "&Valider;F2", "&Quitter;Ech"};
    for (int i : {kImprimer, kValider, kQuitter}) {
        // Captions follow the order on screen, not the enum, hence the mapping: kImprimer is 2 but
        // its caption is entry 0.
        Bouton[i] = ctl::boutonIndexe(QString::fromUtf8(captions[i == kImprimer ? 0 : i == kValider ? 1 : 2]), i,
                                      this, [this](int n) { Bouton_Click(n); });
        Bouton[i]->setFocusPolicy(Qt::NoFocus);
        boutons->addWidget(Bouton[i]);
    }
    layout->addLayout(boutons);
    hide();
}

bool frmPiedCdeFour::AffichPied(frmCdeFour* FCde)
{
    commande_ = FCde;
    resultat_ = false;
    const purchasing::TotauxCommande& t = FCde->commande().totaux;
    const int decimales = NombreDecimales("T");
    // With two decimals for totals this gives "N11.2 AFF=0: Plg=0->". It is rebuilt at each
    // opening, so it follows the current setting.
    const QString format = QStringLiteral("N11.%1 AFF=0: Plg=0->").arg(decimales);
    const double montants[] = {t.totalHT, t.totalTVA, t.totalTTC};
    for (int i = 0; i < 3; ++i) {
        Saisie[size_t(i)]->setEntryFormat(format);
        Saisie[size_t(i)]->setValeur(montants[i]);
    }
    taxes::AfficheMonnaie(this, QStringLiteral("LblMonnaie"), t.euro);
    CentreFeuille(this);
    show();
    activateWindow();
    Saisie[kStock]->setFocus();
    QEventLoop attente;
    // Points to a loop on this stack frame, valid only while exec runs. It is cleared right
    // afterwards so that termine cannot reach a dead loop.
    attente_ = &attente;
    attente.exec();
    attente_ = nullptr;
    hide();
    return resultat_;
}

void frmPiedCdeFour::termine(bool resultat)
{
    resultat_ = resultat;
    // While AffichPied waits, stopping its loop is enough, as it hides the window itself. With no
    // loop running, the window is hidden here.
    if (attente_)
        attente_->quit();
    else
        hide();
}

void frmPiedCdeFour::Bouton_Click(int Index)
{
    handleErrors([] { return kErreur + QStringLiteral(" (BC)"); }, [&] {
        switch (Index) {
        case kQuitter:
            termine(false);
            break;
        case kValider:
            // F2 and Enter arrive with the field still being edited, so the entry is settled
            // before its text is read.
            Saisie[kStock]->validateEntry();
            if (commande_ && Saisie[kStock]->Text() == QLatin1String("O"))
                commande_->MajStock();
            termine(true);
            break;
        // No call to termine: the window stays open, and the stock question can still be answered
        // after printing.
        case kImprimer:
            if (commande_)
                commande_->ImpressionCdeFour();
            break;
        default:
            break;
        }
    });
}

// Enter in the last field acts as F2.
bool frmPiedCdeFour::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Saisie[kStock] && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Bouton_Click(kValider);
            // Stops the key here, so the field does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmPiedCdeFour::keyPressEvent(QKeyEvent* e)
{
    int vk = ctl::virtualKey(e);
    GereToucheFeuille(this, vk, 0);
    if (vk != 0)
        QWidget::keyPressEvent(e);
}

void frmPiedCdeFour::closeEvent(QCloseEvent* e)
{
    e->ignore();
    // Same answer as kQuitter. Without it the close would be ignored and AffichPied would go on
    // waiting.
    termine(false);
}
