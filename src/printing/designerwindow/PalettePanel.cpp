/*
 * Lays out two blocks of sixteen swatches, ink above fill, with a button for no fill underneath. A
 * click sends the colour out through inkChosen or fillChosen; the panel itself keeps no current
 * colour.
 */
#include "printing/designerwindow/PalettePanel.h"

#include "printing/drawing/ColourReduction.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* swatch(const QString& name, const QColor& colour)
{
    auto* b = new QToolButton;
    b->setObjectName(name);
    // Auto-raise frames the swatch under the pointer: the marker.
    b->setAutoRaise(true);
    QPixmap face(14, 14);
    face.fill(colour);
    b->setIcon(face);
    return b;
}

} // namespace

PalettePanel::PalettePanel(QWidget* parent) : SidePanel(QStringLiteral("panPalette"), QStringLiteral("Palette"), parent)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    grid->addWidget(new QLabel(QStringLiteral("Encre")), 0, 0, 1, 8);
    grid->addWidget(new QLabel(QStringLiteral("Fond")), 3, 0, 1, 8);
    for (int n = 0; n < 16; ++n) {
        // The click handlers capture this stored value; the QColor made from it serves only to
        // paint the swatch.
        const qint32 colour = printing::qbColour(n);
        encre[size_t(n)] = swatch(QStringLiteral("encre%1").arg(n), printing::toQColor(colour));
        fond[size_t(n)] = swatch(QStringLiteral("fond%1").arg(n), printing::toQColor(colour));
        connect(encre[size_t(n)], &QToolButton::clicked, this, [this, colour] { emit inkChosen(colour); });
        connect(fond[size_t(n)], &QToolButton::clicked, this, [this, colour] { emit fillChosen(colour); });
        // Eight swatches to a row, below each caption: n = 11 falls in column 3, on row 2 for ink
        // and row 5 for fill.
        grid->addWidget(encre[size_t(n)], 1 + n / 8, n % 8);
        grid->addWidget(fond[size_t(n)], 4 + n / 8, n % 8);
    }
    fondAucun = new QToolButton;
    fondAucun->setObjectName(QStringLiteral("fondAucun"));
    fondAucun->setText(QStringLiteral("Aucun fond"));
    fondAucun->setAutoRaise(true);
    // No fill uses the same signal as the colours, so a receiver has to test for kNoColour.
    connect(fondAucun, &QToolButton::clicked, this, [this] { emit fillChosen(printing::kNoColour); });
    grid->addWidget(fondAucun, 6, 0, 1, 8);
    body()->addLayout(grid);
}
