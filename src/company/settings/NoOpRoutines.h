#pragma once

#include <QString>
#include <QVariant>

// Routines some forms still call and that do nothing but return.
void ActionVide(const QVariant&, const QVariant&);
int ValidationVide(const QVariant&, const QVariant&, const QVariant&, const QVariant&);
void NotificationVide(const QVariant&, const QVariant&);
QString TexteVide(const QVariant&, const QVariant&, const QVariant&);
// The euro flag of the open company.
bool EstDossierEuro();
