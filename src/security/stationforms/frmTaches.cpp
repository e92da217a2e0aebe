/*
 * Shows the task file's slots in a list that is read again every two seconds, and lets the user
 * blank the selected one. The row number doubles as the slot number, so rows are updated in place
 * and must not be sorted or filtered.
 */
#include "security/stationforms/frmTaches.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/FormKeys.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/win/Twips.h"
#include "security/stations/TaskSlots.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The position is the index Bouton_Click switches on; the constructor shows them in the order 1,
// 2, 0 without changing it.
const char* const kTaskButtonCaptions[] = {"&Quitter;Echap", "&Valider;Entrée", "&Supprimer le dossier;F10"};
constexpr int kRefreshMs = 2000;

} // namespace

frmTaches::frmTaches(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTaches"));
    setWindowTitle(QStringLiteral("TacheRes.Dat"));
    LstTaches = new QListWidget(this);
    LstTaches->setObjectName(QStringLiteral("LstTaches"));
    // Slots are fixed-width records: a fixed font keeps their columns.
    LstTaches->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* buttons = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Bouton << ctl::boutonIndexe(QString::fromUtf8(kTaskButtonCaptions[i]), i, this, [this](int n) { Bouton_Click(n); });
        // Push buttons in a QDialog are auto-default, which would let Enter press one by itself;
        // keys are handled in keyPressEvent instead.
        Bouton.back()->setAutoDefault(false);
    }
    for (int i : {1, 2, 0})
        buttons->addWidget(Bouton[i]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LstTaches, 1);
    layout->addLayout(buttons);

    Timer = new QTimer(this);
    Timer->setInterval(kRefreshMs);
    connect(Timer, &QTimer::timeout, this, [this] { Timer_Timer(); });

    // Where the window always opened; layouts may make it larger.
    move(win::twipsToPixels(9255), win::twipsToPixels(15));
    resize(sizeHint().expandedTo(QSize(win::twipsToPixels(2715), win::twipsToPixels(3420))));
    // Fills the list at once; the timer's first tick comes only after a full interval.
    Timer_Timer();
    Timer->start();
}

void frmTaches::Timer_Timer()
{
    handleErrors(objectName() + QStringLiteral(" (TT)"), [this] {
        const QStringList found = security::readTaskSlots();
        // Only rows whose text differs are written, so a refresh leaves the user's selection where
        // it was.
        for (int i = 0; i < found.size(); ++i) {
            if (i >= LstTaches->count())
                LstTaches->addItem(found[i]);
            else if (LstTaches->item(i)->text() != found[i])
                LstTaches->item(i)->setText(found[i]);
        }
    });
}

void frmTaches::Bouton_Click(int index)
{
    handleErrors(objectName() + QStringLiteral(" (BC)"), [&] {
        switch (index) {
        case 0: close(); break;
        case 1: Timer_Timer(); break;
        case 2: blankSelected(); break;
        default: break;
        }
    });
}

void frmTaches::blankSelected()
{
    const int row = LstTaches->currentRow();
    // currentRow is -1 when nothing is selected. The row changes only if blanking the slot
    // succeeded.
    if (row < 0 || !security::blankTaskSlot(row))
        return;
    // Shows the blank without waiting for the next tick; removing the row instead would shift the
    // slot numbers below it.
    LstTaches->item(row)->setText(QString(30, QLatin1Char(' ')));
}

void frmTaches::keyPressEvent(QKeyEvent* e)
{
    // QDialog's own handler is not called, so its built-in closing on Escape does not apply; the
    // form key routine gets every key that arrives here.
    int key = ctl::virtualKey(e);
    GereToucheFeuille(this, key, 0);
    e->accept();
}
