#pragma once

#include <QString>

// The print engine's flags that the company settings and the general
// options set (its destinations are in the start-up state of the core),
// kept here until the print engine takes them over.
struct PrintFlags {
    bool monochrome = false;
    bool barcodes = false;
};

PrintFlags& printFlags();

// Settings table names of the links, set when the main window starts.
struct LinkTables {
    QString accounting;
    QString financial;
    QString schedule;
    QString modeReg;
    QString paymentModeLines;
};

LinkTables& linkTables();

// The financial link's table names, the only ones the program knows. Set when
// the main window starts and by whatever converts into those tables first.
void setFinancialLinkTables();
