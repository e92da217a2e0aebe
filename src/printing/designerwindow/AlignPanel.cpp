/*
 * Shows a grid of alignment buttons and two spacing fields, and turns both clicks and Enter keys
 * into the signal alignRequested with a button number. The panel moves no item itself: whoever
 * receives the signal can read the spacing through gap().
 */
#include "printing/designerwindow/AlignPanel.h"

#include "platform/ctl/StdSais.h"
#include "printing/designer/ItemAlignment.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace printing::designer;

AlignPanel::AlignPanel(QWidget* parent) : SidePanel(QStringLiteral("panAlign"), QStringLiteral("Alignements"), parent)
{
    // Short captions; the tooltips say what each does.
    const char* captions[] = {"|<", ">|", "T", "_", "ab", "=", "||", "[]", "H", "L", "+", "-+-", "|+|"};
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    // The captions and `btnAlign` both hold 13 entries, so kAlignButtonCount must not exceed that.
    // The index is also the number sent by the signal, so the order of captions, tooltips and
    // actions must agree.
    for (int i = 0; i < kAlignButtonCount; ++i) {
        auto* b = new QToolButton;
        b->setObjectName(QStringLiteral("btnAlign%1").arg(i));
        b->setText(QString::fromLatin1(captions[i]));
        b->setToolTip(alignTooltips()[i]);
        connect(b, &QToolButton::clicked, this, [this, i] { emit alignRequested(i); });
        btnAlign[size_t(i)] = b;
        // Five buttons a row: button 7 goes to row 1, column 2.
        grid->addWidget(b, i / 5, i % 5);
    }
    body()->addLayout(grid);
    auto* gaps = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        auto* field = new ctl::StdSais;
        field->setObjectName(QStringLiteral("txtAlign%1").arg(i));
        field->setEntryFormat(QStringLiteral("N3.1 Plg=0->"));
        field->setValeur(0);
        // Lets eventFilter see the keys before the field does.
        field->installEventFilter(this);
        txtAlign[size_t(i)] = field;
        gaps->addWidget(new QLabel(i == 0 ? QStringLiteral("Esp. vertical :") : QStringLiteral("Esp. horizontal :")), i,
                        0);
        gaps->addWidget(field, i, 1);
    }
    body()->addLayout(gaps);
}

// `field` is not checked and must be 0 or 1.
double AlignPanel::gap(int field) const { return txtAlign[size_t(field)]->valeur(); }

bool AlignPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int i = 0; i < 2; ++i)
            if (watched == txtAlign[size_t(i)] && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                // Validated before the signal goes out, since a receiver may read gap() at once.
                txtAlign[size_t(i)]->validateEntry();
                emit alignRequested(i == 0 ? kSpaceVertically : kSpaceHorizontally);
                // The key stops here and does not reach the field.
                return true;
            }
    }
    return SidePanel::eventFilter(watched, event);
}
