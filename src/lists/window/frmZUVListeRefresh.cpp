// The list window kept current: its counters, scroll bars and totals after
// each move, the background count, and the rebuild for rows written by
// other workstations; the owner told of each move but those rebuilds.
#include "lists/window/frmZUVListe.h"

#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "lists/window/ListOwner.h"
#include "lists/window/ListPage.h"
#include "platform/dao/Database.h"

#include <QEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace lists {

namespace {

// Set while a list rebuilds itself for rows another workstation wrote: the
// form that follows the list keeps what its user is typing.
bool rebuildingForOthers = false;

} // namespace

void frmZUVListe::notifyOwner(int code)
{
    if (!owner_ || (code == -1 && (suspended_ || rebuildingForOthers)))
        return;
    if (code == -1) {
        QWidget* form = owner_->ownerForm();
        if (form && !form->isVisible() && !forceCodeFormLiee_)
            return;
    }
    owner_->FromZUVListe(this, typeVue_, code);
}

void frmZUVListe::afterMove()
{
    if (!engine_ || suspended_)
        return;
    if (engine_->generation() != countedGeneration_)
        restartCount();
    const long long count = engine_->countFinished() ? engine_->recordCount() : 0;
    scroll_->setMaximum(int(qMin<long long>(qMax<long long>(count - 1, 0), 32767)));
    const long long pos = engine_->absolutePosition();
    if (pos >= 0 && pos <= 32767)
        scroll_->setValue(int(pos));
    AfficheHScroll();
    updateCounters();
}

void frmZUVListe::AfficheHScroll()
{
    const int beyond = page_->contentWidth() - page_->width();
    hscroll_->setRange(0, qMax(0, beyond));
    hscroll_->setPageStep(qMax(1, page_->width() - page_->fixedRight()));
    hscroll_->setSingleStep(qMax(1, page_->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 4));
    hscroll_->setVisible(beyond > 0);
    page_->scrollX = hscroll_->value();
    page_->update();
}

// A new recordset: its count starts again, grey until it is complete.
void frmZUVListe::restartCount()
{
    countedGeneration_ = engine_->generation();
    flagModif_ = false;
    if (page_->showTotals && !engine_->computeTotals())
        showTotals(false);
    btnRefresh_->hide();
    lblAffTotal_->clear();
    lblAffTotal_->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128)"));
    tim_->start(100);
}

void frmZUVListe::showTotals(bool on)
{
    if (on && !engine_->computeTotals()) {
        on = false;
        AfficheMessage(QStringLiteral("i#Aucune colonne n'est marquée à totaliser."), QStringLiteral("Calcul des totaux"));
    }
    btnStat_->setChecked(on);
    if (page_->showTotals == on)
        return;
    page_->showTotals = on;
    engine_->setPageLines(page_->linesFitting());
    page_->update();
}

void frmZUVListe::TimerTick()
{
    if (!engine_ || suspended_)
        return;
    // Its database closed under it (the company changed): the list stops
    // reading, or each tick would report the closed file again.
    if (!db_ || !db_->IsOpen()) {
        tim_->stop();
        return;
    }
    if (db_)
        db_->Idle();
    if (!engine_->countFinished()) {
        const bool done = engine_->countStep();
        lblAffTotal_->setText(QString::number(engine_->countedSoFar()));
        if (done)
            LectureTerminee();
        return;
    }
    if (btnRefresh_->isVisible()) {
        refreshBlink_ = !refreshBlink_;
        btnRefresh_->setDown(refreshBlink_);
        return;
    }
    TestRecordCount();
}

void frmZUVListe::LectureTerminee()
{
    tim_->setInterval(500);
    lblAffTotal_->setStyleSheet(QString());
    lblAffTotal_->setText(QString::number(engine_->recordCount()));
    baseCount_ = engine_->baseTableCount();
    afterMove();
}

bool frmZUVListe::TestRecordCount()
{
    if (!engine_ || !engine_->countFinished() || !db_ || !db_->IsOpen())
        return false;
    const long long count = engine_->baseTableCount();
    if (count == baseCount_ || count < 0)
        return false;
    if (engine_->marksCount() == 0 && !engine_->selectAll() && engine_->lastOpenSeconds() < 0.5 && !editionEnCours_) {
        const QScopedValueRollback<bool> quiet(rebuildingForOthers, true);
        RegénèreRcs();
        return true;
    }
    btnRefresh_->show();
    return false;
}

void frmZUVListe::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && multiSelect_)
        AfficheEtat(QStringLiteral("Espace : marquer une ligne"));
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && activated_ && !btnRefresh_->isVisible())
        guard("activation", [this] { TestRecordCount(); });
}

void frmZUVListe::updateCounters()
{
    const int marks = engine_->marksCount();
    if (engine_->selectAll())
        lblMarques_->setText(engine_->countFinished() ? QString::number(engine_->markedCount()) : QStringLiteral("???"));
    else
        lblMarques_->setText(marks > 0 ? QString::number(marks) : QString());
    if (engine_->countFinished()) {
        lblAffTotal_->setStyleSheet(QString());
        lblAffTotal_->setText(QString::number(engine_->recordCount()));
    }
}

void frmZUVListe::MajListe()
{
    page_->update();
}

} // namespace lists
