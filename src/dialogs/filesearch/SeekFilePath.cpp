/*
 * Cuts the caller's start path into the folder to open on and the file to select, and joins folder
 * and file into one path once the search is validated.
 */
#include "dialogs/filesearch/SeekFilePath.h"

#include "platform/files/Paths.h"

SeekFileStart splitStartPath(const QString& startPath, bool fileMode)
{
    SeekFileStart start;
    if (startPath.isEmpty())
        return start;
    QString path = startPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (fileMode) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return start;
        // A separator in first place stands for the root.
        QString folder = path.left(slash);
        // "C:\a.txt" leaves "C:" here and "/a.txt" leaves nothing; the slash put back makes them
        // the roots "C:/" and "/".
        if (folder.isEmpty() || (folder.size() == 2 && folder[1] == QLatin1Char(':')))
            folder += QLatin1Char('/');
        start.folder = files::nativePath(folder);
        start.file = path.mid(slash + 1);
    } else {
        // The size test spares a lone "/", which is the root itself.
        if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        if (path.size() == 2 && path[1] == QLatin1Char(':'))
            path += QLatin1Char('/');
        start.folder = files::nativePath(path);
    }
    if (start.folder.size() > 1 && start.folder.endsWith(QLatin1Char('/')))
        start.folder.chop(1);
    return start;
}

QString fileModeResult(const QString& folder, const QString& selectedFile)
{
    QString result = folder;
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result + selectedFile;
}
