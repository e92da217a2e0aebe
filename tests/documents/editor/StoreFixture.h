#pragma once

#include "documents/editor/LineStore.h"

#include <QStringList>
#include <gtest/gtest.h>

// A small body, checked after every operation:
//  1  free line outside sections         6   sub-work "o" (NivOuv 2)
//  2  section "01"                       7     equipment (NivOuv 2)
//  3    work "O" (NivOuv 1)              8   subtotal "02" closing 3 to 8
//  4    its text "Ö"                     9  section "03", not printed, option
//  5    supply (NivOuv 1)               10    labour
inline body::LineStore smallBody()
{
    using namespace body;
    LineStore s;
    s.setInvariantChecks(true);
    auto add = [&s](QChar type, const char* tranche, const char* ssTotal, int nivOuv) {
        LigneDocument l = LineStore::emptyRecord();
        l.NumBuf = s.count() + 1;
        l.Type = type;
        l.IdTranche = QString::fromLatin1(tranche);
        l.IdSsTotal = QString::fromLatin1(ssTotal);
        l.NivTr = 1;
        l.NivOuv = static_cast<quint8>(nivOuv);
        s.append(l);
        return s.count();
    };
    add(u' ', "00", "", 0);
    s.addSection({add(kSection, "01", "", 0), kSection, 1, QStringLiteral("1")}, QStringLiteral("01"));
    add(kWork, "01", "02", 1);
    add(kWorkText, "01", "02", 1);
    add(u'F', "01", "02", 1);
    add(kSubWork, "01", "02", 2);
    add(u'A', "01", "02", 2);
    s.addSection({add(kSubtotal, "01", "02", 0), kSubtotal, 1, QString()}, QStringLiteral("02"));
    const int t3 = add(kSection, "03", "", 0);
    s.at(t3).Drapeaux.NonEdit = true;
    s.at(t3).Drapeaux.Variante = true;
    s.addSection({t3, kSection, 1, QStringLiteral("2")}, QStringLiteral("03"));
    add(u'M', "03", "", 0);
    s.setLastId(s.count());
    s.checkInvariants();
    return s;
}

// The line of each section entry after entry 0, and the codes.
inline QString sectionsOf(const body::LineStore& s)
{
    QStringList lignes;
    for (std::size_t k = 1; k < s.sections().size(); ++k)
        lignes << QString::number(s.sections()[k].ligne);
    return lignes.join(QLatin1Char(',')) + QLatin1Char('|') + s.sectionCodes();
}
