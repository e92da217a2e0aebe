#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

// The check made at every company opening: a franc company past the end of
// the franc period is offered its conversion to euros, and a franc company
// already converted says where its euro copy lives.
namespace taxes {

// What the check opens in the windows above it; the shell fills them.
struct EuroCheckHooks {
    // Runs the conversion at that rate; true once the company is converted.
    std::function<bool(double rate)> startConversion;
    // The company information window, after a conversion.
    std::function<void()> openCompanyInformation;
    // The company list, modal, to choose another company.
    std::function<void()> openCompanyList;
};
EuroCheckHooks& euroCheckHooks();
void resetEuroCheckHooks();

// The folder named under "Nom" of "Dossier Euro" in `ConvEuro.txt` of the
// open company's folder; empty when never converted or unreadable.
QString convertedFolderName();

void VerifieDossierEuro();
void VerifieDossierEuro(const QDate& today);

// The layout language's currency conversion: not provided, always 0.
double ConvertitDevise(double montant, const QVariant& date, const QString& source, const QString& cible,
                       const QString& option1 = QString(), const QString& option2 = QString(),
                       const QString& option3 = QString());

} // namespace taxes
