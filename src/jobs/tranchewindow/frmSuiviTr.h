#pragma once

#include "platform/ctl/Forward.h"
#include "platform/dao/Forward.h"

#include <QWidget>

#include <map>
#include <memory>

class TrancheCaller;
class QTreeWidget;
class QTreeWidgetItem;

// "Tranches": the tranche tree of a site under "< Global >" (the whole
// site), to choose the tranche the consumption window works on. Created
// once by its caller and hidden between uses.
class frmSuiviTr : public QWidget {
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
    void Bouton_Click(int Index);

    QTreeWidget* Arbre = nullptr;
    std::map<int, ctl::StdBout*> Bouton;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    // False when the site has no tranche to show.
    bool construit(const QString& suivi);
    void selectionne(int tranche);
    bool touche(int key);
    void masque();
    template <class Body>
    void guard(const char* tag, Body&& body);

    std::shared_ptr<dao::Database> base_;
    TrancheCaller* appelant_ = nullptr;
    QString suivi_;
    bool construit_ = false;
};
