#pragma once

#include "core/settings/DocumentSettings.h"
#include "documents/editor/BodyColumns.h"
#include "documents/editor/BodySettings.h"
#include "documents/editor/CellValues.h"
#include "documents/editor/DeferredRedraw.h"
#include "documents/editor/LineStore.h"
#include "documents/editor/TextMeasure.h"
#include "documents/engine/Totaux.h"
#include "platform/dao/Forward.h"

#include <QString>

#include <memory>
#include <vector>

namespace body {

class BodySurvey;

enum class VatRenewal { None, VatOnly, VatAndAccounts };

// What the header hands the body when it opens a document.
struct BodyOpening {
    QString TypeDF;          // "DEVCLI", "FACCLI" or "AVOIRCLI"
    QString CodeDF;
    QString Titre;
    QString MesDisabled;     // empty: the document may be modified
    double TransAcompte = 0;
    bool FlagCalcEuro = false;
    QString ListeTvaElement; // VAT code per element type: supply, labour, equipment
    bool FlagMajTva = false; // the document's VAT rates changed
};

// The tables the body reads while it is open, each on the index it seeks.
struct BodyTables {
    BodyTables(dao::Database& db, bool devis);
    ~BodyTables();
    std::unique_ptr<dao::Recordset> lignes;
    std::unique_ptr<dao::Recordset> document;
    std::unique_ptr<dao::Recordset> pied;
    std::unique_ptr<dao::Recordset> articles;
    std::unique_ptr<dao::Recordset> ouvrages;
    std::unique_ptr<dao::Recordset> composantes;
    std::unique_ptr<dao::Recordset> fournisseurs;
    std::unique_ptr<dao::Recordset> prixAchat;
};

// The body of one document in memory, without its window: the line store
// and what the body keeps of the document header, its footer and the
// window settings.
class BodyDocument {
public:
    // `largeurDesignation` is the width of the Désignation column in the
    // units of `mesure`.
    BodyDocument(dao::Database& db, const TextMeasure& mesure, int largeurDesignation);
    ~BodyDocument();

    // Opens the body on a document: asks about renewing VAT codes when the
    // document's rates changed, then loads its lines.
    void ActiveScroll(const BodyOpening& ouverture);
    void ChargeCorps();

    // The width of the Désignation column the lines are cut to at load.
    void setDesignationWidth(int largeur) { largeurDesignation_ = largeur; }
    int designationWidth() const { return largeurDesignation_; }
    const TextMeasure& measure() const { return mesure_; }

    LineStore& store() { return store_; }
    dao::Database& database() { return db_; }
    const LineStore& store() const { return store_; }

    bool devis() const { return devis_; }
    bool readOnly() const { return !opening_.MesDisabled.isEmpty(); }
    const BodyOpening& opening() const { return opening_; }
    int columnCount() const { return devis_ ? kEstimateColumns : kInvoiceColumns; }
    const std::vector<ColumnDescription>& columns() const { return colonnes_; }
    const BodySettings& settings() const { return settings_; }
    // The window's own options, toggled from its menu and icons.
    void setWindowOptions(bool pleinEcran, bool barreIcones)
    {
        settings_.pleinEcran = pleinEcran;
        settings_.barreIcones = barreIcones;
    }
    // The element lists' check boxes write back into the settings.
    void setElementListSettings(const QString& articles, const QString& ouvrages)
    {
        settings_.listeArticles = articles;
        settings_.listeOuvrages = ouvrages;
    }
    CellContext cellContext() const;
    // The cells of the current line.
    CellValues currentCells() const { return ValeursCellules(store_.current(), cellContext()); }

    bool dossierEuro() const { return dossierEuro_; }
    const ParCodeTva& rates() const { return taux_; }
    const QString& vatList() const { return listeTva_; }
    double actualisation() const { return coeffActua_; }
    const QString& previousInvoice() const { return facPrec_; }
    const QString& surveyFormula() const { return formuleGlobale_; }
    const QString& surveyResult() const { return resultatGlobal_; }
    void setDocumentSurvey(const QString& formule, const QString& resultat)
    {
        formuleGlobale_ = formule;
        resultatGlobal_ = resultat;
    }
    const std::vector<FooterLine>& footerLines() const { return postes_; }
    double totalTTC() const { return totalTTC_; }
    double totalTTCEuro() const { return totalTTCEuro_; }
    // The footer's figures come back into the body: its lines and its
    // total including VAT; the actualisation coefficient (0 counts as 1).
    void takeFooterInformation(const TotauxDocument& t);
    void setActualisation(double coefficient) { coeffActua_ = coefficient != 0 ? coefficient : 1; }
    bool modified() const { return modifie_; }
    void setModified(bool on) { modifie_ = on; }
    // The line (by NumBuf, 0 for none) whose cells were typed into since
    // the cursor came onto it.
    qint32 typedLine() const { return typedLine_; }
    void setTypedLine(qint32 numBuf) { typedLine_ = numBuf; }
    DeferredRedraw& redraw() { return redraw_; }
    // The survey that computes the lines carrying one (none: they keep
    // their quantity).
    void setSurvey(BodySurvey* survey) { survey_ = survey; }
    BodySurvey* survey() const { return survey_; }
    VatRenewal vatRenewal() const { return renouvellement_; }
    void setVatRenewal(VatRenewal r) { renouvellement_ = r; }

    // What the save writes as line 0, from the lines in memory.
    LigneDocument lineZero() const;

    // The Mode button: the next display mode (4 wraps to 1), kept in the
    // settings; returns the line to stay on, `ligne` or the nearest visible
    // line before it (after it when there is none before).
    int nextDisplayMode(int ligne);

    // Display lines of one stored line, appended to the store.
    void appendCut(LigneDocument ligne);

private:
    // What the reading of the lines leaves to the steps after it, by line:
    // the lines a sum of the whole body may change, and those that need a
    // fresh id. A large body is then not walked once more for each.
    struct ReadLines {
        std::vector<int> summed;
        std::vector<int> withoutId;
    };
    void readHeader();
    ReadLines readLines();
    void giveFreshIds(qint32 premierLibre, const std::vector<int>& withoutId);
    void raiseToPreviousInvoice();
    void readFooter();
    QString sumSections(const std::vector<int>& summed);
    void renewVat();

    dao::Database& db_;
    const TextMeasure& mesure_;
    int largeurDesignation_;
    std::unique_ptr<BodyTables> tables_;
    BodyOpening opening_;
    bool devis_ = true;
    bool premiereOuverture_ = true;
    LineStore store_;
    BodySettings settings_;
    std::vector<ColumnDescription> colonnes_;
    bool dossierEuro_ = false;
    ParCodeTva taux_{};
    QString listeTva_;
    double coeffActua_ = 1;
    QString facPrec_;
    QString formuleGlobale_;
    QString resultatGlobal_;
    std::vector<FooterLine> postes_;
    double totalTTC_ = 0;
    double totalTTCEuro_ = 0;
    bool modifie_ = false;
    DeferredRedraw redraw_;
    BodySurvey* survey_ = nullptr;
    qint32 typedLine_ = 0;
    VatRenewal renouvellement_ = VatRenewal::None;
};

// The question asked when the rates of an editable document changed.
VatRenewal askVatRenewal(bool devis);

} // namespace body
