#pragma once

#include "FinanceStandIn.h"
#include "support/SchemaCompany.h"
#include "taxes/vatreport/VatReportData.h"

#include <QDate>
#include <QVariantMap>

#include <map>

// An invoice or estimate: by default 1 200 including VAT, 1 000 excluding
// VAT at 20 % on code 2, in euros, its VAT declared on receipts.
struct CustomerDocument {
    double ttc = 1200;
    // Nothing here checks the amounts against ttc or rates, so a test that changes one keeps the
    // others consistent itself. By default 1000 + 200 = 1200, and 200 is 20 % of 1000.
    std::map<int, std::pair<double, double>> byCode{{2, {1000, 200}}};    // code: HT, VAT
    std::map<int, double> rates{{2, 20}};
    bool tvaEnc = true;
    bool creditNote = false;
    bool euros = true;
};

// A company with customer and supplier documents, the two templates of the
// report's work tables, and the finance program's stand-in.
class VatReportTest : public SchemaCompanyTest {
protected:
    explicit VatReportTest(const QStringList& more = {})
        : SchemaCompanyTest(QStringList{QStringLiteral("Facture"), QStringLiteral("Devis"), QStringLiteral("FactureFour"),
                                        QStringLiteral("FactureFourLigne"), QStringLiteral("SysEditionTVA"),
                                        QStringLiteral("SysCumulTVA")}
                            + more)
    {
    }
    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        finance = std::make_shared<FinanceStandIn>(dir.filePath(QStringLiteral("Financier.mdb")));
        // Looks in todayRates at each call, so a test may still change the map after SetUp. A code
        // absent from the map gives 0: by default code 2 gives 20 and code 0 gives 0.
        settings.rateOf = [this](int code) { return todayRates.count(code) ? todayRates.at(code) : 0.0; };
    }

    using Customer = CustomerDocument;
    void customerDocument(const QString& table, const QString& code, const Customer& c = Customer())
    {
        QVariantMap row{{"Code", code}, {"TotalTTC", c.ttc}, {"CalculEuro", c.euros}};
        // Code k fills the columns HTk and TVAk: the default document sets HT2 = 1000 and TVA2 =
        // 200 and leaves the other codes out of the row.
        for (const auto& [k, amounts] : c.byCode) {
            row[QStringLiteral("HT%1").arg(k)] = amounts.first;
            row[QStringLiteral("TVA%1").arg(k)] = amounts.second;
        }
        for (const auto& [k, rate] : c.rates)
            row[QStringLiteral("Taux%1").arg(k)] = rate;
        // An estimate gets neither flag, so tvaEnc and creditNote have no effect on a Devis row.
        if (table == QLatin1String("Facture")) {
            row[QStringLiteral("TvaEnc")] = c.tvaEnc;
            row[QStringLiteral("Avoir")] = c.creditNote;
        }
        add(table, row);
    }
    void invoice(const QString& code, const Customer& c = Customer()) { customerDocument(QStringLiteral("Facture"), code, c); }

    void supplierInvoice(const QString& code, double ttc, double discount = 0, bool tvaEnc = true, bool creditNote = false)
    {
        add(QStringLiteral("FactureFour"), {{"Code", code}, {"TotalTTC", ttc}, {"CalculEuro", true}, {"TVAEnc", tvaEnc},
                                            {"Avoir", creditNote}, {"Escompte", discount}});
    }
    void supplierLine(const QString& code, int n, double qte, double pa, int codeTva)
    {
        add(QStringLiteral("FactureFourLigne"),
            {{"Code", code}, {"NumLig", n}, {"Qte", qte}, {"PA", pa}, {"CodeTva", codeTva}});
    }

    void receipt(const QString& document, double amount, const QDate& date = QDate(2026, 3, 10),
                 const QString& origin = QStringLiteral("F"), const QString& devise = QStringLiteral("E"))
    {
        // C marks the receipts' side and F the payments' side. The origin is a separate letter: F
        // for an invoice, D for an estimate.
        finance->add(QStringLiteral("C"), origin, document, date, amount, devise);
    }
    void payment(const QString& document, double amount, const QDate& date = QDate(2026, 3, 12))
    {
        finance->add(QStringLiteral("F"), QStringLiteral("A"), document, date, amount);
    }

    // The rows of a work table as field maps, in the order asked.
    QList<QVariantMap> rows(const QString& table, const QString& order)
    {
        QList<QVariantMap> out;
        // The order goes into the SQL as written. It should leave no ties, since tests pick rows
        // by index.
        auto rs = base->OpenRecordset(QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] ORDER BY ") + order,
                                      dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QVariantMap row;
            const dao::Fields fields = rs->Fields();
            for (int i = 0; i < fields.Count(); ++i)
                row.insert(fields[i].Name(), fields[i].Value());
            out << row;
        }
        return out;
    }

    std::shared_ptr<FinanceStandIn> finance;
    taxes::VatReportSettings settings;
    std::map<int, double> todayRates{{1, 5.5}, {2, 20}};
};
