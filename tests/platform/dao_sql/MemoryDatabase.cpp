/*
 * Builds a private SQLite database for a test and turns query results into one comparable string.
 * The constructor opens it, registers the collation and the translator's functions, and then fills
 * the tables, which need the collation. Engine statements go through translate before they reach
 * SQLite, while exec and rows take SQLite SQL directly. SQLite errors become test failures, except
 * in errorOf, which hands the message back to the caller.
 */
#include "MemoryDatabase.h"

#include "platform/dao/storage/Collation.h"
#include "platform/dao/storage/Storage.h"
#include "platform/dao/sql/Translate.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>

double serial(int year, int month, int day)
{
    return dao::storage::dateToSerial(QDateTime(QDate(year, month, day), QTime(0, 0)));
}

namespace {

// Adapts SQLite's callback, which gives each length before its pointer, to the collation, which
// takes the pointer first. The lengths are in bytes, and the texts need not end in a zero.
int compareText(void*, int na, const void* a, int nb, const void* b)
{
    return dao::collation::compare(a, na, b, nb);
}

QString cell(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return QStringLiteral("NULL");
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(st, i));
    // Twelve significant digits hide the last bits of a division, as in 228.673525856, and a whole
    // number prints without a decimal point, so 1000.0 reads as 1000 like an integer.
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(st, i), 'g', 12);
    // The text is copied into the QString at once, because SQLite's buffer lasts only until the
    // next step or finalize.
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    }
}

void bind(sqlite3_stmt* st, const QVariantList& parameters)
{
    // SQLite numbers parameters from 1, the list from 0. The bound type matters: a date passed as
    // a double must stay a number to compare with the stored day numbers, and other types go in as
    // their text form.
    for (int i = 0; i < parameters.size(); ++i) {
        const QVariant& v = parameters[i];
        if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(st, i + 1, v.toDouble());
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(st, i + 1, v.toLongLong());
        else
            sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
}

} // namespace

MemoryDatabase::MemoryDatabase()
{
    sqlite3_open(":memory:", &db_);
    // As the layer's connections: a double-quoted text is a name only.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Must come before createFixture, since CREATE TABLE fails on a collation the connection does
    // not know.
    sqlite3_create_collation_v2(db_, dao::kCollationName, SQLITE_UTF8, nullptr, compareText, nullptr);
    dao::sql::registerFunctions(db_);
    createFixture();
}

MemoryDatabase::~MemoryDatabase()
{
    // Closing succeeds only when no statement is left open, which is why rows finalizes the one it
    // prepared.
    sqlite3_close(db_);
}

void MemoryDatabase::exec(const QString& sqliteSql)
{
    char* error = nullptr;
    // sqlite3_exec runs all the statements in the text, so the fixture can create and fill tables
    // in one call. It stops at the first error, and the message it allocates has to be released
    // with sqlite3_free.
    if (sqlite3_exec(db_, sqliteSql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << error << "\n  in: " << sqliteSql.toStdString();
        sqlite3_free(error);
    }
}

QString MemoryDatabase::rows(const QString& sqliteSql, const QVariantList& parameters)
{
    sqlite3_stmt* st = nullptr;
    // Only the first statement of the text is compiled. On failure st stays null, so the early
    // return leaves nothing to finalize, and the returned marker cannot pass for an empty result.
    if (sqlite3_prepare_v2(db_, sqliteSql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db_) << "\n  in: " << sqliteSql.toStdString();
        return QStringLiteral("<error>");
    }
    bind(st, parameters);
    QStringList out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            row << cell(st, i);
        out << row.join(QLatin1Char('|'));
    }
    // The loop also ends on an error raised while running, such as one from a function; the rows
    // read before it are still returned.
    if (rc != SQLITE_DONE)
        ADD_FAILURE() << sqlite3_errmsg(db_) << "\n  in: " << sqliteSql.toStdString();
    sqlite3_finalize(st);
    return out.join(QLatin1Char(';'));
}

QString MemoryDatabase::run(const QString& engineSql, const QVariantList& parameters)
{
    // A text that cannot be translated raises its exception here, before SQLite sees anything.
    return rows(dao::sql::translate(engineSql).sql, parameters);
}

// The statement really runs and its changes stay in the database, so tests also use this to carry
// out actions. No parameters are bound.
QString MemoryDatabase::errorOf(const QString& engineSql)
{
    char* error = nullptr;
    const QString sql = dao::sql::translate(engineSql).sql;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return QString();
    const QString text = QString::fromUtf8(error);
    sqlite3_free(error);
    return text;
}

// Columns declared as the layer declares them: text with its collation,
// dates as day numbers, yes/no as -1/0.
void MemoryDatabase::createFixture()
{
    // Put in place of %1 after each text column's name, so comparisons and sorts on these columns
    // ignore case without the queries asking for it.
    const QString t = QStringLiteral(" TEXT COLLATE ") + QLatin1String(dao::kCollationName);
    const QString d01 = QString::number(serial(2001, 1, 15));
    const QString d02 = QString::number(serial(2001, 2, 20));
    const QString d03 = QString::number(serial(2001, 3, 31));
    const QString d99 = QString::number(serial(1999, 12, 31));
    exec(QStringLiteral(
        "CREATE TABLE Client (Code%1, Nom%1, CP%1, Ville%1);"
        "INSERT INTO Client VALUES ('C001', 'Dupont', '69001', 'Lyon'), ('C002', 'dupré', '69002', 'Lyon'),"
        " ('C003', 'Martin', '75010', 'Paris'), ('C004', 'Élise', NULL, 'Évian');")
             .arg(t));
    // The arguments are replaced together, %1 by the column type and the others by dates. D004
    // alone falls in 1999, which lets a filter on 2001 leave a row out.
    exec(QStringLiteral(
        "CREATE TABLE Devis (Code%1, Date DATETIME, Nom%1, CodeClient%1, Etat SHORT, TotalHTNet CURRENCY,"
        " TotalDeb CURRENCY, DossierEuro BOOLEAN);"
        "INSERT INTO Devis VALUES ('D001', %2, 'Dupont', 'C001', 1, 1000, 600, -1),"
        " ('D002', %3, 'Martin', 'C003', 2, 2500.5, 1500, 0), ('D003', %4, 'Dupont', 'C001', 1, 300, 200, -1),"
        " ('D004', %5, 'dupré', 'C002', 3, 0, 0, -1);")
             .arg(t, d01, d02, d03, d99));
    // Only F0001 names an estimate in DevOrig; the Null values in the others let joins and EXISTS
    // find estimates without an invoice.
    exec(QStringLiteral(
        "CREATE TABLE Facture (Code%1, Date DATETIME, Nom%1, CodeClient%1, Avoir BOOLEAN, TotalHTNet CURRENCY,"
        " DevOrig%1);"
        "INSERT INTO Facture VALUES ('F0001', %2, 'Dupont', 'C001', 0, 1000, 'D001'),"
        " ('F0002', %3, 'Martin', 'C003', -1, 200, NULL), ('F0003', %4, 'Dupont', 'C001', 0, 50, NULL),"
        " ('F0004', %5, 'Martin', 'C003', -1, 80, NULL);")
             .arg(t, d01, d02, d99, QString::number(serial(1998, 6, 1))));
    // Invoice A1 has two lines with code 1, 2 * 10.5 + 3 * 4 = 33, and one with code 2 that a
    // total per code must keep apart.
    exec(QStringLiteral(
        "CREATE TABLE Fournisseur (Code%1, Nom%1);"
        "INSERT INTO Fournisseur VALUES ('FO1', 'Point P'), ('FO2', 'Cedeo');"
        "CREATE TABLE FactureFour (Code%1, CodeFou%1, Date DATETIME);"
        "INSERT INTO FactureFour VALUES ('A1', 'FO1', %2), ('A2', 'FO2', %3);"
        "CREATE TABLE FactureFourLigne (Code%1, NumLig LONG, CodeTva SHORT, Qte DOUBLE, PA CURRENCY);"
        "INSERT INTO FactureFourLigne VALUES ('A1', 1, 1, 2, 10.5), ('A1', 2, 1, 3, 4), ('A1', 3, 2, 1, 100),"
        " ('A2', 1, 1, 10, 1);")
             .arg(t, d01, d02));
    // ART3 has no stock row, so a left join from ElementArt gives Null there.
    exec(QStringLiteral(
        "CREATE TABLE ElementArt (Code%1, Libelle%1, Type%1);"
        "INSERT INTO ElementArt VALUES ('ART1', 'Ciment', 'F'), ('ART2', 'Sable', 'F'), ('ART3', 'Pose', 'M');"
        "CREATE TABLE ElementStock (Code%1, QttAppro DOUBLE, QttConso DOUBLE);"
        "INSERT INTO ElementStock VALUES ('ART1', 10, 4), ('ART2', 5, 5);"
        "CREATE TABLE ElementMvtStock (NumLig LONG, TypeMvt%1, Date DATETIME, CodeElem%1, Quantite DOUBLE);"
        "INSERT INTO ElementMvtStock VALUES (1, 'E', %2, 'ART1', 10), (2, 'S', %3, 'ART1', 4),"
        " (3, 'E', %3, 'ART2', 5);")
             .arg(t, d01, d02));
    // ART1 appears twice so that grouping has something to add: quantities 2 + 3 = 5 and totals 20
    // + 36 = 56. ART2 is the one row with FlagSsTrait set.
    exec(QStringLiteral(
        "CREATE TABLE TempPrev01 (Code%1, Libelle%1, Unite%1, SsTrait%1, Qtt DOUBLE, DebourseTot DOUBLE, Type%1,"
        " FlagSsTrait BOOLEAN, NivOuv SHORT);"
        "INSERT INTO TempPrev01 VALUES ('ART1', 'Ciment', 'kg', '', 2, 20, 'F', 0, 1),"
        " ('ART1', 'Ciment', 'kg', '', 3, 36, 'F', 0, 1), ('', 'Divers', 'u', '', 1, 5, ' ', 0, 1),"
        " ('ART3', 'Pose', 'h', '', 4, 100, 'M', 0, 1), ('ART2', 'Sable', 't', 'FO2', 1, 50, 'F', -1, 1);")
             .arg(t));
    // Table is a keyword in SQLite, so the column name is quoted. Some rows go in out of key
    // order, F2 before F1, so that a missing sort shows.
    exec(QStringLiteral(
        "CREATE TABLE Journal (Resultat%1, DateHeureEnv DATETIME);"
        "INSERT INTO Journal VALUES ('Emission annulée', %2), ('Emission réussie', %3), ('Emission réussie', %4);"
        "CREATE TABLE EXPORT (Nom%1, \"Table\"%1, TypeExport SHORT);"
        "INSERT INTO EXPORT VALUES ('Clients', 'Client', 1), ('Articles', 'ElementArt', 2);"
        "CREATE TABLE ImportCleFamille (CodeFam%1, NomFam%1, Remise DOUBLE, Visu BOOLEAN);"
        "INSERT INTO ImportCleFamille VALUES ('F2', 'Plomberie', 10, -1), ('F1', 'Chauffage', 0, 0);"
        "CREATE TABLE SuiviConso (CodeSuivi%1, Quantite DOUBLE);"
        "INSERT INTO SuiviConso VALUES ('S1', 0), ('S1', 2), ('S2', 0);"
        "CREATE TABLE SysDroits (Code LONG, Nom%1);"
        "INSERT INTO SysDroits VALUES (1, 'Devis'), (2, 'Factures');")
             .arg(t, d99, d01, d03));
}
