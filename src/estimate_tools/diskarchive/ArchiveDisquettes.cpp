/*
 * Splits one file into pieces spread over removable media and joins them again.
 * InitialiseArchiveDisquettes() puts the names and flags into a shared state that the save, the
 * restore and the count all read, so it comes before them; LibereArchiveDisquettes() returns to
 * the defaults. Each piece file starts with a four-character identifier, followed by a header and
 * data. A restore asks for the media by number and follows the link in each header until it meets
 * "*". Both directions copy through copieBlocs(), which also moves the progress and notices a
 * stop.
 */
#include "estimate_tools/diskarchive/ArchiveDisquettes.h"

#include "core/messages/AfficheMessage.h"
#include "estimate_tools/diskarchive/DemandeDisquette.h"
#include "library/works/WorkProgress.h"
#include "platform/files/Attributes.h"
#include "platform/files/Medium.h"
#include "platform/files/Paths.h"
#include "platform/runtime/RuntimeError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace diskarchive {

namespace {

constexpr int kMaxDisquettes = 999;
constexpr int kTailleListe = 20;
// Below this the diskette counts as full.
constexpr qint64 kPlaceMinimale = 150;

struct Etat {
    bool listeRestauration = false;
    bool demiTaille = false;
    QString nomFichier = QStringLiteral("DBARCHI.MDB");
    QString nomMorceaux = QStringLiteral("Archivge");
    bool progression = true;
    QList<PieceHeader> entetes;
    BlockHook hook;
};

Etat& etat()
{
    static Etat e;
    return e;
}

qint64 tailleBloc()
{
    return etat().demiTaille ? 16000 : 32000;
}

const QString kPeripherique = QStringLiteral("Périphérique");

void erreur(const QString& texte, const QString& titre = kPeripherique)
{
    AfficheMessage(QStringLiteral("!#") + texte, titre);
}

std::unique_ptr<works::Progress> progression()
{
    // The silent object has the same interface, so the copy code needs no test of the flag.
    if (etat().progression)
        return works::makeProgress();
    return std::make_unique<works::SilentProgress>();
}

QString nouvelIdentifiant()
{
    // Two sets written within one hundredth of a second must still tell
    // their diskettes apart.
    static qint64 dernier = -1;
    // Hundredths of a second since midnight, cut to four digits: 00:02:03.45 is 12345 and gives
    // "2345". The value comes round again every 100 seconds.
    qint64 centiemes = (QTime::currentTime().msecsSinceStartOfDay() / 10) % 10000;
    if (centiemes == dernier)
        centiemes = (centiemes + 1) % 10000;
    dernier = centiemes;
    // Padded with zeros because the identifier takes exactly four bytes in the file; readers find
    // the header at offset 4.
    return QStringLiteral("%1").arg(centiemes, 4, 10, QLatin1Char('0'));
}

QString fichierSource(const QString& dossier)
{
    const QString nom = etat().nomFichier;
    return dossier.isEmpty() ? files::nativePath(nom) : files::folderText(dossier) + nom;
}

// The longest piece a medium with `libre` bytes takes (the identifier already
// counted): what is left after the header and the piece-length field.
qint64 longueurPossible(qint64 libre, const QByteArray& enteteCourt)
{
    // With 100000 bytes free and a header of 100, 99880 remain for data. The result is zero or
    // negative when the header does not fit, which callers have to rule out.
    return libre - enteteCourt.size() - 20;
}

void effaceMorceau(QFile& f)
{
    // The file is closed first, since an open file cannot be removed on every platform. Finished
    // pieces are read-only, so the attribute is cleared too; if that fails, the removal is still
    // tried.
    f.close();
    try {
        files::setAttributes(f.fileName(), files::Normal);
    } catch (const runtime::RuntimeError&) {
    }
    QFile::remove(f.fileName());
}

bool relitEgal(const QString& chemin, qint64 position, const QByteArray& attendu)
{
    // A second handle reads what has reached the file and not the writer's own buffer, which is
    // why copieBlocs() flushes before calling this.
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(position))
        return false;
    return f.read(attendu.size()) == attendu;
}

// Copies `longueur` bytes from `de` to `vers`, block by block, each block read
// back from the file when the half-size flag asks for it. False on a read,
// write or comparison failure (`ecritureFautive` tells which side) or when
// the progress was stopped (`arrete`).
bool copieBlocs(QFile& de, QFile& vers, qint64 longueur, works::Progress& prog, int& pas, const QString& texte,
                bool& ecritureFautive, bool& arrete)
{
    ecritureFautive = false;
    arrete = false;
    while (longueur > 0) {
        const QByteArray bloc = de.read(std::min(longueur, tailleBloc()));
        // More bytes were expected, so an empty block means a read error or a source that ended
        // early. ecritureFautive stays false and the caller blames the reading side.
        if (bloc.isEmpty())
            return false;
        // Noted before the write moves it; the hook and the comparison both need the start of the
        // block.
        const qint64 position = vers.pos();
        if (vers.write(bloc) != bloc.size() || !vers.flush()) {
            ecritureFautive = true;
            return false;
        }
        // Runs before the comparison, so any change the hook makes to the block on disk is caught
        // when blocks are read back.
        if (etat().hook)
            etat().hook(vers.fileName(), position, bloc.size());
        if (etat().demiTaille && !relitEgal(vers.fileName(), position, bloc)) {
            ecritureFautive = true;
            return false;
        }
        longueur -= bloc.size();
        if (!prog.step(++pas, texte)) {
            arrete = true;
            return false;
        }
    }
    return true;
}

int nombreBlocs(qint64 longueur)
{
    // Rounds up: 100000 bytes make 4 blocks of 32000, or 7 of 16000. An empty file gives 0, so
    // callers raise the result to 1 for the progress.
    return static_cast<int>((longueur + tailleBloc() - 1) / tailleBloc());
}

} // namespace

void InitialiseArchiveDisquettes(bool listeRestauration, bool demiTaille, const QString& nomFichier,
                                 const QString& dossier, bool progression)
{
    Etat& e = etat();
    e.listeRestauration = listeRestauration;
    e.demiTaille = demiTaille;
    e.nomFichier = nomFichier.isEmpty() ? QStringLiteral("DBARCHI.MDB") : nomFichier;
    QString base = dossier.isEmpty() ? QStringLiteral("\\Archivge") : dossier;
    // Leading separators go, so that the name stays relative and can be joined to the folder of
    // the medium: "\Archivge" becomes "Archivge".
    while (base.startsWith(QLatin1Char('\\')) || base.startsWith(QLatin1Char('/')))
        base.remove(0, 1);
    e.nomMorceaux = base;
    e.progression = progression;
    // Headers from an earlier restore must not show up in the list of the next one.
    e.entetes.clear();
}

void LibereArchiveDisquettes()
{
    // The hook is carried over the reset; assigning a fresh Etat alone would drop it.
    BlockHook hook = std::move(etat().hook);
    etat() = Etat();
    etat().hook = std::move(hook);
}

void setBlockWrittenHook(BlockHook hook)
{
    etat().hook = std::move(hook);
}

QList<PieceHeader> EntetesRestaures()
{
    return etat().entetes;
}

int NombreDisquettes(const QString& dossierSource)
{
    const QFileInfo info(fichierSource(dossierSource));
    if (!info.isFile())
        return 0;
    PieceHeader e;
    e.dossierSource = dossierSource;
    e.nomFichier = etat().nomFichier;
    e.date = info.lastModified().date();
    e.heure = info.lastModified().time();
    e.longueurTotale = info.size();
    // Counts on a medium of full capacity, less the 4 bytes of the identifier. The header is built
    // from the same fields as in a save, so its length matches.
    const qint64 parDisquette = longueurPossible(files::mediumCapacity() - 4, enteteSansLongueur(e));
    if (parDisquette <= 0)
        return 0;
    // Rounds up, with at least one: 2500 bytes at 1000 per diskette need 3, and an empty file
    // still needs 1 for its header.
    return static_cast<int>(std::max<qint64>(1, (e.longueurTotale + parDisquette - 1) / parDisquette));
}

bool SauveSurDisquettes(const QString& dossierSource, const QString& lecteur)
{
    QFile source(files::nativePath(fichierSource(dossierSource)));
    if (!source.open(QIODevice::ReadOnly)) {
        erreur(QStringLiteral("Le répertoire source est incorrect ou inaccessible."));
        return false;
    }
    const QDateTime quand = QFileInfo(source).lastModified();
    PieceHeader entete;
    entete.dossierSource = dossierSource;
    entete.nomFichier = etat().nomFichier;
    entete.date = quand.date();
    entete.heure = quand.time();
    entete.longueurTotale = source.size();
    // Measured without the piece length, which is not known until a medium is in. Its size serves
    // for all the pieces.
    const QByteArray enteteCourt = enteteSansLongueur(entete);

    DemandeParams demande;
    demande.sens = Sens::Ecriture;
    demande.lecteur = lecteur;
    demande.nomMorceaux = etat().nomMorceaux;
    demande.identifiant = nouvelIdentifiant();
    // The header and at least one byte must fit, and the old lower bound holds.
    demande.placeMinimale = std::max<qint64>(1000, 4 + enteteCourt.size() + 21 + kPlaceMinimale);

    std::unique_ptr<works::Progress> prog = progression();
    int pas = 0;
    if (!prog->start(QStringLiteral("Copie Archivage sur disquette"), std::max(1, nombreBlocs(entete.longueurTotale)),
                     QStringLiteral("Sauvegarde disquette n° 1"))) {
        prog->finish();
        return false;
    }
    qint64 reste = entete.longueurTotale;
    int numero = 0;
    // The body runs at least once, so an empty file still produces a piece that carries the end
    // mark.
    do {
        if (++numero > kMaxDisquettes) {
            prog->finish();
            erreur(QStringLiteral("Disquette ") + lecteur + QStringLiteral(" inutilisable. Sauvegarde inachevée."));
            return false;
        }
        demande.numero = numero;
        const QString texte = QStringLiteral("Sauvegarde disquette n° ") + QString::number(numero);
        const std::optional<Disquette> d = DemandeDisquette(demande);
        if (!d) {
            prog->finish();
            return false;
        }
        const qint64 libre = files::mediumFreeSpace(d->dossier) - 4;
        // With room for 100000 bytes on each medium, a file of 250000 goes out as 100000, 100000
        // and 50000.
        entete.longueurMorceau = std::min(reste, longueurPossible(libre, enteteCourt));
        QFile morceau(QDir(d->dossier).filePath(nomMorceau(etat().nomMorceaux, numero)));
        // Starts true so that a failure to open the piece or write its header is blamed on the
        // diskette. copieBlocs() resets it once the copy begins.
        bool ecritureFautive = true;
        bool arrete = false;
        bool ok = morceau.open(QIODevice::ReadWrite | QIODevice::Truncate)
            && morceau.write(demande.identifiant.toLatin1()) == 4;
        const QByteArray texteEntete = enteteComplet(entete);
        ok = ok && morceau.write(texteEntete) == texteEntete.size();
        ok = ok && copieBlocs(source, morceau, entete.longueurMorceau, *prog, pas, texte, ecritureFautive, arrete);
        reste -= entete.longueurMorceau;
        if (ok && reste == 0) {
            // The link occupies the last kLongueurLien bytes of the header, and "*" in its first
            // byte marks the end of the set. It is written only after the last data, so an
            // interrupted save never looks complete.
            ok = morceau.seek(4 + texteEntete.size() - kLongueurLien) && morceau.write("*", 1) == 1 && morceau.flush();
            ecritureFautive = !ok;
        }
        if (!ok) {
            // Only the current piece is removed; those on earlier diskettes stay.
            effaceMorceau(morceau);
            prog->finish();
            // The user stopped the copy, so there is no error to report.
            if (arrete)
                return false;
            if (ecritureFautive)
                erreur(QStringLiteral("Disquette ") + lecteur + QStringLiteral(" inutilisable. Sauvegarde inachevée."));
            else
                erreur(QStringLiteral("Erreur en lecture sur le disque ") + dossierSource);
            return false;
        }
        morceau.close();
        try {
            // Done after closing. The data is already written, so a medium that refuses attributes
            // does not fail the save.
            files::setAttributes(morceau.fileName(), files::ReadOnly | files::Archive);
        } catch (const runtime::RuntimeError&) {
        }
    } while (reste > 0);
    prog->finish();
    return true;
}

bool RestaureDisquettes(const QString& lecteur, const QString& dossierDestination)
{
    Etat& e = etat();
    e.entetes.clear();
    const QString dossier = files::nativePath(dossierDestination);
    if (dossierDestination.isEmpty() || !QFileInfo(dossier).isDir()) {
        erreur(QStringLiteral("Le répertoire cible est incorrect ou inaccessible."));
        return false;
    }
    QFile cible(QDir(dossier).filePath(e.nomFichier));
    // Until this turns true, abandon() leaves the target alone, so a file already there survives a
    // failure on the first header.
    bool cibleCommencee = false;
    const auto abandon = [&](const QString& message) {
        // Nothing half-written: the partial file goes.
        if (cibleCommencee)
            effaceMorceau(cible);
        if (!message.isEmpty())
            erreur(message);
        return false;
    };

    std::unique_ptr<works::Progress> prog = progression();
    bool progressionOuverte = false;
    DemandeParams demande;
    demande.sens = Sens::Lecture;
    demande.lecteur = lecteur;
    demande.nomMorceaux = e.nomMorceaux;
    qint64 restaure = 0;
    // -1 means that no header has been read yet. The first one sets the total, and later headers
    // must state the same.
    qint64 total = -1;
    int pas = 0;
    bool termine = false;
    for (int numero = 1; !termine; ++numero) {
        if (numero > kMaxDisquettes)
            return abandon(QStringLiteral("Erreur en lecture sur la disquette ") + lecteur);
        demande.numero = numero;
        const std::optional<Disquette> d = DemandeDisquette(demande);
        if (!d) {
            if (progressionOuverte)
                prog->finish();
            // A refusal before any header gets its own message; a later one removes the partial
            // file silently.
            if (total < 0) {
                AfficheMessage(QStringLiteral("!#Aucun fichier à restaurer n'a été trouvé."), QStringLiteral("Restauration"));
                return false;
            }
            return abandon(QString());
        }
        // The first diskette fixes the identifier, which goes into the later requests so that
        // diskettes of another set can be told apart.
        if (numero == 1)
            demande.identifiant = d->identifiant;
        QFile morceau(d->morceau);
        if (!morceau.open(QIODevice::ReadOnly)) {
            if (progressionOuverte)
                prog->finish();
            return abandon(QStringLiteral("Erreur en lecture sur la disquette ") + lecteur);
        }
        const QString texte = QStringLiteral("Restauration disquette n°") + QString::number(numero);
        qint64 position = 4;
        // One diskette may hold several pieces chained by their links, so this loop follows them
        // before the next diskette is asked for.
        for (;;) {
            // The header is read whole, however long its source folder.
            morceau.seek(position);
            const std::optional<PieceHeader> entete = litEntete(morceau.peek(std::min<qint64>(morceau.size() - position, 1 << 16)));
            // The piece must lie wholly inside its file: at position 4, with a header of 120 bytes
            // and 1000 of data, the file needs at least 1124 bytes.
            if (!entete || (total >= 0 && entete->longueurTotale != total)
                || position + entete->taille + entete->longueurMorceau > morceau.size()) {
                if (progressionOuverte)
                    prog->finish();
                return abandon(QStringLiteral("Erreur en lecture sur la disquette ") + lecteur);
            }
            if (e.listeRestauration && e.entetes.size() < kTailleListe)
                e.entetes.append(*entete);
            if (total < 0) {
                total = entete->longueurTotale;
                if (cible.exists())
                    effaceMorceau(cible);
                // Set before the file is opened, so that a failed opening is cleaned up as well.
                cibleCommencee = true;
                if (!cible.open(QIODevice::ReadWrite | QIODevice::Truncate))
                    return abandon(QStringLiteral("Erreur en écriture sur le disque ") + dossierDestination);
                progressionOuverte = prog->start(QStringLiteral("Restauration Archivage "), std::max(1, nombreBlocs(total)), texte);
                if (!progressionOuverte) {
                    prog->finish();
                    return abandon(QString());
                }
            }
            // peek() did not move the position, so the header has to be skipped explicitly.
            morceau.seek(position + entete->taille);
            bool ecritureFautive = false;
            bool arrete = false;
            // The sum is checked before the copy, so the target never grows beyond the announced
            // total.
            if (restaure + entete->longueurMorceau > total
                || !copieBlocs(morceau, cible, entete->longueurMorceau, *prog, pas, texte, ecritureFautive, arrete)) {
                prog->finish();
                if (arrete)
                    return abandon(QString());
                return abandon(ecritureFautive ? QStringLiteral("Erreur en écriture sur le disque ") + dossierDestination
                                               : QStringLiteral("Erreur en lecture sur la disquette ") + lecteur);
            }
            restaure += entete->longueurMorceau;
            if (entete->lien == QLatin1String("*")) {
                // The end mark alone is not enough: a missing piece shows as a sum below the
                // total.
                if (restaure != total) {
                    prog->finish();
                    return abandon(QStringLiteral("Erreur en lecture sur la disquette ") + lecteur);
                }
                // Closing writes out what is still buffered; a write after the date was set would
                // change it again. The file is then reopened because setFileTime() needs an open
                // file.
                cible.close();
                // The modification time is set straight from the header: the
                // packed form loses odd seconds.
                const bool date = cible.open(QIODevice::ReadOnly)
                    && cible.setFileTime(QDateTime(entete->date, entete->heure), QFileDevice::FileModificationTime);
                cible.close();
                if (!date) {
                    prog->finish();
                    return abandon(QStringLiteral("Erreur en écriture sur le disque ") + dossierDestination);
                }
                termine = true;
                break;
            }
            bool numerique = false;
            const qint64 suite = entete->lien.toLongLong(&numerique);
            if (!numerique)
                break; // the set goes on on the next diskette
            // Positions count from 1, as the file functions of the format do.
            if (suite - 1 <= position || suite - 1 >= morceau.size()) {
                prog->finish();
                return abandon(QStringLiteral("Erreur en lecture sur la disquette ") + lecteur);
            }
            // A link of "1125" leads to offset 1124. The test above accepts only an offset beyond
            // the current header, so a damaged chain cannot loop for ever.
            position = suite - 1;
        }
    }
    prog->finish();
    return true;
}

} // namespace diskarchive
