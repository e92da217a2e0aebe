/*
 * Prompts for a medium, examines the folder standing for it, and starts over until the medium is
 * fit or the user cancels. Writing clears the folder of its files and then measures the room left,
 * while reading looks for the piece with the number wanted. Both examinations answer with a
 * refusal text, empty when the medium is fit, and that text becomes the next prompt. The set
 * identifier in the first four bytes of a piece tells the current set from the others.
 */
#include "estimate_tools/diskarchive/DemandeDisquette.h"

#include "core/messages/AfficheMessage.h"
#include "platform/files/Attributes.h"
#include "platform/files/Medium.h"
#include "platform/files/Paths.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace diskarchive {

namespace {

const QString kTitre = QStringLiteral("Disquettes");
const QString kBoutons = QStringLiteral("+&Ok;-&Annuler");

const QString kNonIntroduite = QStringLiteral("Disquette non introduite ou non formatée...");
const QString kDejaUtilisee = QStringLiteral("Cette disquette vient déjà d'être utilisée...");
const QString kTropPeu = QStringLiteral("Trop peu de place disponible sur cette disquette...");
const QString kPasDeSauvegarde = QStringLiteral("Cette disquette ne contient pas de sauvegarde@ou est illisible...");
const QString kAutreJeu = QStringLiteral("Cette disquette appartient à@un autre jeu de sauvegarde !");

// The leading "#" matters: DemandeDisquette recognises it and shows this text as it stands, under
// another title, instead of putting "i#" in front.
QString texteBackup()
{
    return QStringLiteral("#@ Ce jeu de disquette ne peut plus être    "
                          "@ restauré par le logiciel...              @"
                          "@ Pour restaurer les données contenues     "
                          "@ dans ce type de sauvegarde, vous devez   "
                          "@ quitter le logiciel, et lancer sous      "
                          "@ MS-DOS l'utilitaire RESTORE.             @"
                          "@ Consultez votre revendeur pour connaître "
                          "@ la procédure à suivre...                 ");
}

QFileInfoList fichiers(const QString& dossier)
{
    // Hidden and system files are listed too, so they count as foreign files and get erased with
    // the rest. Subfolders are not listed, so they are neither asked about nor removed.
    return QDir(dossier).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The pieces of any set, by their three-digit extension.
bool estMorceau(const QFileInfo& f, const QString& nomMorceaux)
{
    const QString nom = f.fileName();
    // The four extra characters are the dot and three digits: "Archivge" has 8, so "ARCHIVGE.001"
    // with 12 passes and "Archivge.01" with 11 does not.
    if (nom.length() != nomMorceaux.length() + 4 || !nom.startsWith(nomMorceaux + QLatin1Char('.'), Qt::CaseInsensitive))
        return false;
    for (int i = nom.length() - 3; i < nom.length(); ++i)
        if (!nom.at(i).isDigit())
            return false;
    return true;
}

QString identifiantDe(const QString& chemin)
{
    // A file that cannot be opened gives an empty text and a short one gives fewer than four
    // characters, so neither matches a known four-character identifier.
    QFile f(files::nativePath(chemin));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.read(4));
}

bool efface(const QString& chemin)
{
    try {
        // A read-only file can refuse deletion, hence the reset first. A failure here is swallowed
        // because the result of the removal decides.
        files::setAttributes(chemin, files::Normal);
    } catch (const runtime::RuntimeError&) {
    }
    return QFile::remove(chemin);
}

// Writing: erases the medium, asking first when it holds anything but pieces
// of a set, since a wrong medium would silently lose a user's files. Returns
// the refusal, empty when the medium is fit, or nullopt when the user chose to
// offer another one.
std::optional<QString> prepareEcriture(const DemandeParams& p, const QString& dossier)
{
    // This one list serves both the checks and the erasing. Nothing is deleted until the reuse
    // check, the write protection and the user's consent are all settled.
    const QFileInfoList presents = fichiers(dossier);
    bool etrangers = false;
    for (const QFileInfo& f : presents) {
        // A piece of the current set stops everything at once, which keeps a diskette just written
        // from being erased for the next piece. Pieces of other sets go without a question, as
        // does every piece while the identifier is still empty.
        if (!estMorceau(f, p.nomMorceaux))
            etrangers = true;
        else if (!p.identifiant.isEmpty() && identifiantDe(f.filePath()) == p.identifiant)
            return kDejaUtilisee;
    }
    // A new QFileInfo is built on each pass, so a protection removed in the meantime is noticed.
    while (!QFileInfo(dossier).isWritable()) {
        const int r = AfficheMessage(QStringLiteral("!#Disquette ") + p.lecteur + QStringLiteral(" protégée en écriture, @ôtez la protection !"),
                                     QStringLiteral("Périphérique"), QStringLiteral("-+&Continuer;&Quitter"));
        if (r != 1)
            return std::nullopt;
    }
    if (etrangers) {
        const int r = AfficheMessage(QStringLiteral("?#La disquette du lecteur ") + p.lecteur
                                         + QStringLiteral(" contient des fichiers@qui ne font pas partie d'une sauvegarde.@@"
                                                          "Ils seront tous effacés. Voulez-vous continuer ?"),
                                     kTitre, QStringLiteral("&Continuer;+-&Annuler"));
        if (r != 1)
            return std::nullopt;
    }
    // The first file that resists ends the erasing with a refusal; the files before it are already
    // gone.
    for (const QFileInfo& f : presents)
        if (!efface(f.filePath()))
            return QStringLiteral("Disquette ") + p.lecteur + QStringLiteral(" inutilisable.");
    // Measured after the erasing, so that the room given back by the old files counts. With the
    // default minimum of 1000, 999 bytes are refused and 1000 are enough.
    const qint64 libre = files::mediumFreeSpace(dossier);
    if (libre < p.placeMinimale)
        return kTropPeu;
    return QString();
}

// Reading: the piece asked for, or the refusal.
QString examineLecture(const DemandeParams& p, const QString& dossier, Disquette& d)
{
    const QFileInfoList presents = fichiers(dossier);
    // Checked with the first diskette only, and ahead of the search for pieces: one file whose
    // name starts with "backup" is enough to refuse the medium.
    if (p.numero == 1) {
        for (const QFileInfo& f : presents)
            if (f.fileName().startsWith(QStringLiteral("backup"), Qt::CaseInsensitive))
                return texteBackup();
    }
    QString voulu;
    bool autreJeu = false;
    bool aucun = true;
    for (const QFileInfo& f : presents) {
        if (!estMorceau(f, p.nomMorceaux))
            continue;
        aucun = false;
        const QString id = identifiantDe(f.filePath());
        // A piece of another set is never chosen, even with the right number. While the identifier
        // is empty the number alone decides, so "002" answers a request for piece 2.
        if (!p.identifiant.isEmpty() && id != p.identifiant)
            autreJeu = true;
        else if (f.fileName().right(3).toInt() == p.numero)
            voulu = f.filePath();
    }
    if (aucun)
        return kPasDeSauvegarde;
    // Pieces were found, but not the one wanted. If piece 3 is asked for and only piece 2 of the
    // same set is there, the message asks for number 3; one foreign piece is enough to blame
    // another set instead.
    if (voulu.isEmpty())
        return autreJeu ? kAutreJeu : QStringLiteral("Vous devez insérer la disquette n°") + QString::number(p.numero) + QStringLiteral(" !");
    d.morceau = voulu;
    d.identifiant = identifiantDe(voulu);
    return QString();
}

} // namespace

QString nomMorceau(const QString& nomMorceaux, int numero)
{
    // Padded with zeros to three digits, the shape estMorceau expects: 7 gives ".007". A number
    // above 999 would get a fourth digit and no longer be recognised.
    return nomMorceaux + QLatin1Char('.') + QStringLiteral("%1").arg(numero, 3, 10, QLatin1Char('0'));
}

QString dossierDuLecteur(const QString& lecteur)
{
    // Matches a bare drive only: "a:\" gives the letter A, while "A:\dossier" falls through and is
    // taken as a folder.
    static const QRegularExpression lettre(QStringLiteral("^([A-Za-z]):?[\\\\/]?$"));
    const QRegularExpressionMatch m = lettre.match(lecteur.trimmed());
    if (m.hasMatch())
        return files::driveFolder(m.captured(1).at(0).toUpper());
    return files::nativePath(lecteur);
}

std::optional<Disquette> DemandeDisquette(const DemandeParams& p)
{
    const QString demande = (p.sens == Sens::Ecriture ? QStringLiteral("Insérez une disquette vierge formatée")
                                                      : QStringLiteral("Insérez la disquette n°") + QString::number(p.numero))
        + QStringLiteral(" dans le lecteur ") + p.lecteur;
    QString texte = QStringLiteral("i#") + demande;
    QString titre = kTitre;
    for (;;) {
        if (AfficheMessage(texte, titre, kBoutons) != 1)
            return std::nullopt;
        // Back to the plain request before each examination, so a refusal is shown once and a user
        // who declined the erasing is simply asked again.
        texte = QStringLiteral("i#") + demande;
        titre = kTitre;
        // Built anew on each pass, so nothing found on a refused diskette reaches the caller.
        Disquette d;
        d.dossier = dossierDuLecteur(p.lecteur);
        QString refus;
        // A negative free space is taken as no usable medium, and is tested before either
        // examination lists the folder.
        if (d.dossier.isEmpty() || files::mediumFreeSpace(d.dossier) < 0) {
            refus = kNonIntroduite;
        } else if (p.sens == Sens::Ecriture) {
            const std::optional<QString> r = prepareEcriture(p, d.dossier);
            if (!r)
                continue;
            refus = *r;
        } else {
            refus = examineLecture(p, d.dossier, d);
        }
        if (refus.isEmpty())
            return d;
        if (refus.startsWith(QLatin1Char('#'))) {
            texte = refus;
            titre = QStringLiteral("Périphérique");
        } else {
            texte = QStringLiteral("i#") + refus;
        }
    }
}

} // namespace diskarchive
