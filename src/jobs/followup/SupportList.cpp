/*
 * Edits the list by splitting it into codes, changing them and joining them again, so that what is
 * written has a single tab between codes and one at both ends.
 */
#include "jobs/followup/SupportList.h"

namespace followup {

namespace {

const QChar kTab = QLatin1Char('\t');

QString framed(const QString& code)
{
    return kTab + code + kTab;
}

// No codes give an empty string, not two bare tabs.
QString listOf(const QStringList& codes)
{
    return codes.isEmpty() ? QString() : kTab + codes.join(kTab) + kTab;
}

} // namespace

QStringList supportCodes(const QString& list)
{
    // The outer tabs would otherwise yield blank codes.
    return list.split(kTab, Qt::SkipEmptyParts);
}

bool holdsSupport(const QString& list, const QString& code)
{
    return !code.isEmpty() && list.contains(framed(code));
}

QString withSupport(const QString& list, const QString& code)
{
    QStringList codes = supportCodes(list);
    if (!code.isEmpty() && !codes.contains(code))
        codes.append(code);
    return listOf(codes);
}

QString withoutSupport(const QString& list, const QString& code)
{
    QStringList codes = supportCodes(list);
    codes.removeAll(code);
    return listOf(codes);
}

int supportRank(const QString& list, const QString& code)
{
    // indexOf gives -1 for a missing code, hence 0.
    return int(supportCodes(list).indexOf(code)) + 1;
}

} // namespace followup
