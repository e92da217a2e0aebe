#include "core/forms/KeysWhileOpening.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

constexpr int kPollMs = 10;
constexpr int kLongestWaitMs = 3000;

class KeyHolder : public QObject {
public:
    KeyHolder(QWidget* form, QWidget* from) : form_(form), from_(from), deadline_(kLongestWaitMs)
    {
        qApp->installEventFilter(this);
        connect(&poll_, &QTimer::timeout, this, [this] { check(); });
        poll_.start(kPollMs);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto* to = qobject_cast<QWidget*>(watched);
        if (!to || done_)
            return false;
        // A form closed before it was ever active takes no keys.
        if (!form_ || !form_->isVisible()) {
            finish(nullptr);
            return false;
        }
        if (ready()) {
            finish(keyTarget());
            return false;
        }
        // A key reaching the form itself: those held go first.
        if (to->window() == form_->window()) {
            finish(to);
            return false;
        }
        // A menu popped up meanwhile answers its own keys.
        if (to->window()->windowType() == Qt::Popup)
            return false;
        // Keys typed in the window the form was opened from, or lost in a
        // disabled one, are the form's; another window takes its own.
        if (to->window() != from_ && to->isEnabled())
            return false;
        held_.emplace_back(e->clone());
        return true;
    }

private:
    bool ready() const { return form_->isActiveWindow(); }
    // The form's focused field, else the form itself.
    QWidget* keyTarget() const
    {
        if (!form_)
            return nullptr;
        QWidget* f = form_->focusWidget();
        return f ? f : form_.data();
    }
    void check()
    {
        if (!form_ || !form_->isVisible())
            finish(nullptr);
        else if (ready() || deadline_.hasExpired())
            finish(keyTarget());
    }
    void finish(QWidget* to)
    {
        if (done_)
            return;
        done_ = true;
        poll_.stop();
        qApp->removeEventFilter(this);
        QPointer<QWidget> target(to);
        for (std::unique_ptr<QEvent>& e : held_) {
            // A key held may move the focus (Tab): the next one follows it.
            if (target && QApplication::focusWidget() && QApplication::focusWidget()->window() == target->window())
                target = QApplication::focusWidget();
            if (target)
                QCoreApplication::sendEvent(target, e.get());
        }
        held_.clear();
        deleteLater();
    }

    QPointer<QWidget> form_;
    QPointer<QWidget> from_;
    QDeadlineTimer deadline_;
    QTimer poll_;
    std::vector<std::unique_ptr<QEvent>> held_;
    bool done_ = false;
};

// Takes the keys delivered while it lives to any window but `form`'s.
class KeysAhead : public QObject {
public:
    explicit KeysAhead(QWidget* form) : form_(form) { qApp->installEventFilter(this); }
    ~KeysAhead() override { qApp->removeEventFilter(this); }
    std::vector<std::shared_ptr<QEvent>> taken;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto* to = qobject_cast<QWidget*>(watched);
        if (!to || to->window() == form_ || to->window()->windowType() == Qt::Popup)
            return false;
        taken.emplace_back(e->clone());
        return true;
    }

private:
    QWidget* form_;
};

} // namespace

void forms::keysAheadToModal(QWidget* form)
{
    if (!form)
        return;
    std::vector<std::shared_ptr<QEvent>> keys;
    {
        KeysAhead ahead(form);
        QCoreApplication::processEvents();
        keys = std::move(ahead.taken);
    }
    if (keys.empty())
        return;
    // Queued: run by the form's own loop, once it is shown.
    QPointer<QWidget> target(form);
    QTimer::singleShot(0, form, [target, keys] {
        for (const std::shared_ptr<QEvent>& e : keys) {
            if (!target || !target->isVisible())
                return;
            QWidget* f = target->focusWidget() ? target->focusWidget() : target.data();
            QCoreApplication::sendEvent(f, e.get());
        }
    });
}

void forms::holdKeysUntilActive(QWidget* form)
{
    if (form && !form->isActiveWindow())
        new KeyHolder(form, QApplication::activeWindow());
}
