#pragma once

#include "core/format/Arrondit.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/RecalculeBloc.h"

// Priced lines out of section, each at cost `deb` with 10 % overheads and
// 20 % profit (a sale price of deb × 1.32); the store is checked after
// every operation.
class PricedLines {
public:
    PricedLines() { store.setInvariantChecks(true); }

    int add(QChar type, double qte, double deb, quint8 nivOuv = 0)
    {
        LigneDocument l = body::LineStore::emptyRecord();
        l.NumBuf = store.count() + 1;
        l.Type = type;
        l.IdTranche = QStringLiteral("00");
        l.NivTr = 1;
        l.NivOuv = nivOuv;
        l.Qte = qte;
        l.Prix.Deb = deb;
        l.Prix.Fg = 10;
        l.Prix.Ben = 20;
        l.Prix.coef = 1.32;
        l.Prix.Pr = Arrondit(deb * 1.1, 2);
        l.Prix.Pv = Arrondit(deb * 1.32, 2);
        l.Prix.PvNet = l.Prix.Pv;
        store.append(l);
        store.setLastId(store.count());
        return store.count();
    }
    const LigneDocument& at(int n) const { return store.line(n); }

    body::LineStore store;
    body::RecalculSettings s;
};
