#pragma once

#include <QString>

#include <functional>
#include <optional>

class frmDFPied;

// The windows the footer opens that come with other windows: each is filled
// by the layer that builds it; until then the footer says it is not there.
namespace footer {

struct FooterHooks {
    // The footer-lines window (Alt+P); it answers through `RetourPostes`.
    std::function<void(frmDFPied*)> postes;
    // The VAT breakdown of the document (Alt+T).
    std::function<void(frmDFPied*)> tva;
    // The letter editor of the footer letter (`FromDevFac`): the edited
    // text, or nothing when unchanged. None: a plain memo editor.
    std::function<std::optional<QString>(frmDFPied*, const QString& titre, const QString& lettre, bool readOnly)> lettre;
};

FooterHooks& hooks();

} // namespace footer
