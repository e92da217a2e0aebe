/*
 * Gives the stock tests short helpers that insert an ElementStock row and read one figure or count
 * back from the database.
 */
#pragma once

#include "library/LibraryFixture.h"

// Supplies and their stock rows in an open company; decimals 2, 2, 2.
class StockTest : public LibraryTest {
protected:
    StockTest() : LibraryTest({"ElementPrixAchat", "Fournisseur"}) {}

    void stock(const QString& code, double appro, double conso, double pamp, double seuil = 0, double normale = 0)
    {
        add("ElementStock", {{"CodeElem", code}, {"QttAppro", appro}, {"QttConso", conso}, {"PAMP", pamp},
                             {"SeuilSecu", seuil}, {"QteNormale", normale}});
    }
    // The column name goes into the query as it is. A missing row reads as 0, so a test for
    // absence must check isNull on value() instead.
    double state(const QString& code, const QString& name)
    {
        return value(QStringLiteral("SELECT %1 FROM ElementStock WHERE CodeElem = '%2'").arg(name, code)).toDouble();
    }
    int count(const QString& sql) { return value(sql).toInt(); }
};
