/*
 * Lets the user edit a script in a modal dialog. The caller runs edit(), which loads the text and
 * waits, and fetches the result with text() when edit() answers true. The buttons, Esc, F2 and the
 * closing of the window end in Bouton_Click, which records the outcome in tag_ and stores the
 * window's position. Inside the editor lines end in LF; they are converted from CR LF on the way
 * in and back on the way out.
 */
#include "printing/designerwindow/frmParamTexte.h"

#include "core/positions/PositionFiche.h"
#include "platform/ctl/StdBout.h"
#include "printing/designer/ScriptTyping.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// 4000 by 2500 twips at 15 twips a pixel.
constexpr int kMinimumWidth = 267;
// Both values are rounded up: 4000 / 15 = 266.7 and 2500 / 15 = 166.7.
constexpr int kMinimumHeight = 167;

} // namespace

frmParamTexte::frmParamTexte(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmParamTexte"));
    setWindowTitle(QStringLiteral("Script"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    txt = new QPlainTextEdit;
    txt->setObjectName(QStringLiteral("txt"));
    txt->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Ten dialog units: two and a half average characters.
    txt->setTabStopDistance(txt->fontMetrics().averageCharWidth() * 2.5);
    // The text field gets its keys before the dialog does, so the star can only be caught by a
    // filter.
    txt->installEventFilter(this);
    const auto click = [this](int index) { Bouton_Click(index); };
    Bouton[0] = ctl::boutonIndexe(QStringLiteral("&Annuler;Ech"), 0, this, click);
    Bouton[1] = ctl::boutonIndexe(QStringLiteral("&Valider;F2"), 1, this, click);
    Bouton[2] = ctl::boutonIndexe(QStringLiteral("&Origine;F3"), 2, this, click);
    // Buttons in a QDialog are auto-default, and Enter could otherwise press one.
    for (ctl::StdBout* b : Bouton)
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Bouton[2]);
    buttons->addStretch();
    buttons->addWidget(Bouton[1]);
    buttons->addWidget(Bouton[0]);
    auto* main = new QVBoxLayout(this);
    main->addWidget(txt);
    main->addLayout(buttons);
    resize(600, 400);
}

bool frmParamTexte::edit(const QString& title, const QString& text, bool originShown)
{
    setWindowTitle(title);
    txt->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Bouton[2]->setVisible(originShown);
    // Cancelled until Bouton_Click says otherwise.
    tag_ = QStringLiteral("0");
    LitPositionFiche(this);
    txt->setFocus();
    exec();
    return tag_ == QLatin1String("1");
}

// Scripts keep the CR LF line ends of the files they come from.
QString frmParamTexte::text() const { return txt->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

void frmParamTexte::Bouton_Click(int index)
{
    if (index == 2) {
        if (!ScriptClauseOrigine)
            return;
        // The origin is looked up from the text as it stands in the editor, with CR LF ends. An
        // empty answer leaves the text untouched, and the dialog stays open either way.
        const QString origin = ScriptClauseOrigine(text());
        if (!origin.isEmpty())
            txt->setPlainText(QString(origin).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return;
    }
    tag_ = index == 1 ? QStringLiteral("1") : QStringLiteral("0");
    // The position is kept after a cancel too.
    EcritPositionFiche(this);
    done(index == 1 ? QDialog::Accepted : QDialog::Rejected);
}

bool frmParamTexte::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txt && event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        // Compares the typed text rather than the key, so the star of the numeric keypad counts as
        // well.
        if (e->text() == QLatin1String("*")) {
            const QTextCursor caret = txt->textCursor();
            // The current line up to the caret: with the caret after "AB" in "ABCD", typedStar
            // receives "AB".
            const QString before = caret.block().text().left(caret.positionInBlock());
            txt->insertPlainText(printing::designer::typedStar(before));
            // Stops the event here, or the field would add its own star to the inserted text.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmParamTexte::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        // QDialog's own Esc would reject the dialog without storing its position.
        Bouton_Click(0);
        return;
    case Qt::Key_F2:
        Bouton_Click(1);
        return;
    case Qt::Key_F3:
        // With the origin button hidden, F3 does nothing.
        if (Bouton[2]->isVisible())
            Bouton_Click(2);
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void frmParamTexte::closeEvent(QCloseEvent* event)
{
    // Bouton_Click closes the dialog through done(), so closing the window counts as a cancel and
    // the event itself is refused.
    event->ignore();
    Bouton_Click(0);
}
