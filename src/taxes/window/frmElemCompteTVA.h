#pragma once

#include "company/vat/ArticleVatAccounts.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>

class QLabel;

// "Comptes / TVA": one article's own sales and purchase accounts for each
// VAT code. The article form keeps the window, hidden between uses, and
// reads the accounts back from it.
class frmElemCompteTVA : public QWidget, public ArticleVatAccounts, public lists::ListOwner {
    Q_OBJECT
public:
    static constexpr int kVente = 0;
    static constexpr int kAchat = 1;

    explicit frmElemCompteTVA(QWidget* parent = nullptr);
    ~frmElemCompteTVA() override;

    void SetTypeArticle(const QString& TypeArticle) override;
    void SetCompte(int TypeAchatVente, int CodeTva, const QString& Compte) override;
    QString GetCompte(int TypeAchatVente, int CodeTva) const override;
    void SetTvaArticle(int CodeTvaArticle) override;
    void ActiveForm(ArticleVatHost* FArticle) override;
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    Q_INVOKABLE void Bouton_Click(int Index);

    // Installs the maker the article form creates the window with.
    static void installWindow();

    std::array<QLabel*, 6> Texte{};
    std::array<ctl::StdSais*, 6> SaisTva{};
    std::array<ctl::StdSais*, 6> SaisVente{};
    std::array<ctl::StdSais*, 6> SaisAchat{};
    // Column titles: "Code", "Taux", "Vente", "Achat".
    std::array<QLabel*, 4> Titre{};
    ctl::StdBout* Bouton = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ctl::StdSais* field(int kind, int code) const;
    void fieldEntered(int kind, int code);
    void fieldLeft(int kind, int code);
    void showRates();
    template <class Body>
    void guard(const char* tag, Body&& body);

    std::array<std::array<QString, 6>, 2> comptes_{};
    ArticleVatHost* article_ = nullptr;
    int codeArticle_ = 0;
    ctl::StdSais* focused_ = nullptr;
    bool linked_ = false;
};
