#pragma once

#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QDialog>

#include <array>
#include <functional>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The layout chooser of the designer: the edition types on the left, the
// layouts of the chosen type on the right. Its mode is in its tag ("0" open,
// "2" import, "3" delete); it answers in the same tag: type ";" number ";"
// name, the name empty when the user cancelled.
class frmListeParam : public QDialog {
    Q_OBJECT
public:
    frmListeParam(dao::Database* layouts, const QString& headingsPath, QWidget* parent = nullptr);

    // Lists a library's layouts instead of the local ones (import mode).
    void InitRcsImport(dao::Database* library);
    // Shows the chooser modal in `mode`, button 1 captioned `validate`.
    void choose(const QString& mode, const QString& validate);

    void Bouton_Click(int index);

    QString tag() const { return tag_; }
    // Called by "&Importer" (0) and "&Exporter" (1) with type and number.
    std::function<void(int, const QString&, int)> importExport;

    QTreeWidget* OutLine = nullptr;
    QListWidget* lst = nullptr;
    std::array<ctl::StdBout*, 4> Bouton{}; // 0 "&Annuler", 1 "&Valider", 2 "&Importer", 3 "&Exporter"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildOutline();
    void fillList();
    void lineClicked();
    QString selectedType() const;
    dao::Database* source() const;

    dao::Database* layouts_;
    dao::Database* library_ = nullptr;
    QString headingsPath_;
    QString mode_ = QStringLiteral("0");
    QString tag_;
};
