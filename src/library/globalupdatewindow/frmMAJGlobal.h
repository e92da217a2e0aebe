#pragma once

#include "library/globalupdate/GlobalUpdate.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QGroupBox;
class QGridLayout;
class RechercheFamille;

// Gives chosen fields of many articles or works the same new values, at
// once or item by item.
class frmMAJGlobal : public QWidget, public lists::ListOwner {
    Q_OBJECT
public:
    explicit frmMAJGlobal(QWidget* parent = nullptr);
    ~frmMAJGlobal() override;

    // "ELEMART" or "ELEMOUV"; false when the window cannot open.
    bool ActiveForm(const QString& typeListe);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    void Bouton_Click(int index);
    Q_INVOKABLE void PRECSUIV_CLICK(int Index);
    bool VerifieChoix();
    bool modeManuel() const { return manuel_; }

    QLabel* TxtCode = nullptr;
    ctl::StdSais* CodeSaisi = nullptr;
    QLabel* LabelCode = nullptr;
    QLabel* TxtTous = nullptr;
    QLabel* TxtLib = nullptr;
    QLineEdit* Libelle = nullptr;
    QListWidget* ListeChmp = nullptr;
    QGroupBox* FrameSaisie = nullptr;
    QGroupBox* FrameOld = nullptr;
    std::array<ctl::StdBout*, 5> Bouton{};
    std::array<ctl::StdBout*, 2> PrecSuiv{};
    QList<QLabel*> Texte;           // in the order of choice
    QList<ctl::StdSais*> Saisie;    // in the order of choice
    QList<QLabel*> TexteOld;        // manual mode: the current values
    QList<ctl::StdSais*> SaisieOld;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    template <class Body>
    void guard(const char* tag, Body&& body);
    void construit(bool ouvrages);
    void ajouteChamp();
    void enleveChamp();
    void majAuto();
    void majManuelle();
    void passeEnManuel();
    void afficheElement();
    void focusApresDeplacement();
    void codeQuitte();
    void placeTxtTous(bool montre);
    void choisitElements();
    void chercheDansSaisie(ctl::StdSais* saisie);
    void saisieQuittee(ctl::StdSais* saisie);
    void grandit();
    GlobalUpdateScope portee() const;
    QList<ValeurMaj> valeurs() const;
    void libere();

    QString typeListe_;
    QString titre_;
    int travail_ = 0;
    bool inscrit_ = false;  // the work is registered until the window goes
    bool fermeture_ = false;
    std::unique_ptr<dao::Recordset> table_;
    QList<ChampMaj> catalogue_;
    QList<int> listes_;   // catalogue index of each list line
    QList<int> choisis_;  // catalogue index of each chosen field
    QLabel* titreListe_ = nullptr;
    QGridLayout* grille_ = nullptr;
    QGridLayout* grilleOld_ = nullptr;
    GlobalUpdateScope::Genre portee_ = GlobalUpdateScope::Tous;
    QPointer<lists::frmZUVListe> selection_;  // kept hidden between choices
    QVariantList marques_;                    // its marked codes in list order
    std::unique_ptr<RechercheFamille> filtreFamille_;
    std::map<QString, std::unique_ptr<dao::Recordset>> liees_;  // the linked tables, for checks
    QPointer<ctl::StdSais> recherche_;  // the entry field whose search list is open

    // Item by item.
    bool manuel_ = false;
    QList<ValeurMaj> aAppliquer_; // the values typed when the mode began
    std::unique_ptr<GlobalUpdateWalk> parcours_;
    QString codeCourant_;
    QPointer<QWidget> dernier_;  // the last entry field that had the focus
};
