#pragma once

#include "company/vat/ArticleVatAccounts.h"
#include "core/errors/HandleErrors.h"
#include "core/records/RecordForm.h"
#include "core/records/frmSupplement.h"
#include "library/articlerecord/FicheArticle.h"
#include "library/purchase/HoteArticle.h"
#include "library/subforms/frmElemPA.h"
#include "library/subforms/frmElemStock.h"
#include "lists/launcher/ListFollower.h"
#include "lists/window/ListOwner.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QPlainTextEdit;
class RechercheFamille;
namespace ctl {
class StdBout;
class StdSais;
} // namespace ctl
namespace dao {
class Recordset;
}

// The article record form: creates, modifies, copies and deletes the
// articles of the library for the articles list it serves, or one article
// for another form (CodeAGerer). The prices follow the article's price rules
// as each field is left.
class frmElemArt : public QWidget, public lists::ListOwner, public RecordForm, public HoteArticle,
                   public lists::ListFollower, public ArticleVatHost {
    Q_OBJECT
public:
    explicit frmElemArt(QWidget* parent = nullptr);
    ~frmElemArt() override;

    // The articles list in a list mode, owned by a new form that goes with it.
    static void OuvreListe(QWidget* parent, const QString& mode);

    // Op 0 creates the code, 1 modifies it; the caller waits for the form.
    void CodeAGerer(const QVariant& Code, int Op) override;
    QWidget* fenetre() const override { return const_cast<frmElemArt*>(this); }
    void FromZUVListe(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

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
    Q_INVOKABLE void Bouton_Click(int Index);
    Q_INVOKABLE void PRECSUIV_CLICK(int Index);

    std::array<ctl::StdSais*, 22> Saisie{};
    std::array<ctl::StdBout*, 8> Bouton{};
    std::array<ctl::StdBout*, 2> PrecSuiv{};
    ctl::StdBout* Note = nullptr;
    QPlainTextEdit* Libelle = nullptr;
    QLabel* TxtLib = nullptr;
    QLabel* TxtTec = nullptr;
    QLabel* TvaArt = nullptr;
    static constexpr int kChampTva = 9;   // the VAT code field
    QLabel* LabelFam = nullptr;

    frmElemPA* formePrixAchat() const { return elemPA_; }
    frmSupplement* formeSupplement() const { return supplement_; }
    // The accounts per VAT code window, once opened for this record.
    ArticleVatAccounts* formeComptesTva() const { return comptesTva_.get(); }
    frmElemStock* formeStock() const { return elemStock_; }
    bool modifie() const { return modifie_; }
    QString urlDistributeur() const { return urlCso_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum Operation { Affiche = 2, Copie = 4 };
    void build();
    void buildFields(class QGridLayout* grid);
    bool charge();
    void unload();
    void setMode(const QString& suffixe);
    void GereFicheArticle(Operation op, const QString& code);
    void prepareCreation(const QString& code);
    void litArticle(const QString& code);
    void afficheFiche(const FicheArticle& f);
    FicheArticle collecte() const;
    bool ControleFicheArticle();
    bool enregistre(bool depuisValider);
    bool enregistreLignes(const QString& code, bool stock);
    void apresEnregistrement(bool depuisValider);
    bool quitte();

    // Fields.
    void afficheTaux();
    void affichePrix();
    void appliqueType(const QString& type);
    void changeType(const QString& type);
    void activeSelonType();
    void champEntre(int index);
    void champChange(int index);
    void champQuitte(int index);
    void prixQuitte(int index);
    bool codeQuitte();
    bool familleQuitte();
    bool compteQuitte(int index);
    void libelleQuitte();
    void rechercheChamp(int index, bool shift);
    void BasculeLibelle();
    void ouvreNote();
    void premierCodeLibre();
    void ouvreComptesTva();
    // The accounts per VAT code between the memory and the open window.
    void litComptesTva();
    void montreComptesTva();
    void dateMotif(const QString& motif);
    void afficheFamille(const QString& code);
    void afficheFournisseur(const QString& code);
    template <class Body>
    void guard(const char* tag, Body&& body);

    QPointer<frmElemPA> elemPA_;
    QPointer<frmElemStock> elemStock_;
    QPointer<frmSupplement> supplement_;
    int dernierSupplement_ = -1;
    std::unique_ptr<RechercheFamille> filtreFamille_;
    std::unique_ptr<dao::Recordset> articles_;
    bool loaded_ = false;
    bool modeModif_ = false;
    bool modifie_ = false;
    bool copie_ = false;
    bool viaCodeAGerer_ = false;
    bool chargement_ = false;
    bool techAffiche_ = false;
    bool paCharge_ = false;     // the supplier sub-form holds this record's rows
    bool stockCharge_ = false;
    bool unloading_ = false;
    bool enregistrement_ = false;
    int champActif_ = -1;
    QString texteFocus_;
    QString typeStocke_;
    QString tvaStockee_;
    QString note_;
    QString libStd_;
    QString libTec_;
    QString libFocus_;
    PrixArticle prix_;
    int numPA_ = 0;
    QString codeFour_;
    std::array<QString, 6> comptesVente_;
    std::array<QString, 6> comptesAchat_;
    std::unique_ptr<ArticleVatAccounts> comptesTva_;
    QString urlCso_;
};

template <class Body>
void frmElemArt::guard(const char* tag, Body&& body)
{
    if (!handleErrors([&] { return windowTitle() + QLatin1String(tag); }, std::forward<Body>(body)))
        unload();
}
