#pragma once

#include "lists/recordform/FieldCheckingForm.h"

#include <array>
#include <memory>
#include <optional>

class QLabel;
class RechercheFamille;

// The stock movement window over the movements list: enters, changes and
// copies manual entries and exits, and deletes movements with the stock
// they moved.
class frmGestMvtStock : public lists::FieldCheckingForm {
    Q_OBJECT
public:
    explicit frmGestMvtStock(QWidget* parent = nullptr);
    ~frmGestMvtStock() override;

    // The movements list in a list mode, owned by a new window that goes
    // with the list.
    static void OuvreListe(QWidget* parent, const QString& mode);

    Q_INVOKABLE void Bouton_Click(int Index);

    std::array<ctl::StdBout*, 2> Bouton{};
    std::array<QLabel*, 3> Label{};  // 0 the unit, 2 the supplier's name
    QLabel* LblMonnaie = nullptr;

    // The movement shown (none for a new one) and the article's stock.
    std::optional<qint64> mouvement() const { return numero_; }
    double stockActuel() const { return stock_; }

private:
    void build();
    bool openTables(const std::shared_ptr<dao::Database>& db) override;
    void closeTables() override;
    void TraiteFiche(Operation op, const QString& code) override;
    bool saveRecord(bool depuisValider) override;
    bool codeEditable() const override { return false; }
    QString fieldStatusText(int index) const override;
    void fieldLeft(int index) override;
    bool ownKey(int key, int shift, QKeyEvent* e) override;
    void ownListAnswered(lists::frmZUVListe* F, const QString& TypeListe, int indexBouton) override;
    void listButton(lists::frmZUVListe* F, int indexBouton) override;
    void deleteChosen(lists::frmZUVListe* F) override;
    void afterNext(int actif, int index) override;

    void nouveau();
    bool entree() const;
    // Fields enabled by the movement's origin, mode and type.
    void adapteSaisie();
    // The article's unit, the supplier's name and the price or stock that go with them.
    void afficheElement(bool proposePrix);
    bool articleQuitte();
    bool fournisseurQuitte();
    void prixQuitte();
    void recherche(int index, bool shift);
    bool verifie();
    bool refuseMouvement(const QString& texte, int champ);
    void filtreType(lists::frmZUVListe* F);

    std::shared_ptr<dao::Database> base_;
    std::optional<qint64> numero_;
    QString provenance_;
    std::optional<std::pair<QString, double>> sortieRemplacee_;  // article and quantity of the exit changed
    double stock_ = 0;
    bool ouvragesMarques_ = false;
    std::unique_ptr<RechercheFamille> filtreFamille_;
};
