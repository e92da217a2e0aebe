/*
 * Restricts the common library import window to one trade section. Typing in Corps switches the
 * other fields on or off, and the base class calls avantImport() and then importe() when the user
 * validates.
 */
#include "catalogues/pricelibswindow/frmInterBPC.h"

#include "catalogues/pricelibs/ImportBpc.h"
#include "platform/ctl/StdBout.h"
#include "platform/ctl/StdSais.h"

#include <QApplication>

frmInterBPC::frmInterBPC(QWidget* parent)
    : frmInterBiblio({QStringLiteral("frmInterBPC"), QStringLiteral("Interface BPC (BAT Info)"), QStringLiteral("BPC"),
                      9, true},
                     parent)
{
    Corps = creeCorps();
    connect(Corps, &QLineEdit::textChanged, this, [this] { ActiveControles(); });
    // textChanged has not fired yet for the empty field, so this call sets the initial disabled
    // state.
    ActiveControles();
}

frmInterBPC* frmInterBPC::Ouvre(QWidget* parent)
{
    auto* f = new frmInterBPC(parent);
    return openedOver(parent, f, f->charge(), f->Corps);
}

void frmInterBPC::ActiveControles()
{
    const bool on = !Corps->Text().trimmed().isEmpty();
    // Corps and the quit button Bouton[0] are left out: disabling them would leave no way to type
    // a section or to leave.
    for (QWidget* w : std::initializer_list<QWidget*>{Prefixe, Fournisseur, ParDefaut, FgF, FgMO, FgMat, Ben,
                                                      Repertoire, Bouton[1], Bouton[2]})
        w->setEnabled(on);
}

bool frmInterBPC::avantImport()
{
    // Checked again at validation, so the import does not depend on the state of the controls
    // alone.
    if (!Corps->Text().trimmed().isEmpty())
        return true;
    QApplication::beep();
    return false;
}

void frmInterBPC::importe(pricelibs::ImportBiblio& run)
{
    run.biblio(QString());
    pricelibs::ImporteBpc(run, Corps->Text().trimmed());
}
