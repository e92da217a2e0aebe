#pragma once

#include "documents/batchwindow/BatchWindowFrame.h"
#include "platform/ctl/Forward.h"
#include "purchasing/batchdocuments/BatchDocumentWalk.h"

#include <array>
#include <memory>

namespace purchasing {
class ImpressionGroupee;
}

// Prints one edition over a batch of estimates, invoices or supplier
// orders, or deletes the batch: one document, the ones marked in their
// list, or (printing only) all of them, narrowed by dates and parties.
class frmImpSupGrp : public documents::BatchWindowFrame {
    Q_OBJECT
public:
    static constexpr int kSuppression = 9;
    static constexpr int kImpression = 10;

    frmImpSupGrp(int operation, const QString& typePiece, QWidget* parent = nullptr);
    ~frmImpSupGrp() override;

    // None when the window cannot open (right refused, no layout, no
    // document).
    static frmImpSupGrp* ActiveForm(QWidget* FParent, int OpCode, const QString& TypePiece,
                                    const QString& Code = QString());

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    void Bouton_Click(int Index);
    purchasing::BatchCriteria criteres() const;
    lists::frmZUVListe* listeTiers() const { return tiers_.list(); }

    ctl::StdSais* Debut = nullptr;
    ctl::StdSais* Fin = nullptr;
    ctl::StdSais* Tiers = nullptr;
    QLabel* LibelleTiers = nullptr;
    ctl::StdSais* Parametrage = nullptr;
    QLabel* NomParametrage = nullptr;
    ctl::StdSais* Sortie = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    bool charge(const QString& code);
    void build();
    void imprime(QChar sortie = QChar());
    void supprime();

    int operation_;
    const purchasing::GenrePiece& genre_;
    documents::DocumentChoice tiers_;
    bool registered_ = false;
    QString formerLayout_;
    std::unique_ptr<purchasing::ImpressionGroupee> impression_;
};
