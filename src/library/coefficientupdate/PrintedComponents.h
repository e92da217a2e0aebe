#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>

#include <memory>

// What the works list asks while it is printed: the values of the element
// each component line brings, a work or an article.
class PrintedComponents {
public:
    PrintedComponents();
    ~PrintedComponents();

    // Before the first value, after the last.
    void ouvre(dao::Database& base);
    void ferme();

    // Field 1 `LibelleStd`, 2 `LibelleTec`, 3 `PA`, 4 `PV`, 5 `Type`,
    // 6 `UnitAchat`, 7 `UnitStock`, 8 `UnitVente` of the element of the line
    // (work code, line number); the empty text when there is no such line,
    // element or column.
    QVariant valeur(int champ, const QString& ouvrage, const QVariant& ligne);

private:
    std::unique_ptr<dao::Recordset> works_, articles_, lines_;
};
