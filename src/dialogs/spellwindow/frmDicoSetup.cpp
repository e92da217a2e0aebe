/*
 * Shows the spelling options as tick boxes built from the rows of optionRows, and passes the ticks
 * to ValideOptions only through index 1 of Bouton_Click. Boxes are laid out by box number, while
 * the ticks go back in row order. Every way out handled here, whether a button, the close box or
 * an error on a key, ends in unload.
 */
#include "dialogs/spellwindow/frmDicoSetup.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/errors/GereErreur.h"
#include "core/forms/FormOpening.h"
#include "core/forms/FormKeys.h"
#include "dialogs/spelling/Orthographe.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdCoche.h"
#include "platform/ctl/VirtualKeys.h"

using namespace spelling;

frmDicoSetup::frmDicoSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDicoSetup"));
    setWindowTitle(QStringLiteral("Options du vérificateur d'othographe"));
    auto* layout = new QVBoxLayout(this);
    Coche.resize(int(optionRows().size()));
    // Going by box number keeps the screen order independent of the order of the rows. Each number
    // below the row count needs a row, since a gap would leave a null pointer that Bouton_Click
    // uses.
    for (int box = 0; box < Coche.size(); ++box) {
        for (const OptionRow& row : optionRows()) {
            if (row.box != box)
                continue;
            Coche[box] = new ctl::StdCoche(QString::fromUtf8(row.caption), this);
            Coche[box]->setObjectName(QStringLiteral("Coche"));
            Coche[box]->setProperty("Index", box);
            Coche[box]->setChecked(optionTicked(row));
            layout->addWidget(Coche[box]);
        }
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Bouton = {ctl::boutonIndexe(QStringLiteral("&Annuler;Echap"), 0, this, [this](int i) { Bouton_Click(i); }),
              ctl::boutonIndexe(QStringLiteral("&Valider;Entrée"), 1, this, [this](int i) { Bouton_Click(i); }),
              ctl::boutonIndexe(QStringLiteral("&Défaut;F10"), 2, this, [this](int i) { Bouton_Click(i); })};
    // Added from left to right as Défaut, Valider, Annuler, while Bouton keeps its own index
    // order. Without autoDefault off, QDialog could click the focused button on Enter, past
    // keyPressEvent.
    for (int i : {2, 1, 0}) {
        Bouton[i]->setAutoDefault(false);
        buttons->addWidget(Bouton[i]);
    }
    layout->addLayout(buttons);
}

void frmDicoSetup::Ouvre(QWidget* parent)
{
    auto* options = new frmDicoSetup(parent);
    options->adjustSize();
    // Centred after adjustSize, as the position depends on the final size.
    CentreFeuille(options);
    OuvreFeuille(parent, options, nullptr, kModeModal);
}

void frmDicoSetup::Bouton_Click(int index)
{
    switch (index) {
    case 1: {
        std::array<bool, 7> ticked{};
        // Filled by row, not by box: if the first row had box 5, ticked[0] would take Coche[5].
        for (size_t i = 0; i < optionRows().size(); ++i)
            ticked[i] = Coche[optionRows()[i].box]->isChecked();
        ValideOptions(ticked);
        unload();
        break;
    }
    case 2:
        for (int box = 0; box < Coche.size(); ++box)
            Coche[box]->setChecked(box >= 5);
        break;
    default:
        unload();
        break;
    }
}

void frmDicoSetup::unload()
{
    if (EstFeuilleInscrite(this))
        LibereFeuille(this);
    hide();
    // Deferred because unload runs inside this window's own events and button clicks.
    deleteLater();
}

void frmDicoSetup::keyPressEvent(QKeyEvent* e)
{
    try {
        int code = ctl::virtualKey(e);
        const int shift = int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
        GereToucheFeuille(this, code, shift);
        // These keys stop here: QDialog would answer Escape with reject, which hides the window
        // without going through unload.
        if (code == 0 || e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            return;
        }
    } catch (...) {
        GereErreur(windowTitle() + QStringLiteral(" (FKD)"));
        unload();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmDicoSetup::closeEvent(QCloseEvent* e)
{
    // Refused so that Qt does not close the window itself; unload hides it and frees it.
    e->ignore();
    unload();
}
