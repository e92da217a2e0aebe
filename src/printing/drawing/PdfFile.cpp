/*
 * Picks the file a PDF edition is written to and puts it in place in one step. choose() proposes a
 * name in the remembered folder, then creates a temporary file beside the answer; the pages go to
 * that path, and commit() renames it over the chosen one. temporary_ is empty while nothing is
 * pending, so discard() can be repeated, and commit() fails when no choice was made.
 */
#include "printing/drawing/PdfFile.h"

#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "platform/files/FileMode.h"
#include "platform/print/PdfPrinter.h"
#include "platform/profile/Profile.h"
#include "printing/engine/DescriptionEdition.h"
#include "printing/printers/PrinterSettings.h"

#include <QDir>
#include <QStringList>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>

namespace printing {

namespace {

const QString kKey = QStringLiteral("Dossier");
const QString kTitle = QStringLiteral("Impression dans un fichier PDF");

QString lastFolder()
{
    // A remembered folder that no longer exists is passed over for the documents folder, then for
    // the home folder.
    const QString saved = profile::readString(windowsSettingsPath(), platformprint::pdfPrinterName(), kKey);
    if (!saved.isEmpty() && QFileInfo(saved).isDir())
        return saved;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void cannotWrite(const QString& folder)
{
    AfficheMessage(QStringLiteral("!#Impossible d'écrire dans le dossier@") + QDir::toNativeSeparators(folder)
                       + QStringLiteral("@Choisissez un autre dossier."),
                   kTitle);
}

} // namespace

QString pdfFileName(const DescriptionEdition& edition)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    const auto clean = [](const QString& text) {
        QString out;
        // Control characters, below 32, are dropped too. "Martin / Fils" loses its slash and keeps
        // two spaces, which simplified() makes one: "Martin Fils".
        for (const QChar c : text)
            if (!forbidden.contains(c) && c.unicode() >= 32)
                out += c;
        return out.simplified();
    };
    QStringList parts;
    // The title quotes the document's code: "Devis 'DV26013'".
    for (const QString& part : {clean(QString(edition.Titre).remove(QLatin1Char('\''))), clean(edition.NomTiers)})
        if (!part.isEmpty())
            parts << part;
    // An empty part leaves no stray dash; with both empty the name is "Edition.pdf".
    return (parts.isEmpty() ? QStringLiteral("Edition") : parts.join(QStringLiteral(" - "))) + QStringLiteral(".pdf");
}

PdfFile::~PdfFile() { discard(); }

bool PdfFile::choose(const DescriptionEdition& edition)
{
    // The temporary file of an earlier choice is removed first, since temporary_ can hold only one
    // name.
    discard();
    path_.clear();
    OpenFileRequest request;
    request.initialFile = QDir(lastFolder()).filePath(pdfFileName(edition));
    request.filter = QStringLiteral("Fichiers PDF|*.pdf");
    request.title = kTitle;
    request.newFileAllowed = true;
    const auto answer = modal::Seam<OpenFileRequest>::ask(request);
    if (!answer || answer->trimmed().isEmpty())
        return false;
    QString chosen = answer->trimmed();
    // Added before the checks below, so that they look at the name really written: "devis" is
    // tested as "devis.pdf". "devis.v2" already has a suffix and stays as it is.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".pdf");
    const QFileInfo info(chosen);
    const QString folder = info.absolutePath();
    if (info.isDir()) {
        cannotWrite(chosen);
        return false;
    }
    if (info.exists()
        && AfficheMessage(QStringLiteral("?#Le fichier@") + QDir::toNativeSeparators(info.absoluteFilePath())
                              + QStringLiteral("@existe déjà. Voulez-vous le remplacer ?"),
                          kTitle, QStringLiteral("&Oui;+-&Non"))
               != 1)
        return false;
    // The temporary file is made now, so an unwritable folder is said
    // before any page is drawn.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".") + info.completeBaseName() + QStringLiteral("-XXXXXX.part")));
    // The file must outlast `probe`, which is destroyed on return; commit() or discard() then
    // deals with it. It lies in the target's folder because rename() does not work across file
    // systems.
    probe.setAutoRemove(false);
    if (!QFileInfo(folder).isDir() || !probe.open()) {
        cannotWrite(folder);
        return false;
    }
    temporary_ = probe.fileName();
    probe.close();
    path_ = info.absoluteFilePath();
    // The folder is remembered only once a file could be created in it.
    profile::writeString(windowsSettingsPath(), platformprint::pdfPrinterName(), kKey, folder);
    return true;
}

bool PdfFile::commit()
{
    if (temporary_.isEmpty())
        return false;
    // rename() replaces the older file in one step: never a half-written
    // one under the chosen name. The document is the user's, readable as
    // any other file of theirs, not the temporary's owner-only mode.
    if (!files::takeTargetMode(temporary_, path_)
        || std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(path_).constData()) != 0) {
        // This clears temporary_ but not path_, which the message still needs.
        discard();
        cannotWrite(QFileInfo(path_).absolutePath());
        return false;
    }
    // The file now bears its final name, so the destructor's discard() must find nothing to
    // remove.
    temporary_.clear();
    return true;
}

void PdfFile::discard()
{
    if (!temporary_.isEmpty())
        QFile::remove(temporary_);
    temporary_.clear();
}

} // namespace printing
