#pragma once

#include <QString>

namespace example {

// Writes the example company: a copy of the company template filled with
// an invented contractor's library, customers, staff and documents, every
// price and total computed by the program's own engines. Throws
// runtime::RuntimeError when a file cannot be made.
void writeExampleCompany(const QString& templateFile, const QString& target);

// Each part, on the open company database.
void writeTaxesAndTerms();
void writeFamilies();
void writeSuppliers();
void writeArticles();
void writeCustomers();
void writeEmployees();
void writeWorks();
void writeCompanySettings();
// The company settings and VAT codes read as the program reads them on
// opening the company.
void loadCompanySettings();
void writeEstimates();
void writeInvoices();

} // namespace example
