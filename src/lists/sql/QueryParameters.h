#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QObject;

namespace lists {

// One parameter declared by a query: its name, type code (3 integer, 2 byte,
// 4 long, 6 single, 7 double, 5 currency, 10 text, 8 date) and value.
struct QueryParameter {
    QString name;
    int type = 10;
    QVariant value;
};

// The declarations of a PARAMETERS clause ("[Date début] DateTime, Code
// Text"), at most 21.
QList<QueryParameter> readParameterDeclarations(const QString& parametres);

// The dialog that asks the values (`frmParamQuery`): the values in the
// order of the parameters, or nothing when cancelled.
struct ParamQueryRequest {
    using Answer = std::optional<QList<QVariant>>;
    QString caption;
    QList<QueryParameter> parameters;
    QObject* linkedForm = nullptr;
};

// Asks the values of the declared parameters (silently: empty texts, dates
// of 1 January 1980, zeros) and puts them into the query, which loses what
// came before its SELECT. False when the user cancelled.
bool SaisitParametresRequete(QString& requete, const QString& parametres, QObject* feuilleLiee,
                             const QString& titre, bool silencieux = false);

} // namespace lists
