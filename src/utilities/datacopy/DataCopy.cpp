#include "utilities/datacopy/DataCopy.h"

#include "core/tables/LockedTransaction.h"
#include "core/tables/VerifieTableVide.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/layouts/LayoutData.h"
#include "utilities/datacopy/CopyGroups.h"
#include "utilities/datacopy/PartyTotals.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <QHash>

#include <algorithm>

namespace utilities {

namespace {

const QString kMotif = QStringLiteral("Copie données");

// The row failed: what is said of it, the group then rolled back.
struct Refused {
    QString texte;
};

// Positions of the fields both tables have, resolved once per table.
QList<std::pair<int, int>> commonFields(dao::Recordset& from, dao::Recordset& to)
{
    QHash<QString, int> source;
    const dao::Fields fields = from.Fields();
    for (int j = 0; j < fields.Count(); ++j)
        source.insert(fields[j].Name().toLower(), j);
    QList<std::pair<int, int>> pairs;
    const dao::Fields target = to.Fields();
    for (int i = 0; i < target.Count(); ++i) {
        const auto it = source.constFind(target[i].Name().toLower());
        if (it != source.constEnd())
            pairs.append({it.value(), i});
    }
    return pairs;
}

class TableCopy {
public:
    TableCopy(dao::Database& cible, const QString& table, const QDate& today)
        : cible_(cible), table_(table), today_(today)
    {
    }

    // False when the source table is empty (the current one then kept).
    bool run(dao::Database& source, const QString& libelle, const ProgressionCopie& progression)
    {
        auto from = source.OpenRecordset(QStringLiteral("SELECT * FROM ") + table_, dao::dbOpenSnapshot);
        if (VerifieTableVide(from.get(), libelle))
            return false;
        cible_.Execute(QStringLiteral("DELETE FROM ") + table_);
        auto to = cible_.OpenRecordset(table_, dao::dbOpenTable);
        std::unique_ptr<dao::Recordset> stock;
        if (table_ == QLatin1String("ElementArt"))
            stock = cible_.OpenRecordset(QStringLiteral("ElementStock"), dao::dbOpenTable);
        const auto pairs = commonFields(*from, *to);
        const bool dated = table_ == QLatin1String("ElementArt") || table_ == QLatin1String("ElementOuv");
        const auto total = static_cast<int>(from->RecordCount());
        for (int fait = 1; !from->Eof(); from->MoveNext(), ++fait) {
            to->AddNew();
            for (const auto& [a, b] : pairs)
                to->Fields(b).SetValue(from->Fields(a).Value());
            if (dated) {
                to->Fields(QStringLiteral("DateDernMAJ")).SetValue(today_);
                to->Fields(QStringLiteral("MotifMAJ")).SetValue(kMotif);
            }
            save(*to, *from, fait);
            if (stock && from->Fields(QStringLiteral("Type")).Value().toString() == QLatin1String("F"))
                addStock(*stock, *from, fait);
            if (progression)
                progression(libelle, fait, total);
        }
        return true;
    }

private:
    void save(dao::Recordset& to, dao::Recordset& from, int fait)
    {
        try {
            to.Update();
        } catch (const runtime::RuntimeError& e) {
            throw Refused{refusal(table_, from, fait, e)};
        }
    }

    // A supply starts in stock with nothing moved, valued at its price.
    void addStock(dao::Recordset& stock, dao::Recordset& article, int fait)
    {
        stock.AddNew();
        stock.Fields(QStringLiteral("CodeElem")).SetValue(article.Fields(QStringLiteral("Code")).Value());
        stock.Fields(QStringLiteral("QttAppro")).SetValue(0.0);
        stock.Fields(QStringLiteral("QttConso")).SetValue(0.0);
        stock.Fields(QStringLiteral("PAMP")).SetValue(article.Fields(QStringLiteral("PA")).Value());
        try {
            stock.Update();
        } catch (const runtime::RuntimeError& e) {
            throw Refused{refusal(QStringLiteral("ElementStock"), article, fait, e)};
        }
    }

    static QString refusal(const QString& table, dao::Recordset& from, int fait, const runtime::RuntimeError& e)
    {
        QString which = QString::number(fait);
        if (from.Fields().Contains(QStringLiteral("Code")))
            which = from.Fields(QStringLiteral("Code")).Value().toString();
        return table + QStringLiteral(" [") + which + QStringLiteral("] : ") + e.description();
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
            throw Refused{QStringLiteral("Param [") + from->Fields(QStringLiteral("NomParam")).Value().toString()
                          + QStringLiteral("] : ") + e.description()};
        }
        if (progression)
            progression(libelle, fait, total);
    }
}

// One group, all or nothing.
void copyGroup(const BasesCopie& bases, int position, const QDate& today, const ProgressionCopie& progression,
               BilanCopie& bilan)
{
    if (position == kEditions) {
        if (!bases.editionsSource || !bases.editionsCible)
            return;
        tables::LockedTransaction transaction(*bases.editionsCible);
        if (!transaction.started())
            throw Refused{QStringLiteral("Param")};
        copyLayouts(*bases.editionsSource, *bases.editionsCible, progression);
        if (transaction.commit() != 0)
            throw Refused{QStringLiteral("Param")};
        return;
    }
    tables::LockedTransaction transaction(bases.cible);
    if (!transaction.started())
        throw Refused{groupesCopie().at(position).item};
    // The stock of articles that no longer are goes too, whatever the source holds.
    if (position == kArticles) {
        bases.cible.Execute(QStringLiteral("DELETE FROM ElementStock"));
        bases.cible.Execute(QStringLiteral("DELETE FROM ElementMvtStock"));
    }
    for (const TableCopiee& t : groupesCopie().at(position).tables) {
        if (!TableCopy(bases.cible, t.table, today).run(bases.source, t.libelle, progression)) {
            bilan.vides << t.libelle;
            continue;
        }
        if (position == kClients || position == kFournisseurs)
            RecalculeCumulsCopies(bases.cible, t.table,
                                  QFileInfo(QCoreApplication::applicationFilePath()).baseName());
    }
    if (transaction.commit() != 0)
        throw Refused{groupesCopie().at(position).item};
}

} // namespace

BilanCopie CopieDonnees(const BasesCopie& bases, QList<int> groupes, const QDate& today,
                        const ProgressionCopie& progression)
{
    BilanCopie bilan;
    std::sort(groupes.begin(), groupes.end());
    for (int position : groupes) {
        if (position < 0 || position >= groupesCopie().size())
            continue;
        try {
            copyGroup(bases, position, today, progression, bilan);
        } catch (const Refused& r) {
            bilan.refus = r.texte;
            bilan.interrompue = true;
            break;
        } catch (const runtime::RuntimeError& e) {
            bilan.refus = groupesCopie().at(position).item + QStringLiteral(" : ") + e.description();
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
    if (!bilan.refus.isEmpty())
        texte += QStringLiteral("@@Données refusées :@") + bilan.refus;
    return texte;
}

} // namespace utilities
