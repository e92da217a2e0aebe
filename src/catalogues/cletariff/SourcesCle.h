#pragma once

#include "catalogues/cletariff/TarifCle.h"
#include "platform/dao/Forward.h"

#include <QString>

#include <functional>
#include <memory>

namespace accessdb {
class Reader;
}

namespace cletariff {

// Where the tariff's products come from: the CD's database (read through
// libmdb, or an SQLite copy of its five tables) or the text files of a folder.
class SourceProduits {
public:
    virtual ~SourceProduits() = default;
    // Each product in turn until `produit` answers false; false then.
    virtual bool lit(const std::function<bool(const ProduitCle&)>& produit) = 0;
};

// `PRODUITS` of the tariff database; a product without code is left out.
std::unique_ptr<SourceProduits> sourceTables(accessdb::Reader& tables);

// Every "*.Txt" of the folder, in name order. A file whose first line is
// neither 69 nor 73 characters long is refused ("Fichier non traité") and
// the next one is read.
std::unique_ptr<SourceProduits> sourceFichiers(const QString& dossier);

// The five tables of the tariff database kept in a database of our engine.
std::unique_ptr<accessdb::Reader> tablesSqlite(dao::Database& db);

} // namespace cletariff
