/*
 * Asks for one line of text and leaves the outcome in the form for the caller to read. Saisie
 * fills the fields, then either a test responder answers or the window runs modal. Both ways use
 * the same entry check before the tag becomes "true". Keys and the close box are led to the button
 * handler, so there is one place where the window ends.
 */
#include "dialogs/input/frmInput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "platform/ctl/ButtonBar.h"
#include "platform/ctl/StdCoche.h"

frmInput::frmInput(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInput"));
    lbl = new QLabel(QStringLiteral("Nouvelle valeur :"), this);
    lbl->setObjectName(QStringLiteral("lbl"));
    txt = new QLineEdit(this);
    txt->setObjectName(QStringLiteral("txt"));
    lbl->setBuddy(txt);
    chkDéfaut = new ctl::StdCoche(QStringLiteral("Vue &initiale"), this);
    chkDéfaut->setObjectName(QStringLiteral("chkDéfaut"));
    chkDéfaut->hide(); // shown by the callers that use it

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkDéfaut);
    buttons->addStretch();
    const char* const captions[] = {"&Annuler", "&Valider"};
    Bouton.resize(2);
    ctl::ajouteBoutons(buttons, Bouton, captions, {1, 0}, this, [this](int n) { Bouton_Click(n); });
    // With auto-default off, QDialog makes no button the target of Enter; keyPressEvent decides
    // what it does.
    for (ctl::StdBout* b : Bouton)
        b->setAutoDefault(false);
    // Tab still goes from "&Annuler" to "&Valider", as when they were made in that order.
    setTabOrder(Bouton[0], Bouton[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl);
    layout->addWidget(txt);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

void frmInput::Saisie(const QString& label, const QString& value, const QString& title, bool emptyAllowed,
                      int helpContext)
{
    // The form may be used again, so a "true" left by an earlier entry must go first.
    m_tag = QStringLiteral("false");
    setWindowTitle(title);
    lbl->setText(inputLabel(label));
    txt->setText(value);
    m_emptyAllowed = emptyAllowed;
    // 0 means not given: the context of an earlier call stays.
    if (helpContext != 0)
        m_helpContext = helpContext;

    InputRequest request;
    request.label = lbl->text();
    request.value = value;
    request.title = title;
    request.emptyAllowed = emptyAllowed;
    request.helpContext = m_helpContext;
    // isHidden() tells whether the box itself was hidden; isVisible() would be false here for a
    // shown box too, since its window is not up yet.
    request.defaultViewShown = !chkDéfaut->isHidden();
    request.defaultView = chkDéfaut->isChecked();
    if (const auto answer = modal::Seam<InputRequest>::ask(request)) {
        applyAnswer(*answer);
        return;
    }
    centreOverActiveWindow();
    txt->selectAll();
    txt->setFocus();
    exec();
}

// Leaves the fields as the window would. A refused answer still puts its text in the box, so the
// caller must go by the tag.
void frmInput::applyAnswer(const InputRequest::Answer& answer)
{
    txt->setText(answer.text);
    chkDéfaut->setChecked(answer.defaultView);
    // The answer passes the same check as the window's button.
    m_tag = answer.validated && inputAccepted(answer.text, m_emptyAllowed) ? QStringLiteral("true")
                                                                            : QStringLiteral("false");
}

void frmInput::centreOverActiveWindow()
{
    // Sized first, because the centring below uses the window's final size.
    adjustSize();
    QWidget* active = QApplication::activeWindow();
    if (!active || active == this)
        return;
    const QRect area = active->frameGeometry();
    move(area.center() - rect().center());
}

// Index 0 leaves the tag at the "false" that Saisie set. A refused entry returns before hiding, so
// the window stays up for another try.
void frmInput::Bouton_Click(int index)
{
    if (index == 1) {
        if (!inputAccepted(txt->text(), m_emptyAllowed)) {
            AfficheMessage(QStringLiteral("!#La saisie est obligatoire."), windowTitle());
            txt->setFocus();
            return;
        }
        m_tag = QStringLiteral("true");
    }
    hide();
    // Under exec() the window is modal and done() also gives its result code; otherwise hiding is
    // enough.
    if (isModal())
        done(index == 1 ? Accepted : Rejected);
}

void frmInput::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QDialog::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        Bouton[1]->click();
        break;
    case Qt::Key_Escape:
        // Esc goes through the button instead of QDialog's own reject.
        Bouton[0]->click();
        break;
    case Qt::Key_F1:
        modal::openHelp(m_helpContext);
        break;
    default:
        QDialog::keyPressEvent(e);
        return;
    }
    e->accept();
}

void frmInput::closeEvent(QCloseEvent* e)
{
    // The close box only hides the window; the tag says what was chosen.
    e->ignore();
    // Cancelling runs no entry check, so an empty box cannot hold the window open.
    Bouton_Click(0);
}
