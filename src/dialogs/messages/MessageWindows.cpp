#include "dialogs/messages/MessageWindows.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <memory>

#include "core/forms/OpenerWindow.h"
#include "core/messages/ModalSeam.h"
#include "dialogs/messages/KeysAfterAnswer.h"
#include "dialogs/messages/frmMesInfo.h"
#include "platform/icons/PictureCatalogue.h"

namespace messages {

int showMessageWindow(const MessageRequest& request)
{
    // Owned by the window it was asked from, never by Qt's hidden window,
    // which a window manager lets fall behind ours. A splash screen closes
    // (and deletes its children) on its own timer: a question asked while
    // it is up must outlive it, and openerWindow() passes it over.
    QWidget* parent = forms::openerWindow();
    std::unique_ptr<frmMessage> w;
    if (request.window == MessageWindow::Info) {
        auto info = std::make_unique<frmMesInfo>(parent);
        info->setDocument(request.document);
        w = std::move(info);
    } else {
        w = std::make_unique<frmMessage>(parent);
    }
    w->charge(request);
    frmMessage::beep(request.beeps);
    QWidget* previous = QApplication::focusWidget();
    if (!previous && parent)
        previous = parent->focusWidget();
    const QPointer<QWidget> before(previous);
    const QPointer<frmMessage> alive(w.get());
    w->exec();
    if (!alive) {
        // Deleted with its parent while open: nobody answered.
        (void)w.release();
        return 0;
    }
    giveBackFocus(before, w->keysForTheForm());
    return w->result();
}

std::unique_ptr<QMessageBox> plainBox(const QString& text, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                                             QMessageBox::Ok, parent);
    const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box.get());
    if (const QPixmap picture = icons::messagePicture(icons::MessageKind::Error, size); !picture.isNull())
        box->setIconPixmap(picture);
    return box;
}

} // namespace messages

void installMessageWindows()
{
    modal::Seam<messages::MessageRequest>::installWindow(&messages::showMessageWindow);
    modal::Seam<messages::PlainBoxRequest>::installWindow([](const messages::PlainBoxRequest& box) {
        frmMessage::beep(1);
        messages::plainBox(box.text, forms::openerWindow())->exec();
        return 1;
    });
}
