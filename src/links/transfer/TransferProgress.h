#pragma once

#include <QElapsedTimer>
#include <QString>

namespace accountingtransfer {

// The status line of a run: the journal and the invoices done, given again
// a few times a second, the windows repainted each time. The input they
// receive meanwhile is dropped: no second run starts under this one.
class TransferProgress {
public:
    // A journal of `total` invoices begins.
    void start(const QString& title, qsizetype total);
    // `done` invoices of the journal are through.
    void step(qsizetype done);

    static constexpr qint64 kEveryMs = 250;

private:
    void show(qsizetype done);

    QElapsedTimer clock_;
    QString title_;
    qsizetype total_ = 0;
};

} // namespace accountingtransfer
