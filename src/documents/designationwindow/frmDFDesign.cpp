/*
 * Edits the whole designation of a line in a modal window and returns the text to the caller,
 * which is left to store it. InitForm comes first, because Edite reads the line from document_.
 * Edite loads the text, lowers libModified_ and waits in OuvreFeuille; the button, Esc and closing
 * the window all end in valider, so there is no way out that cancels. The line's comment takes
 * another path: openNote writes it into the document at once.
 */
#include "documents/designationwindow/frmDFDesign.h"

#include "core/errors/HandleErrors.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "core/positions/PositionFiche.h"
#include "core/records/Fiche.h"
#include "core/settings/Parametres.h"
#include "documents/editor/BodyDocument.h"
#include "documents/editor/LineTypes.h"
#include "documents/editor/ModifValeurLigne.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/VirtualKeys.h"
#include "platform/win/Twips.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRect>
#include <QVBoxLayout>

namespace {

// The most lines the text takes before a line feed moves on instead.
constexpr int kMaxLines = 100;

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

frmDFDesign::frmDFDesign(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDFDesign"));
    setWindowTitle(QStringLiteral("Désignation"));
    TextLib = new QPlainTextEdit(this);
    TextLib->setObjectName(QStringLiteral("TextLib"));
    TextLib->setTabChangesFocus(false);
    TextLib->installEventFilter(this);
    connect(TextLib, &QPlainTextEdit::textChanged, this, [this] { libModified_ = true; });
    Note = new ctl::StdBout(QStringLiteral(";PgDn"), this);
    Note->setObjectName(QStringLiteral("Note"));
    // Without focus of its own, the button can be clicked while the caret stays in the text.
    Note->setFocusPolicy(Qt::NoFocus);
    connect(Note, &QPushButton::clicked, this, [this] { openNote(); });
    Bouton = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 0, this, [this](int) { valider(); });

    auto* bar = new QHBoxLayout;
    bar->addWidget(Note);
    bar->addStretch();
    bar->addWidget(Bouton);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(TextLib, 1);
    outer->addLayout(bar);
    const int character = fontMetrics().averageCharWidth();
    resize(character * 70, fontMetrics().lineSpacing() * 14);
}

// The document is not owned; it must stay alive as long as the window is used.
void frmDFDesign::InitForm(body::BodyDocument* document, const QString& section, const QString& prefix)
{
    document_ = document;
    section_ = section;
    prefix_ = prefix;
}

void frmDFDesign::ActiveForm(int NumLig, QChar TypeLig, const QString& Note, bool Disabled)
{
    numLig_ = NumLig;
    typeLig_ = TypeLig;
    note_ = Note;
    disabled_ = Disabled;
    TextLib->setReadOnly(Disabled);
    // The parameter Note hides the button of the same name, hence this->.
    OuvreMemo(5, this, this->Note, note_);
}

// The editor separates lines with a bare LF while callers get CR LF: two lines a and b come out as
// a, CR, LF, b. setTexte does the reverse.
QString frmDFDesign::texte() const
{
    QString t = TextLib->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void frmDFDesign::setTexte(const QString& texte)
{
    QString t = texte;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    TextLib->setPlainText(t);
}

// Returns nothing when the text was untouched or the document is read-only. A letter typed and
// then deleted still counts as a change, because the flag records edits and does not compare
// texts.
std::optional<QString> frmDFDesign::Edite(QWidget* parent, int NumLig, const QString& texte)
{
    const LigneDocument& l = document_->store().line(NumLig);
    setTexte(texte);
    // Must follow setTexte, whose textChanged signal has just raised the flag.
    libModified_ = false;
    ActiveForm(NumLig, l.Type, l.Info, document_->readOnly());
    readPosition();
    TextLib->moveCursor(QTextCursor::End);
    OuvreFeuille(parent, this, TextLib, kModeModal);
    if (!libModified_ || disabled_)
        return std::nullopt;
    // A section's designation stays one line, whatever was pasted into it.
    if (typeLig_ == body::kSection)
        return TextLib->toPlainText().replace(QLatin1Char('\n'), QLatin1Char(' '));
    return this->texte();
}

bool frmDFDesign::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == TextLib && e->type() == QEvent::KeyPress) {
        // If the handler ends early, the key counts as not taken and the text receives it.
        bool taken = false;
        handleErrors(windowTitle() + QStringLiteral(" (FKD)"), [&] { taken = textKey(static_cast<QKeyEvent*>(e)); });
        return taken;
    }
    return QWidget::eventFilter(watched, e);
}

// The keys of the text; true when the text must not see the key.
bool frmDFDesign::textKey(QKeyEvent* e)
{
    // Only these three modifiers are kept: Enter on the numeric keypad also carries a keypad flag,
    // which would defeat the comparison with NoModifier.
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_F12 || e->key() == Qt::Key_PageDown
        || (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F11)) {
        // The text holds the focus, so the window's keys are passed on by hand; PageDown would
        // otherwise scroll the text.
        keyPressEvent(e);
        return true;
    }
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    // A section designation is one line.
    if (typeLig_ == body::kSection && (isEnter(e) || tab))
        return true;
    // Tab is swallowed: it neither inserts a character nor moves the focus.
    if (tab)
        return true;
    if (isEnter(e) && m == Qt::NoModifier) {
        // Enter moves on to the button; a line break is Ctrl+Enter.
        Bouton->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (isEnter(e)) {
        // Enter with Shift, Alt or a mix of modifiers is swallowed without effect.
        if (m != Qt::ControlModifier || TextLib->isReadOnly())
            return true;
        // With 99 lines a break still goes in and makes 100; at 100 the focus moves to the button.
        // Only typed breaks are counted here, not pasted ones.
        if (TextLib->document()->blockCount() >= kMaxLines)
            Bouton->setFocus(Qt::TabFocusReason);
        else
            TextLib->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    const QString typed = e->text();
    // A plain letter typed at the very start becomes a capital. Testing the start of the selection
    // covers text selected from the beginning, which the insertion replaces. Accented letters fall
    // outside a to z and pass unchanged.
    if (typed.size() == 1 && typed.at(0) >= u'a' && typed.at(0) <= u'z' && TextLib->textCursor().selectionStart() == 0
        && !TextLib->isReadOnly()) {
        TextLib->insertPlainText(typed.toUpper());
        return true;
    }
    return false;
}

void frmDFDesign::keyPressEvent(QKeyEvent* e)
{
    handleErrors(windowTitle() + QStringLiteral(" (FKD)"), [&] {
        int key = ctl::virtualKey(e);
        const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (m == Qt::NoModifier && (e->key() == Qt::Key_F12 || e->key() == Qt::Key_PageDown)) {
            openNote();
            return;
        }
        // Esc validates, as F2 does.
        if (m == Qt::NoModifier && e->key() == Qt::Key_Escape) {
            valider();
            return;
        }
        GereToucheFeuille(this, key, ctl::shiftState(m));
    });
}

void frmDFDesign::openNote()
{
    // The memo works on a copy, so a refused one leaves note_ as it was.
    QString note = note_;
    if (!OuvreMemo(1, this, Note, note, QString(), disabled_))
        return;
    note_ = note;
    if (!document_)
        return;
    // The bracket lives to the end of the method, so the change and the line marked below fall
    // within the same deferred redraw.
    body::DeferredRedraw::Bracket bracket(document_->redraw());
    if (body::ModifValeurLigne(*document_, numLig_, 22, note_))
        document_->redraw().markLines(numLig_, numLig_);
}

// The position is stored while the window is still shown. The window is then hidden, not
// destroyed, and serves again for the next line.
void frmDFDesign::valider()
{
    writePosition();
    if (EstFeuilleInscrite(this))
        LibereFeuille(this);
    hide();
}

void frmDFDesign::closeEvent(QCloseEvent* e)
{
    // The close is refused and turned into a validation, since the window is reused.
    e->ignore();
    valider();
}

QString frmDFDesign::positionKey() const { return prefix_ + QStringLiteral("PositionDesign"); }

// "top;left" in twips; without it the window is centred and that place kept.
void frmDFDesign::readPosition()
{
    const QStringList parts = LitParametre(section_, positionKey()).split(u';');
    bool okTop = false, okLeft = false;
    const int top = parts.value(0).trimmed().toInt(&okTop);
    const int left = parts.value(1).trimmed().toInt(&okLeft);
    if (parts.size() < 2 || !okTop || !okLeft) {
        CentreFeuille(this, true);
        writePosition();
        return;
    }
    // The setting holds the top first, whereas QRect takes the left first.
    PlaceFeuille(this, QRect(win::twipsToPixels(left), win::twipsToPixels(top), 0, 0), false);
}

void frmDFDesign::writePosition()
{
    EcritParametre(section_, positionKey(),
                   QString::number(win::pixelsToTwips(pos().y())) + QLatin1Char(';')
                       + QString::number(win::pixelsToTwips(pos().x())));
}
