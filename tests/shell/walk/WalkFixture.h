#pragma once

#include "company/files/Societe.h"
#include "core/errors/ErrorHooks.h"
#include "core/forms/InstallWindowHooks.h"
#include "core/messages/MessageRequest.h"
#include "core/messages/ModalSeam.h"
#include "core/startup/StartState.h"
#include "core/taskfile/TaskContext.h"
#include "dialogs/input/frmMemo.h"
#include "shell/mainwindow/frmMenu.h"
#include "shell/start/Main.h"
#include "shell/start/Translations.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <utility>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Answers every question as a user pressing Esc would (the Esc button, else
// the default one) and keeps what was said.
class EscapeAnswers {
public:
    EscapeAnswers()
        : scope_([this](const messages::MessageRequest& r) {
              texts << r.text();
              // "!": the message window's warning sign, the one of errors.
              if (r.icon == 0)
                  errors << r.text();
              if (r.escapeIndex() >= 0)
                  return r.escapeIndex() + 1;
              return r.defaultIndex() >= 0 ? r.defaultIndex() + 1 : 1;
          })
    {
    }
    QStringList texts;
    // Those shown with the warning sign: what went wrong, as the user is told.
    QStringList errors;

    // The error handler's reports: what a user must never meet on a walk.
    QStringList errorReports() const
    {
        QStringList found;
        for (const QString& t : texts)
            // A work left registered by a window already closed refuses
            // the exclusive options that follow.
            if (t.contains(QStringLiteral("Référence :")) || t.contains(QStringLiteral("ne peut être poursuivie"))
                || t.contains(QStringLiteral("Travail en cours sur votre poste")))
                found << t;
        return found;
    }

private:
    modal::ScopedResponder<messages::MessageRequest> scope_;
};

// Leaves every modal window and pop-up menu that opens while it lives, as
// Esc would, then closes it; keeps the names of those it met. Each modal
// window shown is met anew, even when it follows another (or itself) before
// the next tick: the invoice header's choice window, opened again by each
// key, went uncounted and the keys were taken for dead.
class ModalCloser : public QObject {
public:
    ModalCloser()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start(20);
    }
    QStringList met;
    // Told of each modal window met, before it is left.
    std::function<void(QWidget*)> onMet;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == current_ && e->type() == QEvent::Hide) {
            current_->removeEventFilter(this);
            current_ = nullptr;
        }
        return false;
    }

private:
    void tick()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != current_) {
            if (current_)
                current_->removeEventFilter(this);
            current_ = modal;
            tries_ = 0;
            if (modal)
                modal->installEventFilter(this);
        }
        if (!modal)
            return;
        const QString name = modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                           : modal->objectName();
        if (tries_ == 0) {
            met << name;
            if (onMet)
                onMet(modal);
        }
        ++tries_;
        if (tries_ == 1)
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
        else if (tries_ == 2)
            modal->close();
        else
            modal->hide();
    }

    QTimer timer_;
    QPointer<QWidget> current_;
    int tries_ = 0;
};

// The shown widget of that name, if any.
inline QWidget* shownWindow(const char* name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

// A new user's first start: an empty folder named on the command line
// becomes the demonstration data directory, and the program starts on it as
// its own main() starts it.
class WalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        data = root.path() + QStringLiteral("/demo-data/");
        ASSERT_TRUE(QDir().mkpath(data));
        errors::setCommandLine({QStringLiteral("/CH:") + data});
        startup::setInstanceLockPath(root.filePath(QStringLiteral("run.lock")));
        startup::setProgramEnd([this] { ++programEnds; });
        taskfile::setIdentityFilePath(root.filePath(QStringLiteral("Pradel.dat")));
        shell::installFrenchTranslations();
        installWindowHooks();
        frmMemo::installWindow();
        shell::installServices();
    }
    void TearDown() override
    {
        {
            EscapeAnswers answers;
            ModalCloser closer;
            closeAllButMain();
            if (window)
                window->close();
            QCoreApplication::processEvents();
        }
        // The windows that would not close go with the test: hidden, one
        // could come up again in a later test, over its windows.
        for (const QPointer<QWidget>& w : std::exchange(leftOpen_, {}))
            if (w)
                w->deleteLater();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        taskfile::setIdentityFilePath(QString());
        startup::setProgramEnd({});
        startup::setInstanceLockPath(QString());
        errors::setCommandLine({});
    }

    // Starts the program and lets the main window's first activation open
    // the demonstration company.
    frmMenu& start()
    {
        const bool started = Main([this] {
            window = std::make_unique<frmMenu>();
            window->show();
        });
        EXPECT_TRUE(started);
        QApplication::setActiveWindow(window.get());
        for (int i = 0; i < 200 && currentFolderName().isEmpty(); ++i)
            QTest::qWait(5);
        // What the start posted once the company was open.
        for (int i = 0; i < 4; ++i)
            QTest::qWait(5);
        return *window;
    }

    // Closes every window but the main one, as a user would; returns the
    // names of those still up afterwards (they are hidden).
    QStringList closeAllButMain()
    {
        QStringList stayed;
        if (window)
            window->zone->closeAllSubWindows();
        // Closing one window may delete others: each is held by a guard.
        const auto others = [this] {
            QList<QPointer<QWidget>> found;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != window.get() && w->isVisible() && !qobject_cast<QMenu*>(w))
                    found << w;
            return found;
        };
        for (int round = 0; round < 3; ++round) {
            for (const QPointer<QWidget>& w : others()) {
                if (!w || !w->isVisible())
                    continue;
                w->close();
                QCoreApplication::processEvents();
            }
        }
        for (const QPointer<QWidget>& w : others()) {
            stayed << (w->objectName().isEmpty() ? w->windowTitle() : w->objectName());
            w->hide();
            leftOpen_ << w;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return stayed;
    }

    QTemporaryDir root;
    QString data;
    std::unique_ptr<frmMenu> window;
    int programEnds = 0;

private:
    QList<QPointer<QWidget>> leftOpen_;
};
