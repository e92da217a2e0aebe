#pragma once

#include <QString>

#include <functional>

class frmDFEntete;

// What the header window opens that comes with other windows: each is
// filled by the layer that builds that window; until then the header falls
// back on the least it can do itself.
namespace header {

// What the body editor receives with the document (`ActiveScroll`).
struct ActiveScrollCall {
    frmDFEntete* FEntete = nullptr;
    QString TypeDF;
    QString CodeDF;
    QString Titre;
    QString MesDisabled;
    double TransAcompte = 0;
    bool FlagCalcEuro = false;
    QString ListeTvaElement;
    bool FlagMajTva = false;
};

struct HeaderHooks {
    // The body editor; none says the body is not available.
    std::function<void(const ActiveScrollCall&)> activeScroll;
    // The VAT choices of the document (`ActiveForm` of the header's VAT
    // window): the header, its type code, rates list and element list.
    std::function<void(frmDFEntete*, const QString& typeDF, const QString& formatTva, const QString& listeTvaElement)>
        tvaEntete;
    // The header letter editor (`FromDevFac`); it answers through
    // `GetLettre`. None: a plain memo editor.
    std::function<void(frmDFEntete*, const QString& titre, const QString& lettre, bool readOnly)> lettre;
    // The invoice creation choice of a new invoice; false when cancelled.
    // None: a direct invoice.
    std::function<bool(frmDFEntete*)> factureCreer;
};

HeaderHooks& hooks();

} // namespace header
