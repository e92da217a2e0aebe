#pragma once

#include "documents/lineimport/DocumentParts.h"
#include "documents/lineimport/SourceListing.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class frmDFCorps;
namespace records {
struct ExistenceTable;
}

// "Import Devis/Facture": brings a part of another estimate or invoice, survey
// exports or line files of the company folder into the body that asked,
// through the shared line clipboard and the body's paste.
class frmDFImport : public QWidget, public lists::ListOwner {
    Q_OBJECT
public:
    explicit frmDFImport(QWidget* parent = nullptr);
    ~frmDFImport() override;

    // The body's import window, made on first use and kept while it lives.
    static frmDFImport* of(frmDFCorps* corps);
    // Fills the body's F11.
    static void install();

    void ActiveForm(frmDFCorps* FCorps, bool FlagCalcEuro, bool FlagDossierEuro);
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    Q_INVOKABLE void Bouton_Click(int Index);

    // The kind letter chosen: "A" exports, "D" estimates, "F" invoices, or
    // the kind of a line file.
    QChar kind() const;

    std::array<ctl::StdSais*, 2> Saisie{};
    std::array<QLabel*, 2> Texte{};
    QLabel* Label = nullptr;
    QTreeWidget* OutLine = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // What a tree node stands for: a document line, or files.
    struct Node {
        qint32 numLig = lineimport::kRootLine;
        QStringList fichiers;
    };

    void build();
    void loadSources();
    void kindLeft();
    void applyKind(bool fill);
    void reopenTables();
    const records::ExistenceTable& documentTable() const;
    void codeLeft();
    void openList();
    bool checkCode(const QString& code, const QString& precedent);
    void fillDocumentTree();
    void fillExportTree();
    void fillLineFileTree();
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& texte, const Node& node, bool leaf);
    void clearTree();
    void showTree(bool enabled);
    const Node* selectedNode() const;
    void treeActivated(QTreeWidgetItem* item);
    bool lineFileKind() const;

    bool import();
    bool importDocument();
    bool importExports();
    bool importLineFile();
    bool paste();
    void quit();

    QPointer<frmDFCorps> corps_;
    bool calcEuro_ = false;
    bool dossierEuro_ = false;
    QString typeDocument_ = QStringLiteral("DEVCLI");
    QString code_;
    QChar kind_;
    std::unique_ptr<dao::Recordset> documents_;
    std::vector<lineimport::LineFileEntry> lineFiles_;
    std::vector<lineimport::NumberedLine> lignes_;
    std::vector<Node> nodes_;
    std::array<QPointer<lists::frmZUVListe>, 2> listes_;
};
