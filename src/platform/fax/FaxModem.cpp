/*
 * Simulates a fax modem that finishes each action before SetAction returns. A sending opens the
 * port, then runs kOpenModem, kPrepareFile, kPrepareHeader and kSend; the last one dials and drops
 * a copy of the picture in the outbox. A failing step leaves its code in FaxError, which no step
 * clears, so the caller sets it to 0 before each attempt.
 */
#include "platform/fax/FaxModem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platformfax {

namespace {

int& processAnswer()
{
    // One value for the whole process, so setLineAnswer also reaches modems created earlier.
    static int code = 0;
    return code;
}

// Error codes of the send control.
constexpr int kNoAnswer = 32001;
constexpr int kMissingNumber = 32002;
constexpr int kInvalidFile = 32003;
constexpr int kInvalidPort = 32021;
constexpr int kPortUnavailable = 32025;

} // namespace

FaxModem::FaxModem(const QString& outbox) : outbox_(outbox) {}

void FaxModem::setLineAnswer(int code) { processAnswer() = code; }
int FaxModem::lineAnswer() { return processAnswer(); }

void FaxModem::SetPortOpen(bool open)
{
    if (open && (CommPort < 1 || CommPort > 9)) {
        FaxError = kInvalidPort;
        portOpen_ = false;
        return;
    }
    portOpen_ = open;
    if (!open)
        modemReady_ = false;
}

void FaxModem::SetAction(int action)
{
    switch (action) {
    case kOpenModem:
        if (!portOpen_)
            FaxError = kPortUnavailable;
        // With the port shut this stays false, and a later kSend ends in kNoAnswer.
        modemReady_ = portOpen_;
        break;
    case kPrepareFile:
        if (!QFileInfo::exists(PicFileName))
            FaxError = kInvalidFile;
        break;
    case kPrepareHeader:
        break;
    case kSend:
        dial();
        break;
    case kCloseModem:
        modemReady_ = false;
        break;
    default:
        break;
    }
    if (afterAction)
        afterAction(action);
}

void FaxModem::dial()
{
    PagesSent = 0;
    if (!modemReady_) {
        FaxError = kNoAnswer;
        return;
    }
    if (PhoneNumber.trimmed().isEmpty()) {
        FaxError = kMissingNumber;
        return;
    }
    int answer = processAnswer();
    QFile answerFile(QDir(outbox_).filePath(QStringLiteral("REPONSE.TXT")));
    // The file wins over setLineAnswer; toInt turns an empty or non-numeric text into 0, which
    // counts as success.
    if (!outbox_.isEmpty() && answerFile.open(QIODevice::ReadOnly))
        answer = answerFile.readAll().trimmed().toInt();
    if (answer != 0) {
        FaxError = answer;
        return;
    }
    if (!outbox_.isEmpty() && QDir().mkpath(outbox_)) {
        // Milliseconds in the name keep quick sendings to one number apart, as QFile::copy does
        // not overwrite.
        const QString name = PhoneNumber + QLatin1Char('-')
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QStringLiteral(".PCX");
        QFile::copy(PicFileName, QDir(outbox_).filePath(name));
    }
    SpeedIndex = FaxSpeed;
    PagesSent = 1;
}

} // namespace platformfax
