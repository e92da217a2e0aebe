#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace taxes {

// Every label of the form named `nom` reads "Eur" or "FrF": as `enEuro`
// says, or by the open company's currency without it.
void AfficheMonnaie(QWidget* form, const QString& nom, std::optional<bool> enEuro = std::nullopt);

} // namespace taxes
