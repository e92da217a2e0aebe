/*
 * Edits an item's barcode description in both directions. showItem parses the description into the
 * controls, and a change in any of them leads to changed(), which composes a new description and
 * hands it to `apply`. The flag `showing_` separates the two, so that filling the controls writes
 * nothing back. The list of types is supplied by the caller, with each line's style number under
 * Qt::UserRole.
 */
#include "printing/designerwindow/BarcodePanel.h"

#include "printing/designer/BarcodeChoice.h"
#include "printing/drawing/Barcodes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace printing;
using namespace printing::designer;

BarcodePanel::BarcodePanel(QListWidget* types, QWidget* parent)
    : SidePanel(QStringLiteral("PanCodeBarre"), QStringLiteral("Codes barres"), parent), LstCodesBarres(types)
{
    LstCodesBarres->setParent(this);
    // Qt hides a widget when its parent is set, so it has to be shown again.
    LstCodesBarres->show();
    LstCodesBarres->setMinimumHeight(100);
    body()->addWidget(LstCodesBarres, 1);
    connect(LstCodesBarres, &QListWidget::currentRowChanged, this, [this] { changed(); });
    TxtCodeBarreNbre = new QLineEdit(QStringLiteral("0"));
    TxtCodeBarreNbre->setObjectName(QStringLiteral("TxtCodeBarreNbre"));
    TxtCodeBarreNbre->setReadOnly(true);
    auto* count = new QFormLayout;
    count->addRow(QStringLiteral("Nombre de caractères :"), TxtCodeBarreNbre);
    body()->addLayout(count);
    auto* group = new QButtonGroup(this);
    auto* orientations = new QGridLayout;
    const QString captions[] = {QStringLiteral("Normal"), QStringLiteral("Gauche"), QStringLiteral("Droite"),
                                QStringLiteral("Inversé")};
    for (int o = 0; o < kBarcodeOrientations; ++o) {
        auto* option = new QRadioButton(captions[o]);
        option->setObjectName(QStringLiteral("optOrientation%1").arg(o));
        group->addButton(option, o);
        orientations->addWidget(option, o / 2, o % 2);
        optOrientation[size_t(o)] = option;
        // Changing the orientation toggles two buttons, one off and one on; reacting to the latter
        // alone gives a single call.
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                changed();
        });
    }
    // This already fires changed(), so the character count field has to exist by now. The
    // constructor sets no `apply`, so changed() returns before it reads `chkTexte`, which is
    // created only below.
    optOrientation[0]->setChecked(true);
    body()->addLayout(orientations);
    chkTexte = new QCheckBox(QStringLiteral("&Inclure le texte dans le code"));
    chkTexte->setChecked(true);
    connect(chkTexte, &QCheckBox::toggled, this, [this] { changed(); });
    body()->addWidget(chkTexte);
}

int BarcodePanel::style() const
{
    const QListWidgetItem* line = LstCodesBarres->currentItem();
    // Style 0 stands in when no line is current.
    return line ? line->data(Qt::UserRole).toInt() : 0;
}

void BarcodePanel::changed()
{
    // Comes before the test below, so the count follows the selected type even while an item is
    // being shown.
    TxtCodeBarreNbre->setText(QString::number(requiredCharacters(style())));
    if (showing_ || !apply)
        return;
    int orientation = 0;
    for (int o = 0; o < kBarcodeOrientations; ++o)
        if (optOrientation[size_t(o)]->isChecked())
            orientation = o;
    apply(barcodeText(style(), orientation, chkTexte->isChecked()));
}

void BarcodePanel::showItem(const LayoutItem* item)
{
    if (!item)
        return;
    // The setters below emit the same signals as the user's clicks. Without the flag, half-filled
    // controls would be passed to `apply`.
    showing_ = true;
    const std::optional<BarcodeDescription> d = parseBarcode(item->barcode);
    // The first line is selected when the description cannot be parsed or its style is not listed;
    // if several lines carry the style, the last one wins.
    int row = 0;
    for (int r = 0; d && r < LstCodesBarres->count(); ++r)
        if (LstCodesBarres->item(r)->data(Qt::UserRole).toInt() == d->style)
            row = r;
    LstCodesBarres->setCurrentRow(row);
    // The orientation serves directly as an index, so it must be below kBarcodeOrientations. A
    // missing description gives orientation 0 with the text included.
    optOrientation[size_t(d ? d->orientation : 0)]->setChecked(true);
    chkTexte->setChecked(d ? d->withText : true);
    // Set from the description, not from the selected line: the two differ when the style is not
    // listed, and selecting a line that is already current emits no signal.
    TxtCodeBarreNbre->setText(QString::number(requiredCharacters(d ? d->style : 0)));
    showing_ = false;
}
