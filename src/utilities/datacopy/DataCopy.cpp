#include "utilities/datacopy/DataCopy.h"

#include "core/tables/LockedTransaction.h"
#include "core/tables/LockedWrite.h"
#include "core/tables/VerifieTableVide.h"
#include "platform/dao/AttachedDatabase.h"
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowWriter.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/layouts/LayoutData.h"
#include "utilities/datacopy/CopyGroups.h"
#include "utilities/datacopy/PartyTotals.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace utilities {

namespace {

const QString kMotif = QStringLiteral("Copie données");

// A failure of the disk (full, or failing) is none of the row being written.
bool rowAtFault(const runtime::RuntimeError& e)
{
    return e.number() != dao::err::DiskFull && e.number() != dao::err::DiskIo;
}

// The row failed: what is said of it, the group then rolled back.
struct Refused {
    QString texte;
};

// A group's transaction whose commit, when it fails, throws the engine's
// error, so the end message says why (a full disk is named so) instead of
// a second box. Another workstation's lock is waited for as every commit.
class GroupTransaction : public tables::LockedTransaction {
public:
    explicit GroupTransaction(dao::Database& base) : LockedTransaction(base), base_(base) {}

    void commitOrThrow(const QString& groupe)
    {
        std::exception_ptr failure;
        const WriteOutcome outcome = runLockedWrite(
            WriteKind::Commit,
            [&] {
                try {
                    base_.CommitTrans();
                } catch (const runtime::RuntimeError&) {
                    failure = std::current_exception();
                    throw;
                }
            },
            true);
        if (outcome.result == 0) {
            disarm();
            return;
        }
        if (failure)
            std::rethrow_exception(failure);
        throw Refused{groupe};
    }

private:
    dao::Database& base_;
};

class TableCopy {
public:
    TableCopy(dao::Database& cible, const QString& table, const QDate& today)
        : cible_(cible), table_(table), today_(today)
    {
    }

    // False when the source table is empty (the current one then kept).
    bool run(dao::Database& source, dao::AttachedDatabase* attached, const QString& libelle,
             const ProgressionCopie& progression)
    {
        {
            auto head = source.OpenRecordset(QStringLiteral("SELECT TOP 1 * FROM ") + table_, dao::dbOpenSnapshot);
            // Told once for all in the end message, not one box per table.
            if (VerifieTableVide(head.get(), QString()))
                return false;
        }
        const auto total = source.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + table_, dao::dbOpenSnapshot)
                               ->Fields(0)
                               .Value()
                               .toInt();
        cible_.Execute(QStringLiteral("DELETE FROM ") + table_);
        if (attached && bySet(*attached)) {
            // Told row by row all the same: the listener may still stop the copy.
            if (progression)
                for (int fait = 1; fait <= total; ++fait)
                    progression(libelle, fait, total);
        } else {
            byRows(source, libelle, progression, total);
        }
        return true;
    }

private:
    bool articles() const { return table_ == QLatin1String("ElementArt"); }
    bool dated() const { return articles() || table_ == QLatin1String("ElementOuv"); }

    // The whole table in one statement, when its rows need no change.
    bool bySet(dao::AttachedDatabase& attached)
    {
        QList<dao::FixedValue> fixed;
        if (dated())
            fixed = {{QStringLiteral("DateDernMAJ"), today_}, {QStringLiteral("MotifMAJ"), kMotif}};
        if (!attached.appendAll(table_, fixed))
            return false;
        // The stock is empty and the codes are the articles' keys: no row is refused.
        if (articles())
            cible_.Execute(QStringLiteral("INSERT INTO ElementStock (CodeElem, QttAppro, QttConso, PAMP) "
                                          "SELECT Code, 0, 0, PA FROM ElementArt WHERE Type = 'F'"));
        return true;
    }

    // Row by row through one bound INSERT, the values converted and checked
    // as a record's; a row refused is named. The source is read through a
    // record set, which on a rollback journal lets go of its read lock
    // between rows, so the source company's writers are not held off.
    void byRows(dao::Database& source, const QString& libelle, const ProgressionCopie& progression, int total)
    {
        auto from = source.OpenRecordset(QStringLiteral("SELECT * FROM ") + table_, dao::dbOpenSnapshot);
        const dao::Fields fields = from->Fields();
        QStringList target;
        {
            const dao::Fields targetFields = cible_.OpenRecordset(table_, dao::dbOpenTable)->Fields();
            for (int i = 0; i < targetFields.Count(); ++i)
                target << targetFields[i].Name();
        }
        const auto column = [&](const char* name) {
            for (int j = 0; j < fields.Count(); ++j)
                if (fields[j].Name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return j;
            return -1;
        };
        const int codeColumn = column("Code");
        const int typeColumn = column("Type");
        const int paColumn = column("PA");
        QList<std::pair<int, int>> pairs; // source column, writer column
        QStringList columns;
        for (int j = 0; j < fields.Count(); ++j) {
            const QString name = fields[j].Name();
            const auto at = std::find_if(target.cbegin(), target.cend(), [&](const QString& t) {
                return t.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (at == target.cend() || (dated() && isDateField(name)))
                continue;
            pairs.append({j, int(columns.size())});
            columns << *at;
        }
        if (dated())
            columns << QStringLiteral("DateDernMAJ") << QStringLiteral("MotifMAJ");
        dao::RowWriter to(cible_, table_, columns);
        std::unique_ptr<dao::RowWriter> stock;
        if (articles())
            stock = std::make_unique<dao::RowWriter>(cible_, QStringLiteral("ElementStock"),
                                                     QStringList{QStringLiteral("CodeElem"), QStringLiteral("QttAppro"),
                                                                 QStringLiteral("QttConso"), QStringLiteral("PAMP")});
        for (int fait = 1; !from->Eof(); from->MoveNext(), ++fait) {
            const auto value = [&](int j) { return j >= 0 ? from->Fields(j).Value() : QVariant(); };
            try {
                for (const auto& [a, b] : pairs)
                    to.SetValue(b, from->Fields(a).Value());
                if (dated()) {
                    to.SetValue(int(pairs.size()), today_);
                    to.SetValue(int(pairs.size()) + 1, kMotif);
                }
                to.Append();
            } catch (const runtime::RuntimeError& e) {
                refuse(table_, value(codeColumn), fait, e);
            }
            // A supply starts in stock with nothing moved, valued at its price.
            if (stock && value(typeColumn).toString() == QLatin1String("F")) {
                try {
                    stock->SetValue(0, value(codeColumn));
                    stock->SetDouble(1, 0.0);
                    stock->SetDouble(2, 0.0);
                    stock->SetValue(3, value(paColumn));
                    stock->Append();
                } catch (const runtime::RuntimeError& e) {
                    refuse(QStringLiteral("ElementStock"), value(codeColumn), fait, e);
                }
            }
            if (progression)
                progression(libelle, fait, total);
        }
    }

    static bool isDateField(const QString& name)
    {
        return name.compare(QLatin1String("DateDernMAJ"), Qt::CaseInsensitive) == 0
               || name.compare(QLatin1String("MotifMAJ"), Qt::CaseInsensitive) == 0;
    }

    // Called while `e` is handled: the row is named, unless the disk failed
    // it, which stops the group as the disk's failure.
    [[noreturn]] static void refuse(const QString& table, const QVariant& code, int fait,
                                    const runtime::RuntimeError& e)
    {
        if (!rowAtFault(e))
            throw;
        const QString which = code.isValid() ? code.toString() : QString::number(fait);
        throw Refused{table + QStringLiteral(" [") + which + QStringLiteral("] : ") + e.description()};
    }

    dao::Database& cible_;
    QString table_;
    QDate today_;
};

void copyLayouts(dao::Database& source, dao::Database& cible, const ProgressionCopie& progression)
{
    auto from = source.OpenRecordset(QStringLiteral("SELECT * FROM Param"), dao::dbOpenSnapshot);
    if (from->Eof())
        return;
    cible.Execute(QStringLiteral("DELETE FROM Param"));
    auto to = cible.OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
    const QString libelle = QStringLiteral("Paramétrages des Editions");
    const auto total = static_cast<int>(from->RecordCount());
    for (int fait = 1; !from->Eof(); from->MoveNext(), ++fait) {
        to->AddNew();
        for (const char* name : {"TypParam", "NumParam", "NomParam", "Version", "Modifiable"})
            to->Fields(QString::fromLatin1(name)).SetValue(from->Fields(QString::fromLatin1(name)).Value());
        dao::Field data = to->Fields(QStringLiteral("Data"));
        printing::storeLayoutData(data, printing::loadLayoutData(from->Fields(QStringLiteral("Data"))));
        try {
            to->Update();
        } catch (const runtime::RuntimeError& e) {
            if (!rowAtFault(e))
                throw;
            throw Refused{QStringLiteral("Param [") + from->Fields(QStringLiteral("NomParam")).Value().toString()
                          + QStringLiteral("] : ") + e.description()};
        }
        if (progression)
            progression(libelle, fait, total);
    }
}

// One group, all or nothing.
void copyGroup(const BasesCopie& bases, dao::AttachedDatabase* attached, int position, const QDate& today,
               const ProgressionCopie& progression, BilanCopie& bilan)
{
    if (position == kEditions) {
        if (!bases.editionsSource || !bases.editionsCible)
            return;
        GroupTransaction transaction(*bases.editionsCible);
        if (!transaction.started())
            throw Refused{QStringLiteral("Param")};
        copyLayouts(*bases.editionsSource, *bases.editionsCible, progression);
        transaction.commitOrThrow(QStringLiteral("Param"));
        return;
    }
    GroupTransaction transaction(bases.cible);
    if (!transaction.started())
        throw Refused{groupesCopie().at(position).item};
    // The stock of articles that no longer are goes too, whatever the source holds.
    if (position == kArticles) {
        bases.cible.Execute(QStringLiteral("DELETE FROM ElementStock"));
        bases.cible.Execute(QStringLiteral("DELETE FROM ElementMvtStock"));
    }
    for (const TableCopiee& t : groupesCopie().at(position).tables) {
        if (!TableCopy(bases.cible, t.table, today).run(bases.source, attached, t.libelle, progression)) {
            bilan.vides << t.libelle;
            continue;
        }
        if (position == kClients || position == kFournisseurs)
            RecalculeCumulsCopies(bases.cible, t.table,
                                  QFileInfo(QCoreApplication::applicationFilePath()).baseName());
    }
    transaction.commitOrThrow(groupesCopie().at(position).item);
}

} // namespace

BilanCopie CopieDonnees(const BasesCopie& bases, QList<int> groupes, const QDate& today,
                        const ProgressionCopie& progression)
{
    BilanCopie bilan;
    std::sort(groupes.begin(), groupes.end());
    // Tables whose rows need no change then go in one statement each;
    // without it, row by row.
    std::optional<dao::AttachedDatabase> attached;
    try {
        attached.emplace(bases.cible, bases.source);
    } catch (const runtime::RuntimeError&) {
    }
    for (int position : groupes) {
        if (position < 0 || position >= groupesCopie().size())
            continue;
        try {
            copyGroup(bases, attached ? &*attached : nullptr, position, today, progression, bilan);
        } catch (const Refused& r) {
            bilan.refus = r.texte;
            bilan.interrompue = true;
            break;
        } catch (const runtime::RuntimeError& e) {
            bilan.diskFull = e.number() == dao::err::DiskFull;
            bilan.refus = groupesCopie().at(position).item
                          + (bilan.diskFull ? QString() : QStringLiteral(" : ") + e.description());
            bilan.interrompue = true;
            break;
        }
    }
    return bilan;
}

QString MessageFinCopie(const QString& source, const BilanCopie& bilan)
{
    QString texte = QStringLiteral("i#La copie des données du dossier@[") + source
                    + (bilan.interrompue ? QStringLiteral("] a été interrompue.") : QStringLiteral("] est terminée."));
    if (!bilan.vides.isEmpty())
        texte += QStringLiteral("@@Tables vides, données actuelles conservées :@") + bilan.vides.join(QStringLiteral(", "));
    if (bilan.diskFull)
        texte += QStringLiteral("@@Espace disque insuffisant : le groupe [") + bilan.refus
                 + QStringLiteral("]@n'a pas été copié et garde ses données.@Libérez de la place sur le disque, "
                                  "puis recommencez la copie.");
    else if (!bilan.refus.isEmpty())
        texte += QStringLiteral("@@Données refusées :@") + bilan.refus;
    return texte;
}

} // namespace utilities
