#pragma once

#include "core/forms/ToolWindow.h"
#include "exchange/export/DefinitionExport.h"
#include "lists/criteria/ContexteCriteres.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;

// "Export de données": a saved export of one table's rows, filtered and
// sorted, to a text file, a workbook or a table of another database.
class FrmExport : public forms::ToolWindow, public lists::ListOwner {
    Q_OBJECT
public:
    enum Champ { Nom, Table, Type, Fichier, EnEntete, Separateur, Suppression, NomAccess, Longueur, Format };

    explicit FrmExport(QWidget* parent = nullptr);
    ~FrmExport() override;

    // The menu's entry: the form over `parent`, `Export` made ready.
    static FrmExport* Ouvre(QWidget* parent);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    // The table chosen in the tables list.
    void FromTables(const QString& table);
    Q_INVOKABLE void Bouton_Click(int Index);

    void SetProgress(qint64 total);
    void DoProgress(qint64 n);
    void FinProgress();

    std::array<ctl::StdSais*, 10> Saisie{};
    std::array<QLabel*, 10> Texte{};
    QListWidget* ListSource = nullptr;
    QListWidget* ListTarget = nullptr;
    std::array<ctl::StdBout*, 9> Bouton{};
    QProgressBar* Progress = nullptr;

    bool modifie() const { return modifie_; }
    lists::ContexteCriteres& criteres() { return criteres_; }
    // The columns of the selection, their field names found again.
    QList<ExportFieldColumn> colonnes() const;

protected:
    void searchFocused(QWidget* focus, bool shift) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void release() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    bool charge();
    QChar type() const;
    void adapteType();
    void marque();

    // The definition as the screen holds it, and back.
    DefinitionExport litEcran() const;
    void afficheDefinition(const DefinitionExport& def);
    void nomQuitte();
    void tableQuittee();
    // The fields of `table` offered, the criteria form made for it; false
    // (told) when the table does not exist.
    bool ouvreTable(const QString& table);
    void remplitSource();
    void ajoute();
    void retire();
    void cibleChoisie();
    bool enregistreColonne();

    bool enregistre();
    void supprime();
    bool quitte();
    void filtre();

    bool controle(DefinitionExport& def);
    void exporte();
    qint64 exportToText(const DefinitionExport& def, const QString& sql);
    qint64 exportToWorkbook(const DefinitionExport& def, const QString& sql);
    qint64 exportToDatabase(const DefinitionExport& def, const QString& sql, qint64& refuses);
    void message(const QString& texte, const QString& titre = QString()) const;

    std::shared_ptr<dao::Database> base_;
    QList<ExportFieldColumn> champs_;   // the fields of the current table
    QString table_;                 // the table whose fields are shown
    lists::ContexteCriteres criteres_;
    qint64 total_ = 0;
    int pourcent_ = -1;
    bool modifie_ = false;
    bool chargement_ = false;
};
