// The count of the list's records, run in steps in the background, and the
// watch on its base table.
#include "lists/engine/ListEngine.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QElapsedTimer>

namespace lists {

long long ListEngine::recordCount()
{
    if (!rs_)
        return 0;
    count_ = rs_->RecordCount();
    countFinished_ = true;
    return count_;
}

bool ListEngine::countStep()
{
    if (!rs_ || countFinished_)
        return true;
    QElapsedTimer step;
    step.start();
    const long long target = qMax(countedTo_, absolutePosition()) + countStep_;
    try {
        rs_->SetAbsolutePosition(target);
        countedTo_ = target;
    } catch (const runtime::RuntimeError&) {
        // Past the end: every record has been reached.
        recordCount();
    }
    if (step.elapsed() < 60)
        countStep_ += countStep_ / 2;
    goToLine(currentLine_);
    return countFinished_;
}

long long ListEngine::baseTableCount() const
{
    try {
        auto rs = db_->OpenRecordset(QStringLiteral("SELECT Count(*) FROM [") + table_ + QLatin1Char(']'),
                                     dao::dbOpenSnapshot);
        return rs->Fields(0).Value().toLongLong();
    } catch (const runtime::RuntimeError&) {
        // Only a hint that the list may be out of date: -1 says none.
        return -1;
    }
}

} // namespace lists
