/*
 * Stores the moment of a backup at the head of a small file in the company folder, and answers
 * from it whether a given day has its backup. The text is a two-byte length, low byte first,
 * followed by the characters. The day test compares the start of that text, so it depends on
 * texteMoment putting the date first.
 */
#include "utilities/backup/BackupRecord.h"

#include "company/files/DataDirectory.h"
#include "platform/files/TextCodec.h"

#include <QFile>
#include <QSaveFile>

namespace backup {

namespace {

constexpr int kRecordLength = 128;

QString recordPath(const QString& dossierSociete)
{
    return company::fileIn(dossierSociete, QStringLiteral("svg.dat"));
}

} // namespace

QString texteMoment(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

void ecritInfoSauvegarde(const QString& dossierSociete, const QDateTime& moment)
{
    // Two of the 128 bytes hold the length, which leaves 126 for the text; a moment takes 19,
    // stored as the bytes 19 and 0.
    const QByteArray text = files::toWindows1252(texteMoment(moment)).left(kRecordLength - 2);
    QByteArray record(kRecordLength, '\0');
    record[0] = static_cast<char>(text.size() & 0xff);
    record[1] = static_cast<char>((text.size() >> 8) & 0xff);
    record.replace(2, text.size(), text);
    // The other records of an older file are kept.
    QFile old(recordPath(dossierSociete));
    QByteArray whole = old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray();
    old.close();
    // A file shorter than one record has nothing to keep and is replaced outright.
    if (whole.size() < kRecordLength)
        whole = record;
    else
        whole.replace(0, kRecordLength, record);
    // QSaveFile puts the new content in place only on commit, so a failed write leaves the former
    // file as it was.
    QSaveFile out(recordPath(dossierSociete));
    if (out.open(QIODevice::WriteOnly) && out.write(whole) == whole.size())
        out.commit();
}

QString litInfoSauvegarde(const QString& dossierSociete)
{
    QFile f(recordPath(dossierSociete));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(kRecordLength);
    if (head.size() < 2)
        return {};
    // The casts keep a byte above 127 from turning negative and spoiling the length.
    const int length = static_cast<unsigned char>(head[0]) | (static_cast<unsigned char>(head[1]) << 8);
    return files::fromWindows1252(head.mid(2, length));
}

bool sauvegardeDuJour(const QString& dossierSociete, const QDate& jour)
{
    const QString info = litInfoSauvegarde(dossierSociete);
    return !info.isEmpty() && info.startsWith(jour.toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace backup
