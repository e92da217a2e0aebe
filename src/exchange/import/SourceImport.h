#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// The rows of the file an import reads, one kind per adapter (fixed-width
// and separated text, dBASE, Access, a database of our own engine).
class SourceImport {
public:
    virtual ~SourceImport() = default;
    // The next row (`LitLigneImport`); false at the end.
    virtual bool suivante() = 0;
    // The raw value of a line of the definition for the current row: text
    // by position and length, a table by field name. Null for a missing
    // source field; a Null source value gives the empty value of its type.
    virtual QVariant valeur(const QString& position, int longueur) const = 0;
    // The source's field names (tables), empty for text.
    virtual QStringList champs() const { return {}; }
    // Starts over from the first row.
    virtual void recommence() = 0;
    // The current row's line in the file, blank lines counted; 0 where the
    // source has no lines (tables).
    virtual qint64 numeroLigne() const { return 0; }
    // The current row stops before the field the definition reads at
    // `position`: the row is incomplete.
    virtual bool champManquant(const QString& /*position*/) const { return false; }
};

// The kinds of `ImportDef.TypeFichier`.
enum class TypeFichier { Fixe = 1, Separe = 2, DBase = 3, Access = 4 };

// The kind a file's extension gives: "MDB" Access, "DBF" dBASE, else text
// (fixed width until a separator is found).
TypeFichier typeSelonExtension(const QString& chemin);

struct OuvertureSource {
    TypeFichier type = TypeFichier::Fixe;
    QString chemin;
    QString table;        // Access
    QString longEnrg;     // record length or separator ("TAB" for a tab)
    int decalage = 0;     // bytes between fixed-width records
    bool oem = false;     // text read byte for byte, converted later
};

// Opens the source, or throws RuntimeError with the message the user sees
// ("!#Impossible d'ouvrir le fichier !", "!#Impossible d'ouvrir ce fichier !",
// "!#Table inexistante.", "!#Une table système ne peut pas être importer !", ...).
std::unique_ptr<SourceImport> ouvreSource(const OuvertureSource& o);

// For a text file with no length or separator yet: the separator of its
// second line, else the common length of its first two lines, else "".
// `type` becomes Separe when a separator is found.
QString devineLongueurOuSeparateur(const QString& chemin, TypeFichier& type);
