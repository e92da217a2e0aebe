#pragma once

#include "documents/engine/LigneDocument.h"

#include <vector>

// Small builders so fixtures read as the lines of a document.
inline LigneDocument ligne(QChar type, double qte, double deb, double pr, double pv, double pvNet, int tva,
                           quint8 nivOuv = 0)
{
    LigneDocument l;
    l.Type = type;
    l.Qte = qte;
    l.Prix.Deb = deb;
    l.Prix.Pr = pr;
    l.Prix.Pv = pv;
    l.Prix.PvNet = pvNet;
    l.Tva = static_cast<quint8>(tva);
    l.NivOuv = nivOuv;
    return l;
}

inline LigneDocument section(double deb, double pr, double pv, double pvNet, quint8 niveau = 1)
{
    LigneDocument l = ligne(QLatin1Char('T'), 1, deb, pr, pv, pvNet, 0);
    l.NivTr = niveau;
    return l;
}

// The reference estimate of these tests, checked by hand:
//  0  free line before any section     2 x 15.00, VAT 1
//  1  section                           own figures = its content
//  2    work x3 (own 77.00 net)         VAT 1
//  3      supply 2 x 8.00               VAT 1
//  4      labour 1.5 x 30.00, 1 h       VAT 1
//  5      sub-work x1 (own 16.00)       VAT 2
//  6        equipment 4 x 4.00, 0.5 h   VAT 2
//  7    supply bought from its supplier 10 x 9.00 net (10.00 gross), VAT 2
//  8    option line 1 x 100.00          VAT 1 (not in the totals)
//  9    subtotal carrying figures       (never summed)
inline std::vector<LigneDocument> referenceEstimate()
{
    std::vector<LigneDocument> l;
    l.push_back(ligne(QLatin1Char(' '), 2, 10, 12, 15, 15, 1));
    l.push_back(section(220, 264.5, 331, 321));
    l.push_back(ligne(QLatin1Char('O'), 3, 50, 61.5, 77, 77, 1, 1));
    l.push_back(ligne(QLatin1Char('F'), 2, 5, 6, 8, 8, 1, 1));
    LigneDocument mo = ligne(QLatin1Char('M'), 1.5, 20, 25, 30, 30, 1, 1);
    mo.Temps = 1;
    l.push_back(mo);
    l.push_back(ligne(QLatin1Char('o'), 1, 10, 12, 16, 16, 2, 2));
    LigneDocument mat = ligne(QLatin1Char('A'), 4, 2.5, 3, 4, 4, 2, 2);
    mat.Temps = 0.5;
    l.push_back(mat);
    LigneDocument st = ligne(QLatin1Char('F'), 10, 7, 8, 10, 9, 2);
    st.FourSsTrait = QStringLiteral("STRAIT01");
    l.push_back(st);
    LigneDocument option = ligne(QLatin1Char(' '), 1, 80, 90, 100, 100, 1);
    option.Drapeaux.Variante = true;
    l.push_back(option);
    l.push_back(ligne(QLatin1Char('S'), 1, 0, 0, 999, 999, 1));
    for (std::size_t i = 1; i < l.size(); ++i)
        l[i].IdTranche = QStringLiteral("01");
    return l;
}
