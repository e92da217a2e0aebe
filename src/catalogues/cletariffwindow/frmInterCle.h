#pragma once

#include "catalogues/wholesalers/CatalogueCdrom.h"
#include "catalogues/wholesalerswindow/ImportWindowFrame.h"
#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;

namespace accessdb {
class Reader;
}
namespace lists {
class frmZUVListe;
}

// "Interface " + the tariff's name: the wholesale group's tariff, from its CD
// or its text files, into the library, with the usual manufacturers and
// their discounts giving each article's net price.
class frmInterCle : public wholesalers::ImportWindowFrame {
    Q_OBJECT
public:
    explicit frmInterCle(QWidget* parent = nullptr);
    ~frmInterCle() override;

    // None when the right is refused or the tariff database cannot be read.
    static frmInterCle* Ouvre(QWidget* parent);
    static frmInterCle* Ouvre(QWidget* parent, const wholesalers::ValeursGrossiste& tarif);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    void Bouton_Click(int index);

    // The manufacturers the user works with, ";12;7;" form.
    const QString& habituels() const { return habituels_; }
    bool tarifEuro() const { return euro(); }

    // 0 overheads, 1 profit, 2 coefficient, 3 agency or supplier, 4 folder.
    std::array<ctl::StdSais*, 5> Saisie{};
    std::array<QLabel*, 5> Texte{};
    QLabel* Label3 = nullptr;  // the associated agency's or supplier's name
    QLabel* TxtOrig = nullptr; // "Aucune"
    QLabel* ImgLogo = nullptr;
    QLabel* Monnaie = nullptr;
    // 0 "Tarif du &CD", 1 "&Fichier Tarif :".
    std::array<QCheckBox*, 2> CocheTarif{};
    QCheckBox* SelFourni = nullptr;
    // 0 "Quitter", 1 "Valider", 2 "Remises constructeurs", 3 "Parcourir", 4 "Monnaie".
    std::array<ctl::StdBout*, 5> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    void build();
    bool load(const wholesalers::ValeursGrossiste& tarif);
    void loadSettings();
    bool readCd();
    bool readAgencies();
    bool readManufacturers();
    void showLogo();
    void afficheAssocie(const QString& code);
    void associeLeft(bool force);
    void ratesLeft(int index);
    void folderLeft();
    void parcourir();
    void source(int index);
    void remises();
    void valide();
    bool importe(const QString& liste);

    lists::frmZUVListe* listeAgences();
    lists::frmZUVListe* listeHabituels();
    lists::frmZUVListe* listeAjout(lists::frmZUVListe* parent);
    lists::frmZUVListe* listeAImporter();
    void restrictToUsual(lists::frmZUVListe* l, bool usual);
    void answerUsual(lists::frmZUVListe* l, int index);
    void answerAdd(lists::frmZUVListe* l, int index);
    void answerImport(lists::frmZUVListe* l, int index);

    wholesalers::ValeursGrossiste tarif_;
    QString titre_;
    QString dossierBase_;
    QString habituels_;
    std::unique_ptr<accessdb::Reader> cd_;
    bool dossierEuro_ = true;
    bool prixVente_ = false;
    bool habituelsModifies_ = false;
    QPointer<lists::frmZUVListe> agences_;
    QPointer<lists::frmZUVListe> usuels_;
    QPointer<lists::frmZUVListe> aImporter_;
};
