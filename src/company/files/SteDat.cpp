/*
 * Reads, compares and rewrites the three-line identity files: each company's own and the reference
 * of the data directory. identityLines() loads a file and versionNumber() turns its second or
 * third line into an integer, which lets VerifieVersionDossier() tell whether a company is behind
 * the reference. The update functions bring a company level by copying one reference line through
 * copyReferenceLine(). For the readers an empty company name means the reference, and a file that
 * cannot be read counts as version 0.
 */
#include "company/files/SteDat.h"

#include "platform/files/Paths.h"
#include "core/errors/GereErreur.h"
#include "core/errors/WriteFailure.h"
#include "core/messages/AfficheMessage.h"
#include "platform/files/Attributes.h"
#include "platform/files/TextCodec.h"
#include "platform/files/WholeFile.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeError.h"
#include "company/files/DataDirectory.h"

#include <QFile>
#include <QFileInfo>

namespace {

qint32 integerValue(const QString& texte)
{
    return runtime::CLng(texte.trimmed());
}

// The folder of a company, or the data directory for the empty name; empty
// when the company folder is not complete.
QString identityFolder(const QString& dossier)
{
    const QString folder = dossier.isEmpty() ? company::RepertoireDonnees() : company::companyFolderPath(dossier);
    if (!QFileInfo(folder).isDir())
        return QString();
    if (!dossier.isEmpty() && !company::fileExistsIn(folder, QString::fromLatin1(company::kCompanyDatabaseFile)))
        return QString();
    return folder;
}

// Gives the path with the case found on disk, because copyReferenceLine() writes to it and must
// reach the file that exists. Empty when the folder or the file is missing.
QString identityFileOf(const QString& dossier)
{
    const QString folder = identityFolder(dossier);
    if (folder.isEmpty())
        return QString();
    const QString name = QString::fromLatin1(dossier.isEmpty() ? company::kReferenceIdentityFile : company::kIdentityFile);
    return company::fileExistsIn(folder, name) ? company::fileIn(folder, name) : QString();
}

// The identity file's lines; none when the folder is not complete or the
// file cannot be read. Read straight away: a file that reads needs no look
// before, and over the network each look is a round trip.
QStringList identityOf(const QString& dossier, const char* tag)
{
    try {
        const QString folder = dossier.isEmpty() ? company::RepertoireDonnees() : company::companyFolderPath(dossier);
        if (!dossier.isEmpty() && !company::fileExistsIn(folder, QString::fromLatin1(company::kCompanyDatabaseFile)))
            return {};
        const QString name =
            QString::fromLatin1(dossier.isEmpty() ? company::kReferenceIdentityFile : company::kIdentityFile);
        // The path as spelled is enough here: identityLines() looks the case up itself when the
        // first read finds nothing.
        return company::identityLines(company::spelledFileIn(folder, name));
    } catch (const runtime::RuntimeError& e) {
        GereErreur(QString::fromLatin1(tag), e);
        return {};
    }
}

// The list holds three lines or none, so 0 stands for an unreadable file; an empty version line
// also gives 0.
qint32 versionIn(const QStringList& lignes, int ligne)
{
    return lignes.size() > ligne ? versionNumber(lignes.at(ligne)) : 0;
}

qint32 readVersion(const QString& dossier, int ligne, const char* tag)
{
    return versionIn(identityOf(dossier, tag), ligne);
}

void showReadOnlyMessage()
{
    AfficheMessage(QStringLiteral("!#Le fichier système Ste.dat, présent dans le répertoire"
                                  "@du dossier courant, est en lecture seule !"
                                  "@@La mise à jour de ce fichier est indispensable dans le"
                                  "@contexte actuel."
                                  "@@Pour permettre la mise à jour de ce fichier, modifiez"
                                  "@l'attribut lecture seule du fichier Ste.dat et tentez à"
                                  "@nouveau l'ouverture du dossier."),
                   QStringLiteral("Fichier en Lecture Seule"));
}

// Copies one version line of the reference into the company's file.
void copyReferenceLine(const QString& dossier, int ligne)
{
    // An empty name asks for the reference file, the source of the copy.
    const QString reference = identityFileOf(QString());
    const QString cible = identityFileOf(dossier);
    // With an empty dossier both paths would be the reference, which would be copied onto itself.
    if (reference.isEmpty() || cible.isEmpty() || dossier.isEmpty())
        return;
    const QStringList ref = company::identityLines(reference);
    QStringList lignes = company::identityLines(cible);
    // identityLines() pads to three lines, so a shorter list means the read failed. Stopping here
    // avoids rewriting the company's file with an empty name, and keeps the index below in range.
    if (ref.size() < 3 || lignes.size() < 3)
        return;
    // Callers pass 1 (data version) or 2 (layout version); the name and the other version are
    // written back as read.
    lignes[ligne] = ref.at(ligne);

    files::WriteError error = files::WriteError::None;
    if (company::writeIdentityLines(cible, lignes, &error))
        return;
    // Only a refusal can come from the read-only attribute and is worth a second try; other
    // failures are reported at once.
    if (error != files::WriteError::Refused) {
        AfficheEchecEcriture(cible, error);
        return;
    }
    // Taken before the attributes are cleared, so that they can be put back below whether the
    // second write succeeds or not.
    const int attributs = files::attributes(cible);
    files::setAttributes(cible, files::Normal);
    const bool ecrit = company::writeIdentityLines(cible, lignes);
    if (!ecrit)
        showReadOnlyMessage();
    files::setAttributes(cible, attributs);
}

} // namespace

// Weighs the parts by 10000, 1000 and 1, so the results sort like the versions as long as the
// second part stays below 10 and the third below 1000. The text up to the first colon is ignored,
// and an empty text gives 0.
qint32 versionNumber(const QString& texte)
{
    QString t = texte;
    const qsizetype deuxPoints = t.indexOf(QLatin1Char(':'));
    if (deuxPoints >= 0)
        t = t.mid(deuxPoints + 1);
    t = t.trimmed();
    if (t.isEmpty())
        return 0;
    qint32 numero = 0;
    try {
        const qsizetype point = t.indexOf(QLatin1Char('.'));
        // Without any point the number is taken as it is, not multiplied by 10000.
        if (point < 0)
            return integerValue(t);
        numero = integerValue(t.left(point)) * 10000;
        const qsizetype second = t.indexOf(QLatin1Char('.'), point + 1);
        // A single point leaves the second part out: "7.5" stops at 70000.
        if (second < 0)
            return numero;
        // For "7.5.3", 70000 + 5 * 1000 = 75000, then the rest adds 3. If the conversion of the
        // rest throws, 75000 is returned.
        numero += integerValue(t.mid(point + 1, second - point - 1)) * 1000;
        const QString reste = t.mid(second + 1);
        if (!reste.trimmed().isEmpty())
            numero += integerValue(reste);
    } catch (const runtime::RuntimeError&) {
        // the number reached so far
    }
    return numero;
}

qint32 LitVersionDossierStandard(const QString& dossier)
{
    return readVersion(dossier, 1, "GVS");
}

qint32 LitVersionDossierPlus(const QString& dossier)
{
    return readVersion(dossier, 2, "GVP");
}

// Both flags are set before the question, so outdated layouts alone ask nothing. When the
// structure is up to date, reorganiser is left untouched: the caller must give it a value
// beforehand.
void VerifieVersionDossier(const QString& dossier, bool& okStructure, bool& okEditions, bool demander,
                           bool& reorganiser)
{
    try {
        // Each file read once: over the network every look at it is a round trip.
        const QStringList ofCompany = identityOf(dossier, "GVS");
        const QStringList ofReference = identityOf(QString(), "GVS");
        // An unreadable company file counts as 0 and so falls behind a reference such as 75003; an
        // unreadable reference is itself 0, which a company at 0 or above meets.
        okStructure = versionIn(ofCompany, 1) >= versionIn(ofReference, 1);
        okEditions = versionIn(ofCompany, 2) >= versionIn(ofReference, 2);
        if (okStructure)
            return;
        if (!demander) {
            reorganiser = false;
            return;
        }
        const int choix = AfficheMessage(
            QStringLiteral("?#Cette société a été créée avec une version du"
                           "@logiciel antérieure à la version actuelle."
                           "@Une réorganisation des fichiers est nécessaire."
                           "@@Souhaitez-vous lancer la réorganisation maintenant ?"),
            QStringLiteral("Mise à jour ") + company::programTitle(), QStringLiteral("+&Réorganiser;-&Annuler"));
        // Any answer but the first button leaves the company as it is.
        reorganiser = choix == 1;
    } catch (const runtime::RuntimeError& e) {
        GereErreur(QStringLiteral("VVS"), e);
    }
}

void EcritVersionDossierStandard(const QString& dossier)
{
    try {
        copyReferenceLine(dossier, 1);
    } catch (const runtime::RuntimeError& e) {
        GereErreur(QStringLiteral("EVS"), e);
    }
}

void MajFichierSte(const QString& dossier)
{
    try {
        copyReferenceLine(dossier, 2);
    } catch (const runtime::RuntimeError& e) {
        GereErreur(QStringLiteral("EVP"), e);
    }
}

namespace company {

QStringList identityLines(const QString& path)
{
    QByteArray content;
    // Spelt right, the file is read at once; else its name is looked up.
    files::ReadResult read = files::readWholeFile(files::nativeSpelling(path), &content);
    // Only a missing file is tried again under its looked-up case; another failure would not be
    // cured by a different spelling.
    if (read == files::ReadResult::Missing)
        read = files::readWholeFile(files::nativePath(path), &content);
    if (read != files::ReadResult::Read)
        return {};
    // Splitting on LF and then dropping a final CR reads files with either line ending.
    QStringList lignes = files::decodeOwnText(content).split(QLatin1Char('\n'));
    for (QString& l : lignes)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // An empty file thus gives three empty lines, and an empty list is kept for a failed read.
    while (lignes.size() < 3)
        lignes << QString();
    return lignes.mid(0, 3);
}

// The flag remembers that the last character was a control, so only the first of a run adds a
// blank: "A", CR, LF, "B" becomes "A B".
QString identityLine(const QString& texte)
{
    QString ligne;
    ligne.reserve(texte.size());
    bool breaking = false;
    for (const QChar c : texte) {
        const bool control = c.category() == QChar::Other_Control || c == QChar::LineSeparator
                             || c == QChar::ParagraphSeparator;
        if (control && !breaking)
            ligne += QLatin1Char(' ');
        else if (!control)
            ligne += c;
        breaking = control;
    }
    return ligne;
}

// Entries missing from the list are written as empty lines and those past the third are dropped,
// so the file has three lines whatever the caller passes.
bool writeIdentityLines(const QString& path, const QStringList& lignes, files::WriteError* error)
{
    QByteArray data;
    for (int i = 0; i < 3; ++i)
        data += identityLine(i < lignes.size() ? lignes.at(i) : QString()).toUtf8() + "\r\n";
    const files::WriteError why = files::replaceWholeFile(path, data);
    if (error)
        *error = why;
    return why == files::WriteError::None;
}

QString programVersion()
{
    // The macro must be a string literal, as QStringLiteral builds the string at compile time.
    return QStringLiteral(VELMAROT_VERSION);
}

bool writeReferenceIdentity(const QString& path, const QString& nom)
{
    // The same version goes on both lines, so a company has to reach it for its data and its
    // layouts alike.
    return writeIdentityLines(path, {nom, programVersion(), programVersion()});
}

} // namespace company
