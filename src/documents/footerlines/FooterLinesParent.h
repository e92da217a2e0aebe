#pragma once

#include "documents/engine/Totaux.h"

// What the footer-lines window asks of the window that opens it.
class FooterLinesParent {
public:
    virtual ~FooterLinesParent() = default;

    // The document's figures the lines are edited against, footer lines
    // valued (`GetInfosPied`).
    virtual TotauxDocument InfosPostes() const = 0;
    // The validated lines come back in a copy of those figures
    // (`RetourPostes`): the parent takes them and recomputes.
    virtual void RetourPostes(const TotauxDocument& infos) = 0;
};
