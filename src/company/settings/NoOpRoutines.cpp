/*
 * Returns fixed results, 0 or an empty string, whatever the arguments, and reads the euro flag
 * from the company parameters at each call.
 */
#include "company/settings/NoOpRoutines.h"

#include "company/settings/ParametresSociete.h"

void ActionVide(const QVariant&, const QVariant&) {}

int ValidationVide(const QVariant&, const QVariant&, const QVariant&, const QVariant&)
{
    return 0;
}

void NotificationVide(const QVariant&, const QVariant&) {}

QString TexteVide(const QVariant&, const QVariant&, const QVariant&)
{
    return QString();
}

bool EstDossierEuro()
{
    return companyParameters().DossierEuro;
}
