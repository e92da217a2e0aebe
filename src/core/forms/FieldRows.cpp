#include "core/forms/FieldRows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace forms {

QLabel* fieldCaption(QWidget* form, const QString& text, int index, QWidget* buddy)
{
    auto* label = new QLabel(text, form);
    label->setObjectName(QStringLiteral("Texte%1").arg(index));
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

void addFieldRow(QGridLayout* grid, int row, QLabel* caption, std::initializer_list<QWidget*> widgets)
{
    grid->addWidget(caption, row, 0);
    auto* box = new QHBoxLayout;
    for (QWidget* w : widgets)
        box->addWidget(w);
    box->addStretch();
    grid->addLayout(box, row, 1);
}

} // namespace forms
