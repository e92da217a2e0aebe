#pragma once

#include "library/globalupdate/MajGlobale.h"
#include "lists/window/ListOwner.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <map>
#include <memory>

class QLabel;
class QListWidget;
class QGroupBox;
class QGridLayout;
class RechercheFamille;

namespace ctl {
class StdBout;
class StdSais;
}

// Gives chosen fields of many articles or works the same new values.
class frmMAJGlobal : public QWidget, public lists::ListOwner {
public:
    explicit frmMAJGlobal(QWidget* parent = nullptr);
    ~frmMAJGlobal() override;

    // "ELEMART" or "ELEMOUV"; false when the window cannot open.
    bool ActiveForm(const QString& typeListe);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    void Bouton_Click(int index);
    bool VerifieChoix();

    QListWidget* ListeChmp = nullptr;
    ctl::StdSais* CodeSaisi = nullptr;
    QLabel* LabelCode = nullptr;
    std::array<ctl::StdBout*, 5> Bouton{};
    QList<ctl::StdSais*> Saisie;  // in the order of choice

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ajouteChamp();
    void enleveChamp();
    void majAuto();
    void codeQuitte();
    void choisitElements();
    void saisieQuittee(ctl::StdSais* saisie);
    QList<ValeurMaj> valeurs() const;

    QString typeListe_;
    QString titre_;
    std::unique_ptr<dao::Recordset> table_;
    QList<ChampMaj> catalogue_;
    QList<int> listes_;   // catalogue index of each list line
    QList<int> choisis_;  // catalogue index of each chosen field
    QList<QLabel*> Texte;
    QGroupBox* FrameSaisie = nullptr;
    QGridLayout* grille_ = nullptr;
    PorteeMaj::Genre portee_ = PorteeMaj::Tous;
    QPointer<lists::frmZUVListe> selection_;  // kept hidden between choices
    QVariantList marques_;                    // its marked codes in list order
    std::unique_ptr<RechercheFamille> filtreFamille_;
    std::map<QString, std::unique_ptr<dao::Recordset>> liees_;  // the linked tables, for checks
};
