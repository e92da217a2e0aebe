#include "dialogs/messages/frmMessage.h"
#include "core/forms/TitleWidth.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>

#include "core/messages/ModalSeam.h"
#include "core/forms/WindowMessages.h"
#include "dialogs/messages/MessageLayout.h"
#include "platform/ctl/StdBout.h"
#include "platform/icons/PictureCatalogue.h"
#include "platform/win/Beep.h"

namespace {

constexpr int kIconLeft = 12;
constexpr int kIconTop = 12;
constexpr int kIconSize = 32;
constexpr int kLabelLeft = kIconLeft + kIconSize + 16;
constexpr int kLabelTop = 16;
constexpr int kButtonHeight = 25;
// A key typed ahead must not answer a message that has just come up: it is
// the form's.
constexpr qint64 kTypeAheadMs = 400;

std::function<qint64()>& messageClock()
{
    static std::function<qint64()> c = [] { return QDateTime::currentMSecsSinceEpoch(); };
    return c;
}

std::function<void()>& beeper()
{
    static std::function<void()> b = [] { win::Beep(); };
    return b;
}

QChar accelerator(const QString& caption)
{
    const int amp = caption.indexOf(QLatin1Char('&'));
    return amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1).toUpper() : QChar();
}

} // namespace

void frmMessage::setClock(std::function<qint64()> c) { messageClock() = std::move(c); }
void frmMessage::setBeeper(std::function<void()> b) { beeper() = std::move(b); }

void frmMessage::beep(int times)
{
    for (int i = 0; i < times; ++i)
        beeper()();
}

frmMessage::frmMessage(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_loadTime = messageClock()();
    const QStyle::StandardPixmap kinds[3] = {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxInformation,
                                             QStyle::SP_MessageBoxQuestion};
    for (int i = 0; i < 3; ++i) {
        icones[i] = icons::messagePicture(icons::MessageKind(i), kIconSize);
        if (icones[i].isNull())
            icones[i] = style()->standardIcon(kinds[i]).pixmap(kIconSize, kIconSize);
    }
    Icone = new QLabel(this);
    Icone->setGeometry(kIconLeft, kIconTop, kIconSize, kIconSize);
    lbl = new QLabel(this);
    lbl->setTextFormat(Qt::PlainText);
    lbl->setWordWrap(true);
    lbl->move(kLabelLeft, kLabelTop);
}

void frmMessage::charge(const messages::MessageRequest& r)
{
    setWindowTitle(r.title);
    m_helpContext = r.helpContext;
    if (r.icon >= 0 && r.icon < 3) {
        Icone->setPixmap(icones[r.icon]);
        Icone->show();
    } else {
        Icone->hide();
    }

    // The label keeps its natural width up to 6000 twips, then wraps.
    const QString text = r.text();
    const QFontMetrics fm(lbl->font());
    int natural = 0;
    for (const QString& line : r.lines)
        natural = std::max(natural, fm.horizontalAdvance(line));
    const int labelWidth = std::min(natural, messages::kMaxLabelWidth) + 1;
    const int labelHeight =
        fm.boundingRect(QRect(0, 0, labelWidth, 100000), Qt::TextWordWrap | Qt::TextExpandTabs, text).height();
    lbl->setText(text);
    lbl->resize(labelWidth, std::max(labelHeight, fm.height()));

    qDeleteAll(cmd);
    cmd.clear();
    m_tag.clear();
    int widest = 0;
    for (int i = 0; i < r.buttons.size(); ++i) {
        const messages::MessageButton& b = r.buttons[i];
        auto* button = new ctl::StdBout(b.caption, this);
        QString tag;
        if (b.isDefault)
            tag += QStringLiteral(" focus");
        if (b.isEscape) {
            tag += QStringLiteral(" esc");
            m_tag = QString::number(i);
        }
        if (b.isInfo)
            tag += QStringLiteral(" INFO");
        button->setTag(tag);
        button->setAutoDefault(false);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
        QString shown = b.caption;
        shown.remove(QLatin1Char('&')).replace(QLatin1Char(';'), QLatin1Char(' '));
        widest = std::max(widest, button->fontMetrics().horizontalAdvance(shown));
        cmd << button;
    }

    messages::MessageLayoutInput in;
    in.labelLeft = kLabelLeft;
    in.labelWidth = lbl->width();
    in.labelBottom = lbl->geometry().bottom() + 1;
    in.iconBottom = Icone->geometry().bottom() + 1;
    in.widestCaption = widest;
    in.buttonCount = static_cast<int>(cmd.size());
    in.buttonHeight = kButtonHeight;
    // A short message under a long title would cut the title: the title
    // bar holds it beside its icon and buttons.
    in.titleWidth = forms::titleBarWidth(this, r.title);
    const messages::MessageLayout out = messages::layoutMessage(in);
    for (int i = 0; i < cmd.size(); ++i) {
        cmd[i]->setGeometry(out.buttonLefts.value(i), out.buttonTop, out.buttonWidth, kButtonHeight);
        cmd[i]->show();
    }
    setFixedSize(out.windowWidth, out.windowHeight);
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.left() + std::max(0, (area.width() - width()) / 2),
             area.top() + std::max(0, (area.height() - height()) / 2));
    }
}

void frmMessage::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_activated)
        return;
    m_activated = true;
    for (ctl::StdBout* b : cmd)
        if (b->Tag().toUpper().contains(QLatin1String("FOCUS"))) {
            b->setFocus(Qt::OtherFocusReason);
            break;
        }
}

ctl::StdBout* frmMessage::markedButton(const char* mark) const
{
    for (ctl::StdBout* b : cmd)
        if (b->Tag().toUpper().contains(QLatin1String(mark)))
            return b;
    return nullptr;
}

bool frmMessage::handleKey(QKeyEvent* e)
{
    // Typed before the message could be read, or once the answer is on its
    // way: meant for the form, which gets them back after the answer.
    if (m_answered || messageClock()() - m_loadTime < kTypeAheadMs) {
        m_keysForTheForm << messages::TypedKey{e->key(), int(e->modifiers()), e->text()};
        return true;
    }
    const bool plain = (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (plain) {
        switch (e->key()) {
        case Qt::Key_Escape:
            if (ctl::StdBout* b = markedButton("ESC"))
                answerWith(b);
            return true;
        case Qt::Key_F1:
            modal::openHelp(m_helpContext);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto* b = qobject_cast<ctl::StdBout*>(focusWidget()); b && cmd.contains(b))
                answerWith(b);
            return true;
        case Qt::Key_F10:
            return true;
        default:
            break;
        }
    }
    const QString typed = e->text().toUpper();
    if (typed.size() == 1 && typed.at(0).isLetterOrNumber()) {
        for (ctl::StdBout* b : cmd)
            if (accelerator(b->Caption()) == typed.at(0)) {
                b->click();
                return true;
            }
    }
    // A character that answers nothing was typed on for the form.
    if (typed.size() == 1 && typed.at(0).isPrint() && typed.at(0) != QLatin1Char(' ')
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        m_keysForTheForm << messages::TypedKey{e->key(), int(e->modifiers()), e->text()};
        return true;
    }
    return false;
}

bool frmMessage::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(e)))
        return true;
    return QDialog::eventFilter(watched, e);
}

void frmMessage::keyPressEvent(QKeyEvent* e)
{
    if (!handleKey(e))
        QWidget::keyPressEvent(e);
}

void frmMessage::closeEvent(QCloseEvent* e)
{
    if (m_closingByButton) {
        QDialog::closeEvent(e);
        return;
    }
    // The close box acts as Esc: without an Esc button the window stays.
    e->ignore();
    if (ctl::StdBout* b = markedButton("ESC"))
        answerWith(b);
}

bool frmMessage::buttonKeepsWindowOpen(int) { return false; }

// The button's click comes through the event queue, after keys already
// typed: those are held from now on.
void frmMessage::answerWith(ctl::StdBout* b)
{
    // Help and the information page leave the question up.
    if (b->Caption() != QLatin1String("Aide") && !b->Tag().contains(QLatin1String("INFO")))
        m_answered = true;
    EnvoieMessageFenetre(b);
}

void frmMessage::buttonClicked(int index)
{
    ctl::StdBout* b = cmd.value(index);
    if (!b || m_closingByButton)
        return;
    if (b->Caption() == QLatin1String("Aide")) {
        modal::openHelp(m_helpContext);
        return;
    }
    m_tag = QString::number(index);
    if (buttonKeepsWindowOpen(index))
        return;
    m_answered = true;
    m_closingByButton = true;
    // Keys typed right after the answer are already on their way to this
    // window: fetched before it hides, they are kept for the form instead of
    // going to a window that is gone.
    QGuiApplication::sync();
    done(index + 1);
}
