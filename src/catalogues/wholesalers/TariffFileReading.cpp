#include "catalogues/wholesalers/TariffFileReading.h"

#include "catalogues/wholesalers/ImportGrossiste.h"
#include "catalogues/wholesalers/LigneTarif.h"
#include "core/format/FileRefusals.h"
#include "core/format/ValueChecks.h"
#include "platform/files/Paths.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/RuntimeError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace wholesalers {

namespace {

constexpr qint64 kYieldMs = 20;
// Far beyond the longest record of any format: a longer line is none.
constexpr qsizetype kLongestLine = 4096;

qint64 batchMs = 1000;
// As the separated-file import commits.
int batchLineCount = 2000;

// A line of the file as every format reads it.
struct PreparedLine {
    QString text;
    bool tooLong = false;
    bool nul = false;
    // Blank lines and the end-of-file mark of old DOS files say nothing of
    // the file's format.
    bool blank = false;
};

PreparedLine prepare(QByteArray bytes, bool oem)
{
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    PreparedLine p;
    if (bytes.size() > kLongestLine) {
        p.tooLong = true;
        p.text = QString(bytes.size(), QLatin1Char(' '));
        return p;
    }
    p.text = files::fromWindows1252(bytes);
    // A NUL is refused before anything reads the line: blanked, it would
    // have moved a code or a price.
    p.nul = p.text.contains(QChar(0));
    if (!p.nul)
        PrepareLigne(p.text, oem);
    p.blank = !p.nul && (p.text.trimmed().isEmpty() || p.text == QStringLiteral("\x1A"));
    return p;
}

// The lines that may say something of the file's format, read ahead so
// that nothing is committed before the file is known to be kept. Bytes are
// looked at, not text: a line blank only once read as text is counted,
// which can only put the commit later.
int countLines(QFile& file)
{
    int lines = 0;
    while (!file.atEnd()) {
        const QByteArray bytes = file.readLine();
        const bool blank = bytes.trimmed().isEmpty() || bytes.trimmed() == "\x1A";
        if (!blank)
            ++lines;
    }
    file.seek(0);
    return lines;
}

QString readLine(QFile& file, valuecheck::FileRefusals& refusees, bool oem,
                 const std::function<void(const QString&)>& ligne)
{
    const PreparedLine p = prepare(file.readLine(), oem);
    refusees.nextLine();
    if (!p.blank)
        refusees.countLine();
    if (p.tooLong) {
        refusees.refuse(QStringLiteral("ligne trop longue"));
        return p.text;
    }
    // Tabs separate the fields of some formats.
    if (!p.blank && (p.nul || valuecheck::hasControlCharacter(p.text, true))) {
        refusees.refuse(QStringLiteral("caractère de contrôle"));
    } else if (p.text != QStringLiteral("\x1A")) {
        try {
            ligne(p.text);
        } catch (const LigneRefusee& r) {
            refusees.refuse(r.motif);
        }
    }
    return p.text;
}

} // namespace

qint64 batchDuration()
{
    return batchMs;
}

void setBatchDuration(qint64 ms)
{
    batchMs = ms;
}

int batchLines()
{
    return batchLineCount;
}

void setBatchLines(int lines)
{
    batchLineCount = lines;
}

bool readTariffFile(const QString& chemin, valuecheck::FileRefusals& refusees, SuiviImport& suivi, bool& annule,
                    const TariffFileReading& reading)
{
    const QString path = files::nativePath(chemin);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw runtime::RuntimeError(53, QStringLiteral("Fichier introuvable"));
    reading.opened(path);
    refusees.startFile(QFileInfo(path).fileName(), countLines(file));
    suivi.debut(reading.title, file.size() - 1, reading.phase, refusees.file());
    // What a file writes is kept only once one of its lines was taken.
    if (!reading.openBatch())
        return false;
    qint64 position = 0;
    int count = 0;
    QElapsedTimer yielded;
    yielded.start();
    while (!file.atEnd()) {
        // The window is kept alive often enough for the eye and the
        // interrupt button; at every line it would cost more than the line.
        if (yielded.elapsed() >= kYieldMs) {
            QCoreApplication::processEvents();
            yielded.restart();
        }
        // Looked at after the window had its turn: no line is read once the
        // run is interrupted.
        if (annule)
            break;
        const QString l = readLine(file, refusees, reading.oem, reading.line);
        reading.afterLine();
        position += l.size() + 2;
        if (++count % reading.progressEvery == 0 && !suivi.pas(position))
            annule = true;
    }
    reading.endOfFile();
    refusees.endFile();
    return !annule;
}

} // namespace wholesalers
