#pragma once

#include "exchange/import/CatalogueImport.h"
#include "exchange/import/SourceImport.h"
#include "platform/dao/Forward.h"

#include <QHash>

// A saved import definition (`ImportDef`) with its lines (`ImportLig`)
// laid on the model's catalogue.
struct DefinitionImport {
    qint32 code = 0;  // 0 until saved
    QString libelle;
    int modele = 0;
    QChar traitement = QLatin1Char('A');  // "M" modify, "U" add, "A" both
    TypeFichier type = TypeFichier::Fixe;
    QString chemin;
    QString tableAccess;
    QString longEnrg;
    bool conversion = false;
    int decalage = 0;

    OuvertureSource ouverture() const
    {
        return {type, chemin, tableAccess, longEnrg, decalage, conversion && type != TypeFichier::Access};
    }
};

// False when the definition does not exist.
bool chargeDefinition(dao::Database& base, qint32 code, DefinitionImport& def, CatalogueImport& catalogue);
// Writes the header and the filled lines (an emptied line's row deleted),
// in one transaction; a new definition takes the code the table gives.
void enregistreDefinition(dao::Database& base, DefinitionImport& def, const CatalogueImport& catalogue);
// The definition with its lines and translations.
void supprimeDefinition(dao::Database& base, qint32 code);

// The translations of a definition: per stored `Ordre`, raw value to value.
using Correspondances = QHash<int, QHash<QString, QString>>;
Correspondances chargeCorrespondances(dao::Database& base, qint32 code);

// Adds or replaces the translation of a raw value of a line (`Ordre` as
// stored); the value used instead is kept right-trimmed.
void ecritCorrespondance(dao::Database& base, qint32 code, int ordre, const QString& brute, const QString& valeur);
// Every translation of one line.
void supprimeCorrespondances(dao::Database& base, qint32 code, int ordre);
