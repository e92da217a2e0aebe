/*
 * Turns the file the user picks into a known program: the path is split, its folder is listed, and
 * the names found there are matched against the products' executables.
 */
#include "links/programsearch/LocateProgram.h"

#include "core/format/Libelles.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "platform/files/Paths.h"

#include <QDir>

std::optional<LocatedProgram> locateProgram(const QString& title, const QString& filter, const QStringList& products)
{
    OpenFileRequest request;
    request.title = title;
    request.initialFile = QStringLiteral("\\ZUVKYB\\");
    request.filter = filter;
    const auto answer = modal::Seam<OpenFileRequest>::ask(request);
    if (!answer || answer->isEmpty())
        return std::nullopt;
    QString dossier;
    QString nom;
    QString extension;
    DecoupeCheminFichier(*answer, dossier, nom, extension);
    const QStringList presents = QDir(files::nativePath(dossier)).entryList(QDir::Files);
    // The order of `products` decides when several executables are present. File names are put in
    // capitals before the comparison, so the product names must be given in capitals.
    for (const QString& produit : products) {
        for (const QString& f : presents) {
            if (f.toUpper() == produit + QStringLiteral(".EXE"))
                return LocatedProgram{dossier, produit};
        }
    }
    return std::nullopt;
}
