#pragma once

#include "platform/dao/Forward.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace lists {

// What the data directory's predefined parameters say of one name.
struct ParamDefinition {
    bool found = false;
    int id = 0;
    QString nom;
    int typeChamp = 0;   // the edit field's type: 0 text, 1 number, 2 date, 3 choice, 4 account
    QString format;
    bool systeme = false;
    QString listeType;
    QString listeTable;
    QString listeSqlDef;
};

// `PARAMDEF.MDB` of the data directory, open while the parameters are
// asked; without the file every name is unknown.
class ParamDefCatalogue {
public:
    ParamDefCatalogue();
    ~ParamDefCatalogue();
    ParamDefCatalogue(const ParamDefCatalogue&) = delete;
    ParamDefCatalogue& operator=(const ParamDefCatalogue&) = delete;

    bool isOpen() const { return rs_ != nullptr; }
    ParamDefinition find(const QString& code) const;
    // Every definition's code and caption, in code order.
    QList<QPair<QString, QString>> all() const;
    void close();

private:
    std::shared_ptr<dao::Database> db_;
    std::unique_ptr<dao::Recordset> rs_;
};

} // namespace lists
