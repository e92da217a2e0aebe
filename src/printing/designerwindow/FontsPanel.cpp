/*
 * Edits the font, size, style, format, alignment and currency flag of layout items. Each control
 * wraps its new value in a small function on a LayoutItem and gives it to applyChange, which
 * passes it to the `apply` callback. showItem goes the other way and fills the controls from one
 * item, with showing_ raised so that the signals it sets off are not applied back.
 */
#include "printing/designerwindow/FontsPanel.h"

#include "printing/designer/ItemDressing.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace printing;
using namespace printing::designer;

FontsPanel::FontsPanel(QListWidget* fonts, QWidget* parent)
    : SidePanel(QStringLiteral("panPolices"), QStringLiteral("Polices et format"), parent), lstPolices(fonts)
{
    // The list is built by the caller; as a child it now belongs to this panel. Changing a
    // widget's parent hides it, hence the show() that follows.
    lstPolices->setParent(this);
    lstPolices->show();
    lstPolices->setMinimumHeight(100);
    body()->addWidget(lstPolices, 1);
    connect(lstPolices, &QListWidget::currentTextChanged, this, [this](const QString& face) {
        // The text is empty when the list has no current line left, and no item should get an
        // empty face from that.
        if (!face.isEmpty())
            applyChange([face](LayoutItem& i) { i.fontName = face; });
    });

    txtPolices = new QLineEdit;
    txtPolices->setObjectName(QStringLiteral("txtPolices"));
    txtPolices->setMaxLength(3);
    connect(txtPolices, &QLineEdit::editingFinished, this, [this] { applySize(txtPolices->text().toInt()); });
    btnMoins = new QToolButton;
    btnMoins->setObjectName(QStringLiteral("btnMoins"));
    btnMoins->setText(QStringLiteral("−"));
    // The step starts from the text in the field, so a size typed but not yet applied counts: 12
    // gives 11. Text that is no number reads as 0 and is left to the clamp.
    connect(btnMoins, &QToolButton::clicked, this, [this] { applySize(txtPolices->text().toInt() - 1); });
    btnPlus = new QToolButton;
    btnPlus->setObjectName(QStringLiteral("btnPlus"));
    btnPlus->setText(QStringLiteral("+"));
    connect(btnPlus, &QToolButton::clicked, this, [this] { applySize(txtPolices->text().toInt() + 1); });
    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel(QStringLiteral("Taille :")));
    size->addWidget(txtPolices, 1);
    size->addWidget(btnMoins);
    size->addWidget(btnPlus);
    body()->addLayout(size);

    // Makes a check box tied to one bool of LayoutItem through a member pointer, so the same code
    // serves bold, italic, underline and currency.
    const auto tick = [this](const QString& caption, bool LayoutItem::*flag) {
        auto* box = new QCheckBox(caption);
        connect(box, &QCheckBox::toggled, this, [this, flag](bool on) { applyChange([flag, on](LayoutItem& i) { i.*flag = on; }); });
        body()->addWidget(box);
        return box;
    };
    chkGras = tick(QStringLiteral("&Gras"), &LayoutItem::bold);
    chkItalique = tick(QStringLiteral("&Italique"), &LayoutItem::italic);
    chkSouligne = tick(QStringLiteral("&Souligné"), &LayoutItem::underline);

    txtFormat = new QLineEdit;
    txtFormat->setObjectName(QStringLiteral("txtFormat"));
    connect(txtFormat, &QLineEdit::editingFinished, this, [this] {
        const QString format = txtFormat->text().trimmed();
        // Leaving the field untouched applies nothing.
        if (format == formatShown_)
            return;
        // Updated before applying, because editingFinished can come twice for one edit, on Enter
        // and again when the focus leaves.
        formatShown_ = format;
        applyChange([format](LayoutItem& i) { i.format = format; });
    });
    auto* format = new QFormLayout;
    format->addRow(QStringLiteral("Format :"), txtFormat);
    body()->addLayout(format);

    auto* group = new QButtonGroup(this);
    auto* alignment = new QHBoxLayout;
    const QString captions[] = {QStringLiteral("Gauche"), QStringLiteral("Centré"), QStringLiteral("Droite")};
    for (int a = 0; a < 3; ++a) {
        auto* option = new QRadioButton(captions[a]);
        option->setObjectName(QStringLiteral("optAlign%1").arg(a));
        group->addButton(option, a);
        alignment->addWidget(option);
        optAlign[size_t(a)] = option;
        connect(option, &QRadioButton::toggled, this, [this, a](bool on) {
            // A new choice toggles two buttons, the old one off and the new one on; acting only on
            // the latter makes one change per choice.
            if (on)
                applyChange([a](LayoutItem& i) { setTextAlignment(i, a); });
        });
    }
    body()->addLayout(alignment);
    chkEuro = tick(QStringLiteral("&Conversion Euro / Franc"), &LayoutItem::currency);
}

void FontsPanel::applyChange(const std::function<void(LayoutItem&)>& change)
{
    // Nothing goes out while showItem fills the controls, nor before `apply` is set.
    if (!showing_ && apply)
        apply(change);
}

void FontsPanel::applySize(int typed)
{
    const int size = clampFontSize(typed);
    txtPolices->setText(QString::number(size));
    applyChange([size](LayoutItem& i) { i.fontSize = size; });
}

void FontsPanel::showItem(const LayoutItem* item)
{
    if (!item)
        return;
    showing_ = true;
    // MatchFixedString compares whole names without regard to case.
    const QList<QListWidgetItem*> faces = lstPolices->findItems(item->fontName, Qt::MatchFixedString);
    if (!faces.isEmpty())
        lstPolices->setCurrentItem(faces.first());
    txtPolices->setText(QString::number(item->fontSize));
    chkGras->setChecked(item->bold);
    chkItalique->setChecked(item->italic);
    chkSouligne->setChecked(item->underline);
    formatShown_ = item->format;
    txtFormat->setText(item->format);
    // There are three buttons, so an alignment above 2 shows on the last one: 3 gives min(3, 2) =
    // 2.
    optAlign[size_t(std::min(textAlignment(*item), 2))]->setChecked(true);
    chkEuro->setChecked(item->currency);
    showing_ = false;
}
