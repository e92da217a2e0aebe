#include "dialogs/progress/FrmWaitModal.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/forms/FormOpening.h"

FrmWaitModal::FrmWaitModal(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("FrmWaitModal"));
    Label = new QLabel(this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label);
    setMinimumWidth(300);
}

void FrmWaitModal::ActiveForm(QWidget* parent, const QString& text)
{
    if (parent && parentWidget() != parent)
        setParent(parent, Qt::Dialog);
    Label->setText(text);
    adjustSize();
    CentreFeuille(this);
    show();
    Label->repaint();
}

void FrmWaitModal::FinForm()
{
    Label->clear();
    hide();
}
