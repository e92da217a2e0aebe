#pragma once

#include <QByteArray>
#include <QString>

// A raw job on a CUPS queue: the bytes go to the printer as they are.
namespace platformprint {

class RawPrintJob {
public:
    ~RawPrintJob();
    bool open(const QString& printer, const QString& title);
    bool write(const QByteArray& bytes);
    // Sends the job.
    bool close();
    // Drops the job sent so far.
    void cancel();
    bool isOpen() const { return job_ > 0; }
    // Why cups could not be loaded, in French; empty when it was.
    static QString error();

private:
    QByteArray printer_;
    int job_ = 0;
};

} // namespace platformprint
