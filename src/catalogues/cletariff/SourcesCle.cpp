/*
 * Delivers tariff products one at a time to a callback, whether they come from database tables or
 * from the text files of a folder, so the importer handles both alike. An answer of false from the
 * callback stops the reading and comes back as the result of lit; skipped rows and refused files
 * do not count as a stop. TablesSqlite sits one level lower: it presents a DAO database as an
 * accessdb::Reader, which SourceTables can then read unchanged.
 */
#include "catalogues/cletariff/SourcesCle.h"

#include "core/messages/AfficheMessage.h"
#include "platform/access/AccessReader.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QDir>
#include <QFile>

namespace cletariff {

namespace {

// A missing column and a null value both come out as empty text, so callers need no test of their
// own.
QString texte(const QVariantMap& row, const char* champ) { return row.value(QLatin1String(champ)).toString().trimmed(); }

class SourceTables : public SourceProduits {
public:
    explicit SourceTables(accessdb::Reader& tables) : tables_(tables) {}
    bool lit(const std::function<bool(const ProduitCle&)>& produit) override
    {
        // forEachRow returns nothing, so this variable carries the callback's last answer out of
        // the lambda. It starts true: an empty table is a complete read.
        bool complet = true;
        tables_.forEachRow(QStringLiteral("PRODUITS"), [&](const QVariantMap& row) {
            ProduitCle p;
            p.libelle = texte(row, "LIBELLE_PRODUIT");
            const QVariant code = row.value(QStringLiteral("CODE_PRODUIT"));
            if (code.isNull() || !code.isValid()) {
                // The one product of the CD that has its code missing.
                if (p.libelle != QLatin1String("CL-TC-L 2X36W SERIE UP EVG"))
                    return true;
                p.codeProduit = QStringLiteral("AA");
            } else {
                p.codeProduit = code.toString().trimmed();
            }
            p.identifiant = texte(row, "ID_CONSTRUCTEUR");
            // A price that is no number leaves prix empty, and the product is still delivered.
            p.prix = prixCd(texte(row, "PRIX"));
            p.unite = texte(row, "UNITE_VENTE").left(3);
            p.codeTaxe = texte(row, "CODE_TAXE");
            p.codeRemise = texte(row, "CODE_REMISE");
            p.codeFamille = texte(row, "CODE_FAMILLE");
            p.info = texte(row, "INFO");
            p.categorie = texte(row, "CATEGORIE").left(20);
            complet = produit(p);
            return complet;
        });
        return complet;
    }

private:
    // Held by reference and not owned: the reader has to outlive this source.
    accessdb::Reader& tables_;
};

class SourceFichiers : public SourceProduits {
public:
    explicit SourceFichiers(QString dossier) : dossier_(std::move(dossier)) {}
    bool lit(const std::function<bool(const ProduitCle&)>& produit) override
    {
        const QDir dir(dossier_);
        // "*.Txt" whatever the case the files came with.
        for (const QString& nom : dir.entryList(QDir::Files | QDir::Readable, QDir::Name)) {
            if (!nom.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
                continue;
            // False here means that the callback asked to stop. A file that cannot be opened or
            // has the wrong structure answers true, and the loop goes on to the next.
            if (!litFichier(dir.filePath(nom), nom, produit))
                return false;
        }
        return true;
    }

private:
    static bool litFichier(const QString& chemin, const QString& nom,
                           const std::function<bool(const ProduitCle&)>& produit)
    {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            return true;
        bool premiere = true;
        while (!f.atEnd()) {
            QByteArray octets = f.readLine();
            // readLine keeps the line ending, which would upset the length test below. Trailing
            // spaces stay, because they count towards the 69 or 73 characters.
            while (octets.endsWith('\n') || octets.endsWith('\r'))
                octets.chop(1);
            // Latin-1 gives one character per byte, so accented letters do not shift the fixed
            // columns that ligneFichier cuts.
            const QString ligne = QString::fromLatin1(octets);
            if (premiere) {
                premiere = false;
                // Only the first line is measured.
                if (ligne.size() != 69 && ligne.size() != 73) {
                    AfficheMessage(QStringLiteral("i#La structure du fichier tarif : ") + nom
                                       + QStringLiteral("@est incompatible avec la procédure d'import.")
                                       + QStringLiteral("@@Ce fichier ne peut être intégré."),
                                   QStringLiteral("Fichier non traité"));
                    return true;
                }
            }
            // This comes after the measuring, so a blank first line refuses the file while later
            // blank lines are merely skipped.
            if (ligne.trimmed().isEmpty())
                continue;
            if (!produit(ligneFichier(ligne)))
                return false;
        }
        return true;
    }

    QString dossier_;
};

class TablesSqlite : public accessdb::Reader {
public:
    explicit TablesSqlite(dao::Database& db) : db_(db) {}
    void forEachRow(const QString& table, const std::function<bool(const QVariantMap& row)>& row) override
    {
        auto rs = db_.OpenRecordset(QStringLiteral("SELECT * FROM ") + table, dao::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            // A fresh map per row, keyed by column name, which is how SourceTables looks its
            // fields up.
            QVariantMap valeurs;
            for (int i = 0; i < rs->Fields().Count(); ++i)
                valeurs.insert(rs->Fields(i).Name(), rs->Fields(i).Value());
            if (!row(valeurs))
                return;
        }
    }

private:
    dao::Database& db_;
};

} // namespace

std::unique_ptr<SourceProduits> sourceTables(accessdb::Reader& tables) { return std::make_unique<SourceTables>(tables); }

std::unique_ptr<SourceProduits> sourceFichiers(const QString& dossier) { return std::make_unique<SourceFichiers>(dossier); }

std::unique_ptr<accessdb::Reader> tablesSqlite(dao::Database& db) { return std::make_unique<TablesSqlite>(db); }

} // namespace cletariff
