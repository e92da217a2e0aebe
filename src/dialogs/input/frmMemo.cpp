/*
 * Edits a long text in a modal window and gives back the text with a flag telling whether it was
 * confirmed. editMemo asks the test responder first and falls back on showModal; installWindow
 * registers showModal as the window behind memo requests. The buttons and the close box merely
 * hide the form, after which showModal reads the tag and the text.
 */
#include "dialogs/input/frmMemo.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/messages/ModalSeam.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"

frmMemo::frmMemo(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmMemo"));
    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    // The focused child gets the keys first, so the text box and both buttons are filtered for the
    // form's keys.
    txtMemo->installEventFilter(this);
    Bouton = {new ctl::StdBout(QStringLiteral("&Quitter;Ech"), this),
              new ctl::StdBout(QStringLiteral("&Valider;F2"), this)};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i : {1, 0}) {
        Bouton[i]->setObjectName(QStringLiteral("Bouton"));
        Bouton[i]->setProperty("Index", i);
        Bouton[i]->installEventFilter(this);
        buttons->addWidget(Bouton[i]);
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtMemo);
    layout->addLayout(buttons);
    resize(520, 360);
}

void frmMemo::installWindow()
{
    // Goes straight to showModal; editMemo would put the request to the seam a second time.
    modal::Seam<MemoRequest>::installWindow([](const MemoRequest& r) { return showModal(r.parent, r); });
}

MemoRequest::Answer frmMemo::editMemo(QWidget* parent, const MemoRequest& request)
{
    if (const auto answer = modal::Seam<MemoRequest>::ask(request))
        return *answer;
    return showModal(parent, request);
}

MemoRequest::Answer frmMemo::showModal(QWidget* parent, const MemoRequest& request)
{
    // A new form for each request, so the tag starts at "false" and no earlier choice remains.
    frmMemo form;
    form.setProperty("HelpContext", request.helpContext);
    form.txtMemo->setPlainText(request.text);
    if (!request.title.isEmpty())
        form.setWindowTitle(request.title);
    form.txtMemo->setReadOnly(request.readOnly);
    CentreFeuille(&form);
    OuvreFeuille(parent, &form, nullptr, kModeModal);
    // Read after the modal opening ends and before the form is released. The text comes back even
    // when the user quit, so callers must check the flag before using it.
    MemoRequest::Answer answer{form.tag() == QLatin1String("true"), form.txtMemo->toPlainText()};
    LibereFeuille(&form);
    return answer;
}

void frmMemo::Bouton_Click(int index)
{
    // Only validating touches the tag; quitting leaves it at "false".
    if (index == 1)
        m_tag = QStringLiteral("true");
    hide();
}

void frmMemo::closeEvent(QCloseEvent* e)
{
    // The close box hides the window as "&Quitter" does.
    e->ignore();
    hide();
}

bool frmMemo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        int code = ctl::virtualKey(key);
        const int before = code;
        const int shift = int(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        // Enter makes a new line in the memo, it does not validate.
        if (before != ctl::VkReturn && before != 0) {
            GereToucheFeuille(this, code, shift);
            // Plain Esc and F2 stop here even if the code is unchanged, so the text box does not
            // get them.
            if (code == 0 || ((before == ctl::VkEscape || before == ctl::VkF2) && shift == 0))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
