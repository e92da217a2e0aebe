/*
 * Connects the footer and the header to their VAT windows by filling one hook in each. Until
 * install() has run, these hooks do not lead to the windows.
 */
#include "documents/vatwindow/VatWindows.h"

#include "documents/footerwindow/FooterHooks.h"
#include "documents/footerwindow/frmDFPied.h"
#include "documents/header/HeaderHooks.h"
#include "documents/header/frmDFEntete.h"
#include "documents/vatwindow/frmDFTva.h"
#include "documents/vatwindow/frmDFTvaEntete.h"

namespace vatwindows {

void install()
{
    footer::hooks().tva = [](frmDFPied* pied) {
        const DocumentFooter& f = pied->footer();
        const TotauxDocument& t = f.figures().totaux;
        const bool euro = f.affEuro();
        // Not deleted here: the window frees itself on closing.
        auto* window = new frmDFTva(pied);
        // The amounts by code are picked in the displayed currency here, while the two totals go
        // through shown().
        window->ActiveForm(f.header().taux, euro ? t.HTNetEuro : t.HTNet, euro ? t.TVAEuro : t.TVA,
                           f.shown(f.figures().totalHTNet), f.shown(f.figures().totalTVA), pied, f.typeDF());
    };
    header::hooks().tvaEntete = [](frmDFEntete* entete, const QString& typeDF, const QString& formatTva,
                                   const QString& listeTvaElement) {
        auto* window = new frmDFTvaEntete(entete);
        window->ActiveForm(entete, typeDF, formatTva, listeTvaElement);
    };
}

} // namespace vatwindows
