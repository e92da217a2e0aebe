/*
 * Shows a list of captions in a dialog and returns the rows the user picked. ChoisitChamps fills
 * the list, opens the form and waits; validating or closing just sets the tag and hides the
 * window, which ends the wait. The form is therefore still alive when its tag and selection are
 * read.
 */
#include "grid/view/FrmListeChampsScroll.h"

#include "core/forms/FormOpening.h"
#include "grid/view/ButtonKeys.h"
#include "platform/ctl/StdBout.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace grid {

FrmListeChampsScroll::FrmListeChampsScroll(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("FrmListeChampsScroll"));
    setWindowTitle(QStringLiteral("Liste des champs"));
    lstChamps = new QListWidget(this);
    lstChamps->setObjectName(QStringLiteral("lstChamps"));
    lstChamps->setSelectionMode(QAbstractItemView::MultiSelection);
    // The filter sees Return before the list does, so it validates from there as well.
    lstChamps->installEventFilter(this);
    connect(lstChamps, &QListWidget::itemDoubleClicked, this, [this] { valide(); });
    Bouton = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 0, this, [this](int) { valide(); });
    Bouton->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstChamps);
    layout->addWidget(Bouton, 0, Qt::AlignRight);
    resize(240, 280);
}

FrmListeChampsScroll::~FrmListeChampsScroll()
{
    // An exception leaving a destructor would end the program.
    try {
        if (EstFeuilleInscrite(this))
            LibereFeuille(this);
    } catch (...) {
        // Unloading goes on whatever the form table says.
    }
}

QList<int> FrmListeChampsScroll::choisis() const
{
    QList<int> rows;
    for (int i = 0; i < lstChamps->count(); ++i)
        if (lstChamps->item(i)->isSelected())
            rows << i;
    return rows;
}

void FrmListeChampsScroll::valide()
{
    // The tag is set before hiding, because the waiting caller reads it as soon as the form is
    // hidden.
    tag_ = QStringLiteral("-1");
    hide();
}

bool FrmListeChampsScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstChamps && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            valide();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmListeChampsScroll::keyPressEvent(QKeyEvent* e)
{
    // No button here takes Esc.
    if (!keyThroughButtons(this, e))
        QWidget::keyPressEvent(e);
}

void FrmListeChampsScroll::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps Qt from closing the window; the "0" tag makes the caller discard
    // any selected rows.
    e->ignore();
    tag_ = QStringLiteral("0");
    hide();
}

QList<int> ChoisitChamps(QWidget* parent, const QStringList& captions)
{
    FrmListeChampsScroll chooser;
    chooser.lstChamps->addItems(captions);
    if (!OuvreFeuille(parent, &chooser))
        return {};
    AttendFermetureFeuille(&chooser);
    // The form may still be registered after the wait, so it is released before the local object
    // goes.
    if (EstFeuilleInscrite(&chooser))
        LibereFeuille(&chooser);
    return chooser.Tag() == QStringLiteral("-1") ? chooser.choisis() : QList<int>();
}

} // namespace grid
