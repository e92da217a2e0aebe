#pragma once

#include "core/forms/ReusedWindow.h"
#include "platform/dao/Forward.h"

#include <memory>

class TrancheCaller;
class QTreeWidget;
class QTreeWidgetItem;

// "Tranches": the tranche tree of a site under "< Global >" (the whole
// site), to choose the tranche the consumption window works on. Created
// once by its caller and hidden between uses.
class frmSuiviTr : public forms::ReusedWindow {
    Q_OBJECT
public:
    static constexpr int kCodeRole = Qt::UserRole;
    enum : int { kValider = 0, kQuitter };

    explicit frmSuiviTr(QWidget* parent = nullptr);
    ~frmSuiviTr() override;

    // Shows the tree of `CodeSuivi` over `F` with `CodeTranchePere`
    // selected, rebuilt when the site changed or `FlagRecharge` is set;
    // false, after telling so, for a site without tranches.
    bool ActiveVisu(TrancheCaller* F, int CodeTranchePere, const QString& CodeSuivi, bool FlagRecharge);
    void Bouton_Click(int Index) override;

    QTreeWidget* Arbre = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool touche(int key) override;

private:
    void build();
    // False when the site has no tranche to show.
    bool construit(const QString& suivi);
    void selectionne(int tranche);

    std::shared_ptr<dao::Database> base_;
    TrancheCaller* appelant_ = nullptr;
    QString suivi_;
    bool construit_ = false;
};
