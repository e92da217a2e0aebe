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

QString readLine(QFile& file, valuecheck::FileRefusals& refusees, bool oem,
                 const std::function<void(const QString&)>& ligne)
{
    QByteArray bytes = file.readLine();
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    refusees.nextLine();
    if (bytes.size() > kLongestLine) {
        refusees.countLine();
        refusees.refuse(QStringLiteral("ligne trop longue"));
        return QString(bytes.size(), QLatin1Char(' '));
    }
    QString l = files::fromWindows1252(bytes);
    // A NUL is refused before anything reads the line: blanked, it would
    // have moved a code or a price.
    const bool nul = l.contains(QChar(0));
    if (!nul)
        PrepareLigne(l, oem);
    // Blank lines and the end-of-file mark of old DOS files say nothing
    // of the file's format.
    const bool blank = !nul && (l.trimmed().isEmpty() || l == QStringLiteral("\x1A"));
    if (!blank)
        refusees.countLine();
    // Tabs separate the fields of some formats.
    if (!blank && (nul || valuecheck::hasControlCharacter(l, true))) {
        refusees.refuse(QStringLiteral("caractère de contrôle"));
    } else if (l != QStringLiteral("\x1A")) {
        try {
            ligne(l);
        } catch (const LigneRefusee& r) {
            refusees.refuse(r.motif);
        }
    }
    return l;
}

} // namespace

bool readTariffFile(const QString& chemin, valuecheck::FileRefusals& refusees, SuiviImport& suivi, bool& annule,
                    const TariffFileReading& reading)
{
    const QString path = files::nativePath(chemin);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw runtime::RuntimeError(53, QStringLiteral("Fichier introuvable"));
    reading.opened(path);
    refusees.startFile(QFileInfo(path).fileName());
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
