#pragma once

#include <QStringList>
#include <optional>

class QWidget;

// For each key, the first button of the form whose key label contains it:
// with a state, its own enabled state is kept in its tag and it takes the
// state; without, it takes back the state kept.
void InitialiseBoutonsFiche(QWidget* feuille, std::optional<bool> etat = std::nullopt,
                            const QStringList& touches = {QStringLiteral("Sup"), QStringLiteral("F3")});

// Enables or disables the form, greying its buttons while it is disabled.
void ActiveFiche(QWidget* feuille, bool active);
