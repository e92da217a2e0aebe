#pragma once

#include "company/vat/ArticleVatAccounts.h"
#include "library/articlerecord/FicheArticle.h"
#include "library/purchase/HoteArticle.h"
#include "library/recordform/LibraryRecordForm.h"
#include "library/subforms/frmElemPA.h"
#include "library/subforms/frmElemStock.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QPointer>

#include <array>
#include <memory>

class QLabel;
class RechercheFamille;

// The article record form: creates, modifies, copies and deletes the
// articles of the library for the articles list it serves, or one article
// for another form (CodeAGerer). The prices follow the article's price rules
// as each field is left.
class frmElemArt : public LibraryRecordForm, public HoteArticle, public ArticleVatHost {
    Q_OBJECT
public:
    explicit frmElemArt(QWidget* parent = nullptr);
    ~frmElemArt() override;

    // The articles list in a list mode, owned by a new form that goes with it.
    static void OuvreListe(QWidget* parent, const QString& mode);

    double GetDebArt() const override;
    QString GetLibelle() const override;
    QString GetType() const override;
    void LetDebArt(double pa) override;
    void LetFourni(const QString& code) override;
    void LetNumPA(int numPA) override;
    Q_INVOKABLE void ModifUtil() override;
    void MotifModif(const QString& motif) override;
    void LetCompteAchat(const QString& compte) override;
    void LetCompteVente(const QString& compte) override;
    void LoadElemPA(const QString& ID, bool flActive, int NumPA);
    void LoadElemStock(const QString& ID, bool flActive);
    void SupprArt(lists::frmZUVListe* FListe);
    void UnloadFormsAnnexes();

    std::array<ctl::StdBout*, 8> Bouton{};
    QLabel* TvaArt = nullptr;
    static constexpr int kChampTva = 9;   // the VAT code field
    QLabel* LabelFam = nullptr;

    frmElemPA* formePrixAchat() const { return elemPA_; }
    // The accounts per VAT code window, once opened for this record.
    ArticleVatAccounts* formeComptesTva() const { return comptesTva_.get(); }
    frmElemStock* formeStock() const { return elemStock_; }
    QString urlDistributeur() const { return urlCso_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void buildFields(class QGridLayout* grid);
    bool openTables(const std::shared_ptr<dao::Database>& db) override;
    void closeTables() override;
    bool otherList(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton) override;
    void listButton(lists::frmZUVListe* F, int indexBouton) override;
    void deleteChosen(lists::frmZUVListe* F) override;
    void afterNext(int actif, int index) override;
    bool mayClose() override { return quitteApresQuestion(); }
    // Each record loads its own supplier and stock rows.
    void TraiteFiche(Operation op, const QString& code) override;
    void prepareCreation(const QString& code) override;
    void litFiche(const QString& code) override;
    void prepareCopie(const QString& code) override;
    void boutonFiche(int Index) override;
    void afficheFiche(const FicheArticle& f);
    FicheArticle collecte() const;
    bool ControleFicheArticle();
    bool saveRecord(bool depuisValider) override;
    bool enregistreLignes(const QString& code, bool stock);

    // Fields.
    void afficheTaux();
    void affichePrix();
    void appliqueType(const QString& type);
    void changeType(const QString& type);
    void activeSelonType();
    void fieldEntered(int index) override;
    void fieldChanged(int index) override;
    void fieldLeft(int index) override;
    void fieldSearchRequested(int index) override { rechercheChamp(index, false); }
    QString fieldStatusText(int index) const override;
    bool ownKey(int key, int shift, QKeyEvent* e) override;
    void champQuitte(int index);
    void prixQuitte(int index);
    bool codeQuitte();
    bool familleQuitte();
    bool compteQuitte(int index);
    void libelleQuitte() override;
    void rechercheChamp(int index, bool shift);
    void BasculeLibelle() override;
    void ouvreComptesTva();
    // The accounts per VAT code between the memory and the open window.
    void litComptesTva();
    void montreComptesTva();
    void dateMotif(const QString& motif);
    void afficheFamille(const QString& code);
    void afficheFournisseur(const QString& code);

    QPointer<frmElemPA> elemPA_;
    QPointer<frmElemStock> elemStock_;
    std::unique_ptr<RechercheFamille> filtreFamille_;
    bool paCharge_ = false;     // the supplier sub-form holds this record's rows
    bool stockCharge_ = false;
    QString typeStocke_;
    QString tvaStockee_;
    QString libFocus_;
    PrixArticle prix_;
    int numPA_ = 0;
    QString codeFour_;
    std::array<QString, 6> comptesVente_;
    std::array<QString, 6> comptesAchat_;
    std::unique_ptr<ArticleVatAccounts> comptesTva_;
    QString urlCso_;
};
