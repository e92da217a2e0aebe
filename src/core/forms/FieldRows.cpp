/*
 * Lays out entry rows in a two-column grid, captions first. addFieldRow places widgets already
 * made, while addCaptionedFields creates the captions and fields itself.
 */
#include "core/forms/FieldRows.h"

#include "platform/ctl/StdSais.h"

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
    // The stretch takes the spare width, so the widgets stay at the left.
    box->addStretch();
    grid->addLayout(box, row, 1);
}

void addCaptionedFields(QWidget* form, QGridLayout* grid, std::initializer_list<const char*> texts, QLabel** captions,
                        ctl::StdSais** fields)
{
    // Array index, name suffix and grid row in one: the rows start at 0, and both arrays need a
    // place for each text.
    int i = 0;
    for (const char* text : texts) {
        // No buddy yet: the field is made next and linked after.
        captions[i] = fieldCaption(form, QString::fromUtf8(text), i, nullptr);
        fields[i] = new ctl::StdSais(form);
        fields[i]->setObjectName(QStringLiteral("Saisie%1").arg(i));
        captions[i]->setBuddy(fields[i]);
        grid->addWidget(captions[i], i, 0);
        grid->addWidget(fields[i], i, 1);
        ++i;
    }
}

} // namespace forms
