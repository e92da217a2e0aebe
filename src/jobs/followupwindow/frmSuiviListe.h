#pragma once

#include "core/forms/ToolWindow.h"
#include "platform/ctl/Forward.h"

#include <QDate>
#include <QVector>

#include <array>

class QListWidget;
class frmSuiviListe;

namespace followup {
struct UnreferencedSupply;
}

// The window that opens the list of unreferenced supplies: it fills the
// list, and hears which button closed it.
class SuiviListeCaller {
public:
    virtual ~SuiviListeCaller() = default;
    // False when there is nothing to list.
    virtual bool InitListe(QListWidget* Liste) = 0;
    // indexBouton 0 validated, 1 quit.
    virtual void FromZUVListe(frmSuiviListe* FListe, const QString& TypeListe, int indexBouton) = 0;
    virtual QDate DateDebut() const { return {}; }
};

// "Liste des fournitures non référencées": a multiple choice among the
// unreferenced supplies of a follow-up, answered as a list window answers.
class frmSuiviListe : public forms::ToolWindow {
    Q_OBJECT
public:
    explicit frmSuiviListe(QWidget* parent = nullptr);
    ~frmSuiviListe() override;

    // Asks `F` to fill the list and shows it; false, after telling the
    // user, when there is nothing to choose.
    bool ActiveListe(SuiviListeCaller* F, const QString& CodeElem, int CodeTranche);
    // The entries "label, tab, code" of `supplies`, each keeping its code.
    static void ajouteFournitures(QListWidget* liste, const QVector<followup::UnreferencedSupply>& supplies);

    void Bouton_Click(int Index);
    int GetID() const { return current_; }
    int NbrTotal() const;
    int NbrSelect() const;
    // The first chosen entry (entry 0 when none is chosen), then each next
    // chosen one; -1 past the last.
    int MoveFirst();
    int MoveNext();
    // The supply code of entry `index`.
    QString code(int index) const;
    QDate DateDebut() const;
    const QString& codeElem() const { return codeElem_; }
    int codeTranche() const { return codeTranche_; }

    QListWidget* ListeSal2 = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

private:
    void build();

    SuiviListeCaller* caller_ = nullptr;
    QString codeElem_;
    int codeTranche_ = 0;
    int current_ = -1;
};
