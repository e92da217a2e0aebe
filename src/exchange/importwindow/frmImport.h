#pragma once

#include "core/forms/ToolWindow.h"
#include "exchange/import/CatalogueImport.h"
#include "exchange/import/DefinitionImport.h"
#include "lists/launcher/ListFollower.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QStringList>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QTableWidget;
class ImportEngine;

// "Imports": the saved import definitions of one model, served by their
// list ("IMPORT"): the header (file, kind, separator or record length,
// Access table), one grid row per importable field, the translations of a
// line (F5), a sample of the first rows (F7) and the run.
class frmImport : public forms::ToolWindow, public lists::ListOwner, public lists::ListFollower {
    Q_OBJECT
public:
    enum Champ { Libelle, Fichier, Traitement, LongEnrg, TableAccess, Decalage };
    enum Colonne { ColDesignation, ColPosition, ColLongueur, ColDebut, ColFin, ColFormule, ColMarque };

    explicit frmImport(QWidget* parent = nullptr);
    ~frmImport() override;

    // The definitions list of the model; an unknown model is told.
    static void ActiveForm(QWidget* parent, int modele);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    // The pick lists' answers: a source field into the current position
    // cell, a table into the table field.
    void FromListeChamps(const QString& nom);
    void FromListeTables(const QString& nom);
    Q_INVOKABLE void Bouton_Click(int Index);

    std::array<ctl::StdSais*, 6> Saisie{};
    QCheckBox* Coche = nullptr;
    QTableWidget* Definition = nullptr;
    QTableWidget* Grille = nullptr;
    std::array<ctl::StdBout*, 4> Bouton{};

    // The source's fields and, for Access, the file's tables.
    QStringList ListeChamps;
    QStringList ListeTables;

    bool modeEchantillon() const { return echantillon_; }
    bool modifie() const { return modifie_; }
    qint32 codeDefinition() const { return def_.code; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void searchFocused(QWidget* focus, bool shift) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void ouvreFiche(lists::frmZUVListe* liste, int indexBouton);
    void supprime(lists::frmZUVListe* liste);
    void decharge();

    TypeFichier typeEcran() const;
    bool typeConnu() const;
    void afficheDefinition();
    void adapteType();
    void litEcran();
    bool enteteRempli() const;
    // Opens the source of the header: the lists filled, the kind adapted;
    // a failure is told (when `dire`) and gives false.
    bool ouvreSourceEcran(bool dire);
    void fichierQuitte();
    void tableQuittee();
    void celluleChangee(int ligne, int colonne);
    void marque();
    void afficheMarque(int ligne);

    bool enregistre();
    void correspondance();
    bool controle();
    void constitueEchantillon();
    void lanceImport();
    void retourDefinition();
    // Asks about unsaved changes; false keeps the window open.
    bool quitte();
    template <class Body>
    void garde(const char* tag, Body&& body);

    std::shared_ptr<dao::Database> base_;
    int modele_ = 0;
    CatalogueImport vide_;  // the model's catalogue, no line filled
    CatalogueImport cat_;
    DefinitionImport def_;
    qint32 copieDe_ = 0;    // a copy's original, whose translations go with it
    bool ouverte_ = false;
    bool echantillon_ = false;
    bool modifie_ = false;
    bool chargement_ = false;
    bool fermeture_ = false;
};
