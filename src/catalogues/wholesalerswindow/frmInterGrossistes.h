#pragma once

#include "catalogues/wholesalers/Grossistes.h"
#include "catalogues/wholesalerswindow/ImportWindowFrame.h"
#include "platform/ctl/Forward.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;

// What the window asks of the distributor link: its price-list download
// (its folder when the download completed, nothing otherwise).
struct InterGrossistesHooks {
    std::function<std::optional<QString>(QWidget* parent)> telechargeTarifCso;
};
InterGrossistesHooks& interGrossistesHooks();

// "Interface Grossistes": a wholesaler chosen in the list, its settings, and
// the import of its tariff into the library.
class frmInterGrossistes : public wholesalers::ImportWindowFrame {
    Q_OBJECT
public:
    explicit frmInterGrossistes(QWidget* parent = nullptr);
    ~frmInterGrossistes() override;

    // Opened on the list page; none when the right is refused.
    static frmInterGrossistes* Ouvre(QWidget* parent);
    // Opened on the wholesaler listed as `nom`, its folder `dossier` when given.
    static frmInterGrossistes* ActiveGrossiste(QWidget* parent, const QString& nom, const QString& dossier);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    void Bouton_Click(int index);
    const wholesalers::Grossiste& courant() const { return g_; }

    QListWidget* Liste = nullptr;
    QWidget* PanInfos = nullptr;
    // 0 prefix, 1 supplier, 2 "Par défaut", 3 overheads, 4 profit,
    // 5 coefficient, 6 folder, 7 Routhiau's account or Malrieu's customer.
    std::array<ctl::StdSais*, 8> Saisie{};
    std::array<QLabel*, 8> Texte{};
    QLabel* Label = nullptr;           // the supplier's name
    QLabel* ImageMonnaie = nullptr;    // the tariff's currency
    QCheckBox* Coche = nullptr;        // the public price to the sale price
    QCheckBox* CocheCondit = nullptr;  // Malrieu's customer conditions
    // 0 "Quitter", 1 "Valider", 2 "Remises", 3 "Import Internet", 4 "Monnaie".
    std::array<ctl::StdBout*, 5> Bouton{};

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void searchFocused(QWidget* focus, bool shift) override;

private:
    bool load();
    void build();
    void listClicked(int numero);
    void choisit(int numero);
    void showSettings();
    void supplierLeft(bool force);
    void ratesLeft(int index);
    void cocheChanged();
    void conditChanged();
    void valide();
    void lance();
    void importInternet();
    void conditionsDupont();
    void information();

    wholesalers::Grossiste g_;
    bool choisi_ = false;
    bool societeEuro_ = true;
};
