/*
 * Keeps a list of file sizes as text in a database property and cuts files back to those sizes.
 * Recording rewrites the whole list with one entry changed.
 */
#include "links/transfer/TransferFileSizes.h"

#include "platform/dao/Database.h"
#include "platform/dao/Property.h"
#include "platform/dao/Types.h"
#include "platform/runtime/RuntimeError.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace accountingtransfer {

namespace {

// One line a file: its size, a tab, its path.
const QString kProperty = QStringLiteral("TransferFileSizes");

// Without the property the map is empty, so nothing gets cut. Lines with an unreadable or negative
// size, or no path, are skipped.
std::map<QString, qint64> recorded(dao::Database& db)
{
    std::map<QString, qint64> sizes;
    const dao::Properties properties = db.Properties();
    if (!properties.Contains(kProperty))
        return sizes;
    const QString text = properties[kProperty].Value().toString();
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 size = line.section(QLatin1Char('\t'), 0, 0).toLongLong(&ok);
        // Takes everything after the first tab, so a path containing tabs stays whole.
        const QString file = line.section(QLatin1Char('\t'), 1);
        if (ok && size >= 0 && !file.isEmpty())
            sizes[file] = size;
    }
    return sizes;
}

} // namespace

void cutUnmarkedRecords(dao::Database& db)
{
    for (const auto& [file, size] : recorded(db)) {
        const QFileInfo info(file);
        // Only longer files are resized: QFile::resize would pad a shorter one with zero bytes.
        if (info.isFile() && info.size() > size && !QFile::resize(file, size))
            throw runtime::RuntimeError(75, QStringLiteral("Erreur d'accès au chemin/fichier"));
    }
}

void recordFileSize(dao::Database& db, const QString& file, qint64 size)
{
    std::map<QString, qint64> sizes = recorded(db);
    sizes[file] = size;
    QString text;
    for (const auto& [name, size] : sizes)
        text += QString::number(size) + QLatin1Char('\t') + name + QLatin1Char('\n');
    // The property must be created the first time; later calls replace its value.
    dao::Properties properties = db.Properties();
    if (properties.Contains(kProperty))
        properties[kProperty].SetValue(text);
    else
        properties.Append(db.CreateProperty(kProperty, dao::dbMemo, text));
}

} // namespace accountingtransfer
