#include "estimate_tools/estimateupdate/EstimateUpdate.h"

#include "company/settings/ParametresSociete.h"
#include "company/vat/ListeTva.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/DocumentSettings.h"
#include "documents/engine/ActualiseLignes.h"
#include "documents/engine/CalculeTotauxDocument.h"
#include "documents/engine/HeaderKinds.h"
#include "documents/engine/LockedSave.h"
#include "documents/engine/StoredDocument.h"
#include "estimate_tools/estimateupdate/LibraryPrices.h"
#include "estimate_tools/estimateupdate/LineWalk.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/RowReader.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Types.h"
#include "security/rights/Works.h"

#include <QDate>

#include <array>
#include <memory>
#include <optional>

namespace estimateupdate {

namespace {

const QString kTitre = QStringLiteral("Actualisation des tarifs");
const QString kLignes = QStringLiteral("DevisLigne");

struct Entete {
    bool locked = false;
    bool calculEuro = false;
    bool dossierEuro = false;
    double actua = 0;
    QDate date;
    QString nom;
    Totaux totaux;
    std::array<double, 5> taux{};
};

std::optional<Entete> litEntete(dao::Database& db, const QString& code)
{
    std::optional<Entete> e;
    // The code as a parameter: one text for every estimate, prepared once.
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pCode] Text; SELECT Locked, CalculEuro, DossierEuro, Actua, [Date], Nom, "
                                 "TotalDeb, TotalPR, TotalHTNet, TotalTVA, TotalTTC, Taux1, Taux2, Taux3, Taux4, Taux5 "
                                 "FROM Devis WHERE Code = [pCode]"),
                  [&](const dao::RowReader& r) {
                      Entete h;
                      h.locked = r.Bool(0);
                      h.calculEuro = r.Bool(1);
                      h.dossierEuro = r.Bool(2);
                      h.actua = r.Double(3);
                      h.date = r.Value(4).toDate();
                      h.nom = r.Text(5);
                      h.totaux = {r.Double(6), r.Double(7), r.Double(8), r.Double(9), r.Double(10)};
                      for (int i = 0; i < 5; ++i)
                          h.taux[std::size_t(i)] = r.Double(11 + i);
                      e = h;
                  },
                  {code});
    return e;
}

std::vector<int> numerosLignes(dao::Database& db, const QString& code)
{
    std::vector<int> numeros;
    dao::ReadRows(db,
                  QStringLiteral("PARAMETERS [pCode] Text; SELECT NumLig FROM DevisLigne WHERE Code = [pCode] ORDER BY NumLig"),
                  [&](const dao::RowReader& row) { numeros.push_back(row.Int(0)); }, {code});
    return numeros;
}

// A failure the engine or the locked access has already told the user.
struct DejaSignale {};

class Run {
public:
    Run(dao::Database& db, const Options& o) : db_(db), o_(o), bibliotheque_(db)
    {
        const DocumentSettings& d = documentSettings();
        regles_.societeEuro = d.DossierEuro;
        regles_.tauxEuro = d.TauxEuro;
        regles_.decPU = d.DecPU;
        regles_.pvBibliotheque = companyParameters().ModeCalcPVOuv.trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
        for (int i = 0; i < 5; ++i)
            tauxSociete_[std::size_t(i)] = TauxTva(i + 1);
    }

    // What one estimate gave: written (to keep), and whether anything changed.
    bool metAJour(const QString& code, const Entete& h, const std::vector<LigneDocument>& lues);

private:
    bool ecritTaux(const QString& code, const Entete& h);
    int ecritLignes(const QString& code, std::vector<LigneDocument>& lignes, const Entete& h);

    dao::Database& db_;
    const Options& o_;
    WalkRules regles_;
    LibraryPrices bibliotheque_;
    std::array<double, 5> tauxSociete_{};
};

bool Run::ecritTaux(const QString& code, const Entete& h)
{
    if (h.taux == tauxSociete_)
        return false;
    auto header = openDocumentHeader(db_, QStringLiteral("Devis"), code);
    if (!header)
        return false;
    header->Edit();
    for (int i = 0; i < 5; ++i)
        header->Fields(QStringLiteral("Taux%1").arg(i + 1)).SetValue(tauxSociete_[std::size_t(i)]);
    saveRow(*header);
    return true;
}

int Run::ecritLignes(const QString& code, std::vector<LigneDocument>& lignes, const Entete& h)
{
    regles_.devisEuro = h.dossierEuro;
    const std::vector<LigneDocument> avant = lignes;
    if (parcourtLignes(lignes, o_, regles_, bibliotheque_).empty())
        return 0;
    // Works, sections and net prices follow in memory: each row is written once.
    AfficheEtat(QStringLiteral("Mise à jour du devis en cours ..."));
    OptionsActualisation options;
    options.recalculeNet = o_.tarifs && o_.recalculPV;
    actualiseLignesEnMemoire(lignes, 1 + h.actua / 100, options, h.calculEuro, h.dossierEuro);
    return EcritLignesModifiees(db_, kLignes, code, lignes, avant);
}

bool Run::metAJour(const QString& code, const Entete& h, const std::vector<LigneDocument>& lues)
{
    const double coefficient = 1 + h.actua / 100;
    const bool taux = o_.tva && o_.tauxDossier && ecritTaux(code, h);
    int ecrites = 0;
    if (o_.parcourtLignes()) {
        std::vector<LigneDocument> lignes = lues;
        ecrites = ecritLignes(code, lignes, h);
    }
    // New rates change the VAT even where no line changed.
    if (ecrites > 0 || taux || o_.tauxDossierSeul()) {
        AfficheEtat(QStringLiteral("Calcul du devis en cours ..."));
        if (!CalculeTotauxDocument(db_, QStringLiteral("DEVCLI"), code, coefficient))
            throw DejaSignale{};
    }
    return ecrites > 0 || taux;
}

QString libelleDevis(const Entete& h)
{
    return QStringLiteral("Devis du ") + h.date.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") + h.nom;
}

LigneRapport ligneInchangee(const QString& code, const QString& libelle, const Entete& h)
{
    return {code, libelle, h.totaux, h.totaux, h.calculEuro, h.dossierEuro};
}

bool garde(const QString& code)
{
    return AfficheMessage(QStringLiteral("?#Souhaitez-vous prendre en compte@l'actualisation du devis '") + code
                              + QStringLiteral("' ?"),
                          kTitre, QStringLiteral("&Oui;+-&Non"))
        == 1;
}

// Releases the reservation however the estimate's update ends.
class Reservation {
public:
    explicit Reservation(const QString& code) : code_(code) {}
    ~Reservation() { security::SupprimeTravail(kTravail, code_); }

private:
    QString code_;
};

class SuiviOuvert {
public:
    explicit SuiviOuvert(Suivi& s) : s_(s) {}
    ~SuiviOuvert()
    {
        s_.fin();
        AfficheEtat(QString());
    }

private:
    Suivi& s_;
};

} // namespace

QStringList devisATraiter(dao::Database& db, Portee portee, const QString& code, const QStringList& selection)
{
    QStringList codes;
    if (portee == Portee::UnDevis)
        codes << code;
    else if (portee == Portee::Selection)
        codes = selection;
    else
        dao::ReadRows(db, QStringLiteral("SELECT Code FROM Devis ORDER BY Code"),
                      [&](const dao::RowReader& row) { codes << row.Text(0); });
    if (codes.isEmpty() || !litEntete(db, codes.first()))
        return {};
    return codes;
}

Resultat actualiseDevis(dao::Database& db, const Options& options, const QStringList& codes, Suivi& suivi)
{
    Resultat resultat;
    resultat.total = int(codes.size());
    if (codes.isEmpty())
        return resultat;
    AfficheEtat(QStringLiteral("Préparation de l'actualisation en cours ..."));
    Run run(db, options);
    SuiviOuvert ouvert(suivi);
    suivi.debut(kTitre, resultat.total, QStringLiteral("Actualisation des devis"),
                QStringLiteral("Devis [") + codes.first() + QLatin1Char(']'));
    for (int n = 0; n < codes.size(); ++n) {
        const QString& code = codes[n];
        const QString texte = QStringLiteral("Devis [") + code + QLatin1Char(']');
        const std::optional<Entete> h = litEntete(db, code);
        std::vector<LigneDocument> lignes;
        bool vide = true;
        if (h && !h->locked) {
            if (options.parcourtLignes()) {
                lignes = readDocumentLines(db, kLignes, code);
                vide = lignes.empty();
            } else {
                vide = numerosLignes(db, code).empty();
            }
        }
        if (!h || h->locked || vide) {
            if (!suivi.avance(n + 1, texte))
                break;
            continue;
        }
        // An estimate open in its window, or in another batch tool, is held
        // under another work number: those conflict too.
        const QString refus = security::ReserveDocument(kTravail, code, headerKind(QStringLiteral("DEVCLI")).conflicts);
        if (!refus.isEmpty()) {
            resultat.lignes << ligneInchangee(code, QStringLiteral("<Accès réseau non autorisé>"), *h);
            const bool poursuit = codes.size() > 1
                && AfficheMessage(QStringLiteral("!#") + refus
                                      + QStringLiteral("@@Souhaitez-vous poursuivre l'actualisation@des autres devis ?"),
                                  QStringLiteral("Réseau"), QStringLiteral("+&Poursuivre;-&Arrêter"))
                    == 1;
            if (!poursuit || !suivi.avance(n + 1, texte))
                break;
            continue;
        }
        bool change = false;
        bool garde_ = true;
        bool arrete = false;
        {
            const Reservation reservation(code);
            try {
                dao::Transaction transaction(db);
                change = run.metAJour(code, *h, lignes);
                if (!suivi.avance(n + 1, texte)) {
                    arrete = true;
                    garde_ = garde(code);
                }
                if (garde_)
                    transaction.Commit();
            } catch (const DejaSignale&) {
                garde_ = false;
                arrete = true;
            } catch (const SaveRefused&) {
                garde_ = false;
                arrete = true;
            }
        }
        if (!garde_) {
            resultat.lignes << ligneInchangee(code, QStringLiteral("<Actualisation annulée>"), *h);
        } else {
            const Entete apres = litEntete(db, code).value_or(*h);
            resultat.lignes << LigneRapport{code, libelleDevis(*h), h->totaux, apres.totaux, h->calculEuro,
                                            h->dossierEuro};
            if (change || !(apres.totaux == h->totaux))
                ++resultat.actualises;
        }
        if (arrete)
            break;
    }
    return resultat;
}

} // namespace estimateupdate
