#pragma once

#include "documents/batchwindow/BatchWindowFrame.h"
#include "estimate_tools/estimateupdate/ReferenceReplacement.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <array>
#include <memory>

class RechercheFamille;

// Replaces one library article by another in the article lines of one
// estimate, of the estimates marked in the estimate list, or of all of
// them, and reports their totals before and after.
class frmDevisRempRef : public documents::BatchWindowFrame {
    Q_OBJECT
public:
    explicit frmDevisRempRef(QWidget* parent = nullptr);
    ~frmDevisRempRef() override;

    // None when the window cannot open.
    static frmDevisRempRef* Remplacement(QWidget* parent);

    void Bouton_Click(int Index);
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    lists::frmZUVListe* listeDevis() const { return documentList(); }
    // The article fields as their last lookup left them.
    const estimateupdate::ArticleChoisi& article(int index) const { return articles_[std::size_t(index)]; }

    std::array<ctl::StdSais*, 2> Article{}; // to replace, replacement
    std::array<QLabel*, 2> LibelleArticle{};
    ctl::StdSais* Conserve = nullptr; // "Conserver le fournisseur:"
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    bool leavingForQuit() const override;
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    bool charge();
    void build();
    void articleEntered(int index);
    void articleLeft(int index);
    bool verifieArticle(int index);
    void litArticle(int index, const QString& code);
    void search(int index);
    void valide();
    void lance(const estimateupdate::Remplacement& r, const QStringList& codes);

    std::unique_ptr<dao::Recordset> articlesTable_;
    std::unique_ptr<RechercheFamille> filtreArticles_;
    std::array<estimateupdate::ArticleChoisi, 2> articles_{};
    int lastArticle_ = 0;
};
