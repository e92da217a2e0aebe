#pragma once

#include <QString>

#include <functional>

// The fax modem's send control, as the fax toolkit offers it: properties set
// before an action, the action started by setting `Action`, and `Action`
// reading 0 once it is done. This stand-in runs each action at once: the
// dial (action 3) answers what the test or the machine's answer file sets and
// copies the sent picture into an outbox folder.
namespace platformfax {

// Actions of the send control.
enum ModemAction { kOpenModem = 1, kSend = 3, kCloseModem = 4, kPrepareFile = 6, kPrepareHeader = 8 };

class FaxModem {
public:
    // `outbox`: the folder that receives every fax sent (created when
    // missing). The answer of the line is read at each dial from the file
    // "REPONSE.TXT" of the outbox (an error code, 0 for success), else from
    // `setLineAnswer`.
    explicit FaxModem(const QString& outbox = QString());

    bool PortOpen() const { return portOpen_; }
    void SetPortOpen(bool open);
    int CommPort = 0;
    int Action() const { return 0; }
    void SetAction(int action);
    int FaxError = 0;
    int FaxSpeed = 0;
    bool ToneDial = true;
    QString PhoneNumber;
    bool PageHeaders = false;
    QString PicFileName;
    QString FaxFileName;
    // Line speed index of the last sending (0 2400 ... 5 14400) and its pages.
    int SpeedIndex = 0;
    int PagesSent = 0;

    QString outbox() const { return outbox_; }
    // Called after every action: tests cancel a sending from there.
    std::function<void(int action)> afterAction;

    // The answer of the line for every modem of this process without an
    // answer file (0 success, 32009 busy, 32001 no answer...).
    static void setLineAnswer(int code);
    static int lineAnswer();

private:
    void dial();

    QString outbox_;
    bool portOpen_ = false;
    bool modemReady_ = false;
};

} // namespace platformfax
