/*
 * Turns a folder of layout texts into rows of a template database. readStandardLayouts parses the
 * files and gathers their faults; writeStandardLayouts encodes the resulting layouts and stores
 * them by type and number. The two are joined only by the list, so the caller has to look at the
 * faults before writing.
 */
#include "printing/layouts/StandardLayouts.h"

#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/LockFile.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "platform/files/TextCodec.h"
#include "printing/layouts/LayoutBlock.h"
#include "printing/layouts/LayoutData.h"
#include "printing/layouts/LayoutText.h"

#include <QDir>
#include <QFile>

namespace printing {

namespace {

// Standard layouts keep every item they declare.
const QRect kWholePage(QPoint(0, 0), QPoint(30000, 30000));

} // namespace

QList<Layout> readStandardLayouts(const QString& folder, QStringList& faults)
{
    QList<Layout> layouts;
    const QDir dir(folder);
    // Sorted by name, so the order of layouts and faults does not depend on the file system.
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            faults << name + QStringLiteral(": cannot be read");
            continue;
        }
        // A list of its own for each file lets the file name be put before its faults. A layout
        // with faults is still added to the result.
        QStringList own;
        layouts << parseLayoutText(files::decodeOwnText(file.readAll()), folder, own);
        for (const QString& f : own)
            faults << name + QStringLiteral(": ") + f;
    }
    return layouts;
}

void writeStandardLayouts(const QString& databasePath, const QList<Layout>& layouts)
{
    auto db = dao::OpenDatabase(databasePath);
    {
        // The inner block ends the recordset and the transaction before the database is closed. An
        // error on the way skips the commit.
        dao::Transaction transaction(*db);
        auto rs = db->OpenRecordset(QStringLiteral("Param"), dao::dbOpenTable);
        rs->SetIndex(QStringLiteral("TypNum"));
        for (const Layout& l : layouts) {
            // Finds rows written earlier in the same run too, so of two layouts with the same type
            // and number the later one stays.
            rs->Seek(QStringLiteral("="), {l.type, l.number});
            if (rs->NoMatch())
                rs->AddNew();
            else
                rs->Edit();
            rs->Fields(QStringLiteral("TypParam")).SetValue(l.type.toUpper());
            rs->Fields(QStringLiteral("NumParam")).SetValue(l.number);
            // Longer names are cut to 50 characters.
            rs->Fields(QStringLiteral("NomParam")).SetValue(l.name.left(50));
            dao::Field data = rs->Fields(QStringLiteral("Data"));
            storeLayoutData(data, encodeLayout(l, kWholePage));
            rs->Fields(QStringLiteral("Version")).SetValue(kLayoutVersion);
            rs->Fields(QStringLiteral("Modifiable")).SetValue(l.modifiable);
            rs->Update();
        }
        rs->Close();
        transaction.Commit();
    }
    db->Close();
    // Works on the path, after the database has been closed; an error above skips this and the
    // removal below.
    dao::LeaveInRollbackJournal(databasePath);
    // A template folder holds the files a company receives, nothing else.
    QFile::remove(dao::detail::lockFilePath(databasePath));
}

} // namespace printing
