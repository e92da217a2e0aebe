/*
 * Turns a sales invoice into a balanced set of accounting records. The lines are first gathered
 * into revenue per account and VAT code; a progress invoice then loses the revenue of the previous
 * one, and footer lines scale what is left. Rounding differences are spread so that revenue meets
 * the invoice's net totals, first by VAT code and then overall. VAT is split between the part due
 * now and the part held with the retention, and the customer record takes the total less the
 * retention. The order matters, as each stage works on the amounts left by the one before.
 */
#include "links/transfer/SalesEntries.h"

#include "links/transfer/Amounts.h"

#include <algorithm>
#include <cmath>

namespace accountingtransfer {

namespace {

// An open section or work around the current line. sectionLevel serves sections only; works carry
// 0 there, as their depth is their place in the list.
struct Level {
    int sectionLevel;
    double coefficient;
    bool excluded;
};

QString defaultAccount(QChar type, const SalesAccounts& a)
{
    QString account;
    if (type == QLatin1Char('M'))
        account = a.labour;
    else if (type == QLatin1Char('A'))
        account = a.equipment;
    else if (type == QLatin1Char('O'))
        account = a.works;
    else
        account = a.supplies;
    // A configured account wins. Otherwise labour, equipment and works fall back on 706, and the
    // rest on 707.
    if (!account.isEmpty())
        return account;
    const bool services = type == QLatin1Char('M') || type == QLatin1Char('A') || type == QLatin1Char('O');
    return services ? QStringLiteral("706000000") : QStringLiteral("707000000");
}

QString lineAccount(const SalesLine& line, QChar kind, const SalesAccounts& a)
{
    // The line's own account comes first, then the one tied to its VAT code, then the default of
    // its kind. Works ('O') skip the middle step.
    if (!line.account.isEmpty())
        return line.account;
    if (a.accountOfVat && (kind == QLatin1Char('F') || kind == QLatin1Char('M') || kind == QLatin1Char('A'))) {
        const QString account = a.accountOfVat(line.vatCode, kind);
        if (!account.isEmpty())
            return account;
    }
    return defaultAccount(kind, a);
}

void add(std::vector<RevenueEntry>& entries, const QString& account, int vatCode, double amount, int decimals)
{
    // Account and VAT code together form the key: one account sold at two rates gives two entries,
    // which the spread by VAT code relies on.
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const RevenueEntry& e) { return e.account == account && e.vatCode == vatCode; });
    if (it == entries.end())
        entries.push_back({account, vatCode, amount});
    else
        it->amount = roundAmount(it->amount + amount, decimals);
}

bool spreadExcluded(const QString& account)
{
    // These accounts take no part in the spread by VAT code, but the last spread over the overall
    // total does include them.
    return account.startsWith(QLatin1String("758")) || account.startsWith(QLatin1String("658"));
}

// Spreads a difference over some entries, a share each per pass, until
// nothing is left or a pass changes nothing.
void spreadOverEntries(std::vector<RevenueEntry>& entries, const std::vector<size_t>& targets, double difference,
                       int decimals)
{
    const double unit = std::pow(10.0, -std::max(decimals, 0));
    double remaining = roundAmount(difference, decimals);
    while (remaining != 0 && !targets.empty()) {
        const double before = remaining;
        // The share is rounded but is at least one unit, so small differences still move. With 2
        // decimals, 0.05 over three entries gives a share of 0.02, and the entries receive 0.02,
        // 0.02 and 0.01.
        const double share =
            std::max(std::fabs(roundAmount(remaining / double(targets.size()), decimals)), unit) * (remaining < 0 ? -1 : 1);
        for (const size_t i : targets) {
            if (remaining == 0)
                break;
            const double part = std::fabs(share) > std::fabs(remaining) ? remaining : share;
            entries[i].amount = roundAmount(entries[i].amount + part, decimals);
            remaining = roundAmount(remaining - part, decimals);
        }
        if (remaining == before)
            break;
    }
}

double sumOf(const std::vector<RevenueEntry>& entries, int vatCode = -1)
{
    // A negative code sums all entries. The result is not rounded; the spreading function rounds
    // the difference made from it.
    double s = 0;
    for (const RevenueEntry& e : entries)
        if (vatCode < 0 || e.vatCode == vatCode)
            s += e.amount;
    return s;
}

QString retentionVatAccount(int code, const SalesAccounts& a, const VatTable& vat)
{
    const QString& root = a.retentionVatRoot;
    if (root.size() >= 9)
        return root;
    if (a.retentionVatSuffix) {
        const QString collected = vat[code].collected.isEmpty() ? QStringLiteral("445700000") : vat[code].collected;
        return CompteSuffixe(root, collected, collected.left(4));
    }
    // The root is filled with zeros to 8 characters and the VAT code is added as the ninth: "4458"
    // with code 2 gives "445800002".
    return root.leftJustified(8, QLatin1Char('0'), true) + QString::number(code);
}

// One entry per account, its rates together, in the order accounts first
// appear.
std::vector<RevenueEntry> perAccount(const std::vector<RevenueEntry>& entries, int decimals)
{
    // A merged entry keeps the VAT code of the first one met, so sums by code no longer mean
    // anything afterwards; this must follow the spread by VAT code.
    std::vector<RevenueEntry> merged;
    for (const RevenueEntry& e : entries) {
        auto it = std::find_if(merged.begin(), merged.end(),
                               [&](const RevenueEntry& m) { return m.account == e.account; });
        if (it == merged.end())
            merged.push_back(e);
        else
            it->amount = roundAmount(it->amount + e.amount, decimals);
    }
    return merged;
}

// The VAT code of an account that had revenue on the previous invoice and
// has none on this one: the code whose entries most exceed its increase.
int fallenCode(const std::vector<RevenueEntry>& entries, const std::array<double, 6>& increase)
{
    int code = 0;
    double most = 0;
    for (int i = 0; i < 6; ++i) {
        // If code 1 has entries of 500 for an increase of 300, and code 2 has 100 for 100, code 1
        // is 200 over and is chosen. Code 0 is returned when no code is over.
        const double over = sumOf(entries, i) - increase[size_t(i)];
        if (over > most) {
            most = over;
            code = i;
        }
    }
    return code;
}

} // namespace

std::vector<RevenueEntry> CalculeVentesFacture(const SalesInvoice& invoice, const SalesAccounts& accounts,
                                               int decimals)
{
    std::vector<RevenueEntry> entries;
    std::vector<Level> sections;
    std::vector<Level> works; // the work, then its sub-work
    for (const SalesLine& line : invoice.lines) {
        const QChar t = line.type;
        if (t == QLatin1Char('T')) {
            // A new section closes those at its own level or deeper: with levels 1, 2 and 3 open,
            // a section of level 2 leaves only level 1 around it.
            while (!sections.empty() && sections.back().sectionLevel >= line.sectionLevel)
                sections.pop_back();
            sections.push_back({line.sectionLevel, line.quantity, line.excluded});
            works.clear();
            continue;
        }
        const bool work = t == QLatin1Char('O');
        const bool subWork = t == QLatin1Char('o');
        const bool article = t == QLatin1Char('F') || t == QLatin1Char('M') || t == QLatin1Char('A') || t == QLatin1Char(' ');
        // Subtotals and text lines carry no amount.
        if (!work && !subWork && !article)
            continue;
        // A component lies at the level of the work or sub-work that holds
        // it: it is worth its quantity times theirs.
        const bool component = article && line.workLevel > 0;
        // Leaves open only what encloses this line: nothing for a work, the work for a sub-work.
        // An article keeps as many as its workLevel says: 0 closes them all, 1 keeps the work, 2
        // the sub-work too. The minimum prevents growth when a level was never opened.
        if (work)
            works.clear();
        else if (subWork)
            works.resize(std::min<size_t>(works.size(), 1));
        else
            works.resize(std::min<size_t>(works.size(), size_t(std::max(line.workLevel, 0))));

        // The enclosing quantities multiply: a component of 4 at 5.00, in a work of 3 inside a
        // section of 2, is worth 4 x 5.00 x 6 = 120.00. One excluded level excludes all it holds.
        double coefficient = 1;
        bool excluded = line.excluded;
        for (const Level& l : sections) {
            coefficient *= l.coefficient;
            excluded = excluded || l.excluded;
        }
        for (const Level& l : works) {
            coefficient *= l.coefficient;
            excluded = excluded || l.excluded;
        }
        // Pushed after the product above, or the work's own quantity would count twice, and before
        // the skip below, so that components see it even when the work itself is not posted.
        if (work || subWork)
            works.push_back({0, line.quantity, line.excluded});

        // A work is posted whole or by its components, never both; a
        // sub-work's price is in its work's, its components among the work's.
        bool posted = true;
        if (work)
            posted = accounts.worksAsAWhole;
        else if (subWork)
            posted = false;
        else if (component)
            posted = !accounts.worksAsAWhole;
        if (!posted || excluded)
            continue;
        const QChar kind = t == QLatin1Char(' ') ? QLatin1Char('F') : t;
        const double amount = roundAmount(line.quantity * line.amount * coefficient, decimals);
        if (amount == 0)
            continue;
        // Codes index arrays of six rates later on, so one outside 0 to 5 is brought to 0.
        const int code = line.vatCode >= 0 && line.vatCode <= 5 ? line.vatCode : 0;
        add(entries, lineAccount(line, kind, accounts), code, amount, decimals);
    }
    return entries;
}

SalesPieceResult ecrituresFacture(const SalesInvoice& invoice, const SalesAccounts& accounts, const VatTable& vat,
                                  int decimals)
{
    SalesPieceResult result;
    std::vector<RevenueEntry> entries = CalculeVentesFacture(invoice, accounts, decimals);

    // The code with the largest amount before tax, the lowest code winning a tie. On a progress
    // invoice this looks at the whole amount, not at the increase.
    int mainCode = 0;
    for (int i = 1; i <= 5; ++i)
        if (invoice.ht[i] > invoice.ht[mainCode])
            mainCode = i;
    // Taken before the previous revenue comes off and before the footer, so it holds this
    // invoice's full line revenue per account.
    for (const RevenueEntry& e : entries)
        result.history[e.account] = roundAmount(result.history[e.account] + e.amount, decimals);

    std::array<double, 6> ht = invoice.ht;
    if (invoice.progress) {
        for (int i = 0; i < 6; ++i)
            ht[i] = roundAmount(ht[i] - invoice.previousHT[i], decimals);
        // The previous invoice's revenue comes off its own account: what the
        // account's rates cannot take leaves it below zero, to be written as
        // a reversal of that account and never taken from another.
        std::vector<std::pair<QString, double>> gone; // no revenue on this invoice
        for (const auto& [account, previous] : invoice.previousRevenue) {
            double rest = roundAmount(previous, decimals);
            RevenueEntry* last = nullptr;
            for (RevenueEntry& e : entries) {
                if (e.account != account)
                    continue;
                last = &e;
                // A previous 100 against entries of 60 and 30 takes both down to 0; the 10 left
                // over then brings the last one to -10. A negative previous amount goes whole to
                // the first entry.
                const double taken = rest > 0 ? std::min(rest, std::max(e.amount, 0.0)) : rest;
                e.amount = roundAmount(e.amount - taken, decimals);
                rest = roundAmount(rest - taken, decimals);
            }
            if (rest == 0)
                continue;
            if (last)
                last->amount = roundAmount(last->amount - rest, decimals);
            else
                gone.emplace_back(account, rest);
        }
        // Done once all other accounts are reduced, because fallenCode compares what remains with
        // the increase. Each entry added counts in the choice made for the next.
        for (const auto& [account, rest] : gone)
            entries.push_back({account, fallenCode(entries, ht), -rest});
    }

    for (const FooterLine& f : invoice.footer) {
        if (f.percent == 0)
            continue;
        // A positive line not meant for all codes weighs on the main code alone, by its amount: 50
        // on 1000 gives a factor of 1.05. The others apply their percentage to all entries: -10
        // gives 0.9. Successive factors compound.
        if (f.percent > 0 && !f.onAllCodes) {
            if (ht[mainCode] == 0)
                continue;
            const double factor = 1 + f.amount / ht[mainCode];
            for (RevenueEntry& e : entries)
                if (e.vatCode == mainCode)
                    e.amount = roundAmount(e.amount * factor, decimals);
        } else {
            const double factor = 1 + f.percent / 100;
            for (RevenueEntry& e : entries)
                e.amount = roundAmount(e.amount * factor, decimals);
        }
    }

    for (int code = 0; code < 6; ++code) {
        std::vector<size_t> targets;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].vatCode == code && !spreadExcluded(entries[i].account))
                targets.push_back(i);
        // Brings each code's entries to its net total. A code with no entry to adjust keeps its
        // difference, which the overall spread below takes up.
        spreadOverEntries(entries, targets, invoice.htNet[code] - sumOf(entries, code), decimals);
    }
    // A progress invoice sends the increase of each account, whatever the
    // rates that share it: rate by rate, one account could be debited and
    // credited in the same piece.
    if (invoice.progress)
        entries = perAccount(entries, decimals);
    {
        std::vector<size_t> all;
        for (size_t i = 0; i < entries.size(); ++i)
            all.push_back(i);
        spreadOverEntries(entries, all, invoice.totalHTNet - sumOf(entries), decimals);
    }

    // The retention is a share of the total with tax. At 5 % of 1200.00, made of 1000.00 and
    // 200.00 of VAT, it is 60.00: 50.00 before tax and 10.00 of VAT. The code below then finds
    // 190.00 of VAT due now and 10.00 held.
    const double retention = roundAmount(invoice.totalTTC * invoice.retentionRate / 100, decimals);
    std::array<double, 6> paidVat{};
    std::array<double, 6> retainedVat{};
    double retainedTotal = 0;
    if (!accounts.retentionVatRoot.isEmpty() && invoice.retentionRate != 0) {
        for (int i = 0; i < 6; ++i) {
            const double base = invoice.htNet[i] - roundAmount(invoice.htNet[i] * invoice.retentionRate / 100, decimals);
            paidVat[i] = roundAmount(base * vat[i].rate / 100, decimals);
            retainedVat[i] = roundAmount(invoice.tva[i] - paidVat[i], 2);
        }
        retainedTotal = roundAmount(retention - roundAmount(invoice.totalHTNet * invoice.retentionRate / 100, decimals),
                                    decimals);
    } else {
        // Without an account for the VAT held, or without a retention, all the VAT is due now and
        // retainedVat stays at zero.
        paidVat = invoice.tva;
    }
    const double paidTotal = roundAmount(invoice.totalTVA - retainedTotal, decimals);
    const auto spreadVat = [&](std::array<double, 6>& values, double total) {
        // Only codes that already carry VAT receive the rounding difference, so no rate absent
        // from the invoice gains a record.
        std::vector<int> codes;
        double sum = 0;
        for (int i = 0; i < 6; ++i) {
            sum += values[i];
            if (values[i] != 0)
                codes.push_back(i);
        }
        spreadInTenths(values, codes, total - sum, decimals);
    };
    spreadVat(paidVat, paidTotal);
    spreadVat(retainedVat, retainedTotal);

    double customer = 0;
    for (const RevenueEntry& e : entries)
        customer += e.amount;
    for (int i = 0; i < 6; ++i)
        customer += paidVat[i] + retainedVat[i];
    customer = roundAmount(customer - retention, decimals);
    // The customer record must match the invoice's own total less the retention. If the other
    // records add up differently, the gap stays visible in pieceBalance.
    const double expected = roundAmount(invoice.totalTTC - retention, decimals);
    if (customer != expected)
        customer = expected;

    // Debit positive for an invoice; a credit note takes the other side.
    const double side = invoice.creditNote ? -1 : 1;
    const QString customerAccount =
        invoice.customerAccount.isEmpty() ? QStringLiteral("411000000") : invoice.customerAccount;
    Piece& piece = result.piece;
    if (customer != 0)
        piece.push_back({customerAccount, side * customer, invoice.customerName, {}, {}, true});
    if (retention != 0) {
        QString account = accounts.retention.isEmpty() ? QStringLiteral("411700000") : accounts.retention;
        // A short account is completed from the customer's account, so the retention can follow
        // that customer.
        if (account.size() < 9)
            account = CompteSuffixe(account, customerAccount, QStringLiteral("411"));
        piece.push_back({account, side * retention, QStringLiteral("Retenue de Garantie"), {}, {}, true});
    }
    // An entry below zero changes side by its sign alone: on an invoice it becomes a debit, which
    // is how the reversal of a fallen account is written.
    for (const RevenueEntry& e : entries)
        if (e.amount != 0)
            piece.push_back({e.account, -side * e.amount, QStringLiteral("Vente"), {}, {}, false});
    for (int i = 0; i < 6; ++i) {
        if (paidVat[i] == 0)
            continue;
        // The invoice's VAT regime chooses between two accounts of the same rate, with a general
        // one when the chosen account is empty.
        QString account = invoice.vatOnReceipt ? vat[i].collectedOnReceipt : vat[i].collected;
        if (account.isEmpty())
            account = QStringLiteral("445700000");
        const QString label = QStringLiteral("Tva Collectée ") + rateText(vat[i].rate) + QStringLiteral(" %");
        piece.push_back({account, -side * paidVat[i], label, label, {}, false});
    }
    for (int i = 0; i < 6; ++i) {
        if (retainedVat[i] == 0)
            continue;
        const QString label = QStringLiteral("Tva Collectée R.G. ") + rateText(vat[i].rate) + QStringLiteral(" %");
        piece.push_back({retentionVatAccount(i, accounts, vat), -side * retainedVat[i], label, label, {}, false});
    }
    return result;
}

} // namespace accountingtransfer
