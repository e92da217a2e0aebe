#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The parameter form of a script ("FORM", "DEMANDER", "FINFORM"): the
// questions the language asks, answered by the list layer's parameter
// window through the modal seam.
namespace printing::language {

struct FormParameter {
    QString caption;
    QString variable;
    QString type;           // a word ("Numérique", "Date"...) or a number
    QVariant defaultValue;
    QString extra;
};

// "DAT" 2, "NUM" 1, "TEX" 0, "MUL" 3 (first three letters, any case), a
// number 0 to 7 as given; anything else 0.
int parameterType(const QString& type);

// The global a parameter becomes: a number for type 1 (0 when the entry is
// not numeric), else the text.
QVariant parameterValue(const FormParameter& parameter, const QVariant& entered);

struct EditionParameterRequest {
    using Answer = std::optional<QList<QVariant>>;   // none when cancelled
    QString title;
    QList<FormParameter> parameters;
};

inline const QString kParameterFormTitle = QStringLiteral("Saisie des paramètres d'édition");

} // namespace printing::language
