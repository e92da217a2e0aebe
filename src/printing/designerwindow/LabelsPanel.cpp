/*
 * Edits the five numbers of a label sheet. setFields and fields carry them between LabelFields and
 * txtEtiq by position, so the captions, the values and the struct's members must keep the same
 * order. The panel filters its fields' key presses to make Enter walk through them.
 */
#include "printing/designerwindow/LabelsPanel.h"

#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace printing::designer;

LabelsPanel::LabelsPanel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("panEtiq"));
    setWindowTitle(QStringLiteral("Etiquettes"));
    const char16_t* captions[] = {u"Largeur étiquette:", u"Hauteur étiquette:", u"Espacement horiz.:",
                                  u"Espacement vertic.:", u"Nombre étiq. front :"};
    auto* form = new QFormLayout;
    for (size_t i = 0; i < txtEtiq.size(); ++i) {
        auto* field = new ctl::StdSais;
        field->setObjectName(QStringLiteral("txtEtiq%1").arg(i));
        // The first four fields are measures and the fifth is a count, hence its own format.
        field->setEntryFormat(i < 4 ? QStringLiteral("N3.1 Plg=0->") : QStringLiteral("N1.0 Cad=G Plg=1->"));
        field->installEventFilter(this);
        txtEtiq[i] = field;
        form->addRow(new QLabel(QString::fromUtf16(captions[i])), field);
    }
    btnValider = new ctl::StdBout(QStringLiteral("&Valider;F2"), this);
    btnAnnuler = new ctl::StdBout(QStringLiteral("&Annuler;Ech"), this);
    // Enter is dealt with in eventFilter, so no button may claim it as the default.
    for (ctl::StdBout* b : {btnValider, btnAnnuler})
        b->setAutoDefault(false);
    connect(btnValider, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnValider);
    buttons->addWidget(btnAnnuler);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
}

void LabelsPanel::setFields(const LabelFields& f)
{
    // The count travels as a double like the measures; fields() casts it back to int, which drops
    // any fraction.
    const double values[] = {f.width, f.height, f.gapAcross, f.gapDown, double(f.across)};
    for (size_t i = 0; i < txtEtiq.size(); ++i)
        txtEtiq[i]->setValeur(values[i]);
}

LabelFields LabelsPanel::fields() const
{
    return {txtEtiq[0]->valeur(), txtEtiq[1]->valeur(), txtEtiq[2]->valeur(), txtEtiq[3]->valeur(),
            int(txtEtiq[4]->valeur())};
}

void LabelsPanel::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool LabelsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Enter leaves a field for the next one; on the last it validates.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtEtiq.back()) {
                // Enter does not take the focus out of the last field, so its entry is validated
                // explicitly before the dialog closes.
                txtEtiq.back()->validateEntry();
                accept();
            } else {
                focusNextChild();
            }
            // Consumed, so that neither the field nor the dialog acts on the same Enter again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
