#pragma once

#include "catalogues/pricelibs/ImportBiblio.h"
#include "catalogues/wholesalerswindow/ImportWindowFrame.h"
#include "library/listfilters/FiltresListe.h"
#include "platform/ctl/Forward.h"

#include <QString>

#include <memory>

class QGridLayout;
class QLabel;

// What sets one library's window apart from the others.
struct DescriptionBiblio {
    QString nom;    // the form's name
    QString titre;  // its caption
    QString mot;    // its word in the settings and in `Biblio`
    int longueurPrefixe = 4;  // 0: neither supplier nor prefix
    bool tauxMateriel = false;
    QString legendeRepertoire = QStringLiteral("Répertoire :");
    QString repertoireDefaut = QStringLiteral("A:\\");
    bool boutonMonnaie = true;  // else the library's form chooses the currency its way
};

// The window every price library shares: the rates of new elements, the
// associated supplier, the prefix, the folder and the library's currency;
// Valider saves them and runs the library's import.
class frmInterBiblio : public wholesalers::ImportWindowFrame {
    Q_OBJECT
public:
    ~frmInterBiblio() override;

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    void Bouton_Click(int index);
    bool biblioEuro() const { return euro(); }

    ctl::StdSais* Fournisseur = nullptr;
    ctl::StdSais* ParDefaut = nullptr;
    ctl::StdSais* Prefixe = nullptr;
    ctl::StdSais* FgF = nullptr;
    ctl::StdSais* FgMO = nullptr;
    ctl::StdSais* FgMat = nullptr;
    ctl::StdSais* Ben = nullptr;
    ctl::StdSais* Repertoire = nullptr;
    QLabel* Label = nullptr;         // the supplier's name
    QLabel* TxtOrig = nullptr;       // "Origine"
    QLabel* ImageMonnaie = nullptr;  // the library's currency
    // The labour article of the forms that add one to each work.
    ctl::StdSais* MainOeuvre = nullptr;
    QLabel* LabelMO = nullptr;
    // 0 "Quitter", 1 "Valider", 2 "Monnaie".
    ctl::StdBout* Bouton[3] = {};

protected:
    frmInterBiblio(DescriptionBiblio d, QWidget* parent);

    // Rights, settings and rates; false when the window must not open.
    bool charge();
    // The labour field at `row` of the library's own fields: F4 lists the
    // labour articles.
    void creeMainOeuvre(int row, const QString& caption, const QString& status);
    // The trade to convert, first of the library's own fields.
    ctl::StdSais* creeCorps();
    // Where a library puts its own fields, above the shared ones.
    QGridLayout* champsPropres() { return propres_; }
    const DescriptionBiblio& description() const { return d_; }
    // The library's checks before the folder's; false stops Valider.
    virtual bool avantImport() { return true; }
    virtual pricelibs::TauxBiblio tauxSaisis() const;
    // False (told) when the folder cannot be read.
    virtual bool verifieDossier();
    void setBiblioEuro(bool euro) { setEuro(euro); }
    // False (told, "Vous devez saisir un répertoire.") when the folder is blank.
    bool repertoireSaisi();
    virtual void importe(pricelibs::ImportBiblio& run) = 0;

    bool dossierExiste(const QString& dossier) const override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    void build();
    void supplierLeft(bool force);
    void valide();

    DescriptionBiblio d_;
    QGridLayout* propres_ = nullptr;
    std::unique_ptr<RechercheFamille> familles_;
};
