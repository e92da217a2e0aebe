#include "dialogs/messages/MessageWindows.h"

#include <QApplication>
#include <QMessageBox>
#include <memory>

#include "core/messages/ModalSeam.h"
#include "dialogs/messages/frmMesInfo.h"

namespace messages {

int showMessageWindow(const MessageRequest& request)
{
    QWidget* parent = QApplication::activeWindow();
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
    w->exec();
    return w->result();
}

} // namespace messages

void installMessageWindows()
{
    modal::Seam<messages::MessageRequest>::installWindow(&messages::showMessageWindow);
    modal::Seam<messages::PlainBoxRequest>::installWindow([](const messages::PlainBoxRequest& box) {
        frmMessage::beep(1);
        QMessageBox::warning(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(), box.text);
        return 1;
    });
}
