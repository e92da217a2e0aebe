#pragma once

#include <QString>
#include <QVariant>

class QWidget;

// Seeks a print layout of the company by type and number; when found, the
// control shows its name. True when found.
bool ChercheParamEdition(const QString& type, const QVariant& numero, QWidget* controle);
