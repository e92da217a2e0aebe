/*
 * Carries out the steps that wholesaler formats share during one import run: finding the files,
 * reading their lines, pricing, writing or deleting articles, and closing the run. A routine gets
 * its files through copie or lisCopiesDe, creates the root family, then has litFichier hand it
 * lines, from which it calls ecrit or supprime. Counts, refused codes and opened paths build up in
 * the run until termine uses them. After an exception abandonne takes the place of termine.
 */
#include "catalogues/wholesalers/ImportGrossiste.h"
#include "catalogues/wholesalers/TariffFileReading.h"

#include "catalogues/sourcefiles/CopieFichiersSource.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/format/Arrondit.h"
#include "core/format/Libelles.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"
#include "library/articlerecord/ArticleUtilise.h"
#include "library/articlerecord/ArticleDeletion.h"
#include "library/works/WorkRepricing.h"
#include "platform/files/Listing.h"
#include "platform/files/Paths.h"

#include <QFile>

namespace wholesalers {

ValeursSociete valeursSociete()
{
    const CompanyParameters& p = companyParameters();
    ValeursSociete v;
    v.euro = p.DossierEuro;
    v.tauxEuro = p.TauxEuro;
    v.decPU = documentSettings().DecPU;
    v.codeTva = TauxTvaDefaut();
    v.compteF = p.CompteF;
    v.compteAchatF = p.CompteAchatF;
    return v;
}

double enMonnaieSociete(double montant, bool euro, const ValeursSociete& societe)
{
    // The rate is francs per euro, so euros are multiplied and francs divided. At 6.55957 with 2
    // decimals, 100 francs become 15.24 euros and 10 euros become 65.60 francs. An amount already
    // in the company's currency comes back unrounded.
    if (euro == societe.euro)
        return montant;
    const double rate = societe.tauxEuro;
    return Arrondit(euro ? montant * rate : montant / rate, societe.decPU);
}

// The base class is built first and receives the counters by address, before they are themselves
// constructed. The writing policy is fixed here from the settings page and company values, so
// later changes to those do not reach the run.
ImportGrossiste::ImportGrossiste(dao::Database& base, const Grossiste& g, WholesalerSettings reglages,
                                 SaisieImport saisie, ValeursSociete societe, SuiviImport& suivi)
    : ArticleImportRun(base, suivi, {&ecrits_, &supprimes_}, false), g_(g), r_(std::move(reglages)), saisie_(saisie),
      societe_(std::move(societe))
{
    CreeTableGrossiste(base);
    familles_ = std::make_unique<FamillesTarif>(base);
    remises_ = std::make_unique<RemisesGrossiste>(base, g_.cle);
    PolitiqueArticles p;
    p.decPU = societe_.decPU;
    p.Fg = saisie_.Fg;
    p.Ben = saisie_.Ben;
    p.coef = saisie_.coef;
    p.codeTva = societe_.codeTva;
    p.compteVente = societe_.compteF;
    p.compteAchat = societe_.compteAchatF;
    p.prixPublic = r_.prixPublic;
    p.parDefaut = saisie_.parDefaut;
    p.infosExistants = true;
    ecriture_ = std::make_unique<EcritureArticles>(base, p);
    EcritPrixPublic(g_, r_.prixPublic);
}

// A run destroyed with a batch still open loses that batch. It has to be dropped in this body,
// because ecriture_ and the other members are gone by the time the base class destructor runs.
ImportGrossiste::~ImportGrossiste()
{
    // Before the tables it wrote through close.
    dropBatch();
}

QString ImportGrossiste::titre() const
{
    return QStringLiteral("Interface ") + g_.nom;
}

bool ImportGrossiste::copie(QString& fichiers)
{
    // Works on a local copy, so that r_.repertoire, which termine writes back to the settings,
    // keeps the configured folder even when the files are read from elsewhere.
    QString source = r_.repertoire;
    if (!CopieFichiersSource(source, fichiers, disquette_, g_.nom, copyProgress(g_.nom)))
        return false;
    source_ = source;
    return true;
}

void ImportGrossiste::lisCopiesDe(const QString& dossier)
{
    // Setting disquette_ makes termine delete the files that were read, so the folder must hold
    // copies, not the originals.
    source_ = dossier;
    disquette_ = true;
}

QString ImportGrossiste::dossierTravail()
{
    return files::folderText(company::companyFolderPath(currentFolderName()));
}

QString ImportGrossiste::dossier() const
{
    return files::folderText(source_.isEmpty() ? r_.repertoire : source_);
}

QString ImportGrossiste::trouve(const QString& motif, const QString& sauf) const
{
    // The listing gives bare names: `sauf` is therefore compared without a folder, and the folder
    // is put back in front of the result.
    for (const QString& name : trouveTous(motif))
        if (sauf.isEmpty() || name.compare(sauf, Qt::CaseInsensitive) != 0)
            return dossier() + name;
    return QString();
}

QStringList ImportGrossiste::trouveTous(const QString& motif) const
{
    return files::listDirectory(dossier() + motif);
}

QString ImportGrossiste::racine(const QString& code, const QString& libelle)
{
    // Keeps the code that assure returns, which may be used at once by sousFamille. Call this
    // first: until then racine_ is empty and subfamilies would have no root in their code.
    racine_ = familles_->assure(code, 1, libelle);
    return racine_;
}

QString ImportGrossiste::sousFamille(const QString& partie, int niveau, const QString& libelle)
{
    // With the root "VAI.", 12 characters remain for `partie`; two parts that differ only after
    // those give the same family code.
    return familles_->assure((racine_ + partie).left(16), niveau, libelle);
}

double ImportGrossiste::arrondi(double valeur) const
{
    return Arrondit(valeur, societe_.decPU);
}

double ImportGrossiste::ConvertitMonnaie(double montant) const
{
    return enMonnaieSociete(montant, r_.tarifEuro, societe_);
}

double ImportGrossiste::prix(double valeur) const
{
    // Rounding comes before conversion, which rounds again. From 10.004 euros to francs, the price
    // is first 10.00 and then 65.60, where converting directly would give 65.62.
    return ConvertitMonnaie(arrondi(valeur));
}

double ImportGrossiste::net(double P, double D) const
{
    return arrondi(P * (1 - D / 100));
}

std::optional<double> ImportGrossiste::remise(std::optional<double> trouvee) const
{
    // A discount found as 0 still counts as found and is not replaced by the default.
    if (trouvee)
        return trouvee;
    if (r_.famillesSeules)
        return std::nullopt;
    return r_.remiseDefaut;
}

QString ImportGrossiste::code(const QString& reference) const
{
    return r_.prefixe.trimmed() + reference.trimmed();
}

double ImportGrossiste::remiseDe(double P, double N)
{
    // N = 80 for P = 100 gives 20, and N = 110 gives -10: callers must expect a negative discount.
    // The test on P avoids dividing by zero.
    return P == 0 ? 0.0 : Arrondit((1 - N / P) * 100, 2);
}

void ImportGrossiste::supprime(const QString& code)
{
    // An unknown code is ignored without being counted. An article in use is counted as refused
    // and its code kept for the closing message.
    if (!ecriture_->existe(code))
        return;
    if (ArticleUtilise(base(), code)) {
        ++refuses;
        refusesCodes << code;
        return;
    }
    // Within the batch, so that a file refused whole deletes nothing; the
    // works that used the article are priced once the run is over.
    if (!openBatch())
        return;
    ArticleDeletion suppression(base());
    if (suppression.supprime(code))
        supprimes_.add();
    else
        countFailure();
    // The deletion object lasts for one call only, so its flag is accumulated here for termine to
    // read.
    ouvragesEnFile_ = ouvragesEnFile_ || suppression.ouvragesEnFile();
}

QString ImportGrossiste::libelle(const QString& texte)
{
    QString t = texte;
    return NettoieLibelle(t, 80);
}

bool ImportGrossiste::litFichier(const QString& chemin, const QString& texte,
                                 const std::function<void(const QString&)>& ligne)
{
    TariffFileReading reading;
    reading.title = g_.nom;
    reading.phase = texte;
    reading.oem = r_.conversionOem;
    // Paths are noted as files are opened, so termine removes only what was really read.
    reading.opened = [this](const QString& path) { lus_ << path; };
    reading.line = ligne;
    return readFile(chemin, reading);
}

ResultatArticle ImportGrossiste::ecrit(ArticleImporte& a)
{
    // Only empty fields are filled in, directly in the caller's article. The reference falls back
    // on the full code, prefix included, so the code must be set before the call.
    if (a.codeFour.isEmpty())
        a.codeFour = r_.fournisseur.trimmed();
    if (a.refElemFour.isEmpty())
        a.refElemFour = a.code;
    return write(*ecriture_, a, &ecrits_);
}

QString ImportGrossiste::bilan() const
{
    // Cancellation outranks the other outcomes. The refusal text replaces the whole message only
    // when no article was written; otherwise refusals are reported after the counts.
    if (annule())
        return QStringLiteral("i#L'intégration est annulée.");
    if (ecrits_.total == 0 && !fileRefusals().refusedFiles().isEmpty())
        return fileRefusals().wholeRefusal();
    QString t = QStringLiteral("i#L'intégration est terminée.@") + QString::number(ecrits_.total)
        + QStringLiteral(" articles ont été mis à jour");
    if (supprimes_.total > 0)
        t += QStringLiteral(",@dont ") + QString::number(supprimes_.total)
            + QStringLiteral(" supprimés de la bibliothèque");
    if (echecs() > 0)
        t += QStringLiteral(".@- ") + QString::number(echecs()) + QStringLiteral(" articles n'ont pu être mis à jour");
    t += QLatin1Char('.');
    t += noteSansEmplacement();
    // At most three codes are named: with 5 refusals the text shows the count 5, the first three
    // codes and " ...".
    if (refuses > 0)
        t += QStringLiteral("@- ") + QString::number(refuses)
            + QStringLiteral(" articles utilisés par un ouvrage ou un document n'ont pas été supprimés : ")
            + refusesCodes.mid(0, 3).join(QStringLiteral(", ")) + (refuses > 3 ? QStringLiteral(" ...") : QString())
            + QLatin1Char('.');
    if (const QStringList& pertes = ecriture_->sousPrixDeRevient(); !pertes.isEmpty())
        t += QStringLiteral("@- ") + QString::number(pertes.size())
            + QStringLiteral(" articles ont reçu un prix public inférieur à leur prix de revient : ")
            + pertes.mid(0, 3).join(QStringLiteral(", ")) + (pertes.size() > 3 ? QStringLiteral(" ...") : QString())
            + QLatin1Char('.');
    t += fileRefusals().report();
    for (const QString& note : notes)
        t += QStringLiteral("@- ") + note;
    return t;
}

// Unlike termine, this writes no settings, deletes no copied file and shows no message.
void ImportGrossiste::abandonne()
{
    // The line under way may be half written: its batch goes back.
    dropBatch();
    suivi().fin();
}

void ImportGrossiste::termine()
{
    // Must come before the files are removed: if it throws, the copies are still there for another
    // attempt. The closing message is built last, from the final counts.
    valide();
    EcritReglages(g_, r_);
    if (!annule() && disquette_)
        for (const QString& path : lus_)
            QFile::remove(path);
    suivi().fin();
    // Works may be queued by articles written or by articles deleted, hence the two flags; they
    // are repriced once for the whole run.
    if (ecriture_->ouvragesEnFile() || ouvragesEnFile_)
        RecalculeOuvrage();
    AfficheMessage(bilan(), titre());
}

} // namespace wholesalers
