#pragma once

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <functional>

#include "core/messages/MessageRequest.h"
#include "dialogs/messages/KeysAfterAnswer.h"
#include "platform/ctl/Forward.h"

class QLabel;

// The message window: an icon, the wrapped text and a row of buttons. It
// answers through its tag: the index of the pressed button.
class frmMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);

    // Lays the window out for a decoded message (icon, text, buttons, size).
    void charge(const messages::MessageRequest& request);

    QString Tag() const { return m_tag; }
    // 1-based number of the pressed button, from the tag.
    int result() const { return m_tag.isEmpty() ? 0 : m_tag.toInt() + 1; }

    // The keys that were not the answer, in their order: typed before the
    // message could be read, or once a button was chosen. They are the form's.
    const QList<messages::TypedKey>& keysForTheForm() const { return m_keysForTheForm; }

    // Test hooks: the clock (milliseconds) that guards the first 0.4 second,
    // and the beep.
    static void setClock(std::function<qint64()> clock);
    static void setBeeper(std::function<void()> beep);
    static void beep(int times);

    QLabel* Icone = nullptr;
    QPixmap icones[3];
    QLabel* lbl = nullptr;
    QList<ctl::StdBout*> cmd;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // A pressed button that should not close the window (information button).
    virtual bool buttonKeepsWindowOpen(int index);

private:
    bool handleKey(QKeyEvent* e);
    void buttonClicked(int index);
    void answerWith(ctl::StdBout* b);
    ctl::StdBout* markedButton(const char* mark) const;

    QString m_tag;
    qint64 m_loadTime = 0;
    bool m_activated = false;
    bool m_closingByButton = false;
    bool m_answered = false;
    QList<messages::TypedKey> m_keysForTheForm;
    int m_helpContext = 0;
};
