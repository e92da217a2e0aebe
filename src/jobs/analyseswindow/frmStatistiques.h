#pragma once

#include "platform/ctl/Forward.h"
#include "jobs/analyseswindow/AnalysisWindowFrame.h"

#include <QPointer>
#include <QStringList>

#include <array>

class QLabel;

namespace lists {
class frmZUVListe;
}

// "Statistiques Chantiers" or "Statistiques Clients": planned against
// actual figures of a period per job site or per customer, gathered in a
// per-workstation work table and printed through "STATCHT" or "STATCLI"
// sorted on the chosen column.
class frmStatistiques : public AnalysisListWindow {
    Q_OBJECT
public:
    enum Champ : int { kCode = 0, kDebut, kFin, kClassement, kParametrage, kSortie, kChamps };

    frmStatistiques(bool parChantier, QWidget* parent = nullptr);
    ~frmStatistiques() override;

    // None when refused, without a layout or without a site or customer.
    static frmStatistiques* ActiveForm(QWidget* parent, bool statistiquesChantier);

    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    // Fills the work table and prints it; false when nothing was printed.
    bool Lance(QChar sortie = QChar());

    const QString& workTable() const { return table_; }
    const QStringList& chosen() const { return chosen_; }

    std::array<ctl::StdSais*, kChamps> Saisie{};
    std::array<QLabel*, kChamps> Texte{};
    QLabel* Label0 = nullptr;

protected:
    void valide() override { Lance(); }
    void criterionEntered(int index) override;
    void criterionLeft(int index) override;
    void criterionSearched(int index) override;
    void searchFocused(QWidget* focus, bool shift) override;
    void release() override;

private:
    bool charge();
    int droit() const { return parChantier_ ? 71 : 72; }
    QString edition() const;
    QString positionName() const;
    QString kind() const; // "suivi" or "client"
    void showCode();
    void showChoice();

    bool parChantier_;
    bool registered_ = false;
    QString table_;
    QStringList chosen_;
    QPointer<lists::frmZUVListe> liste_;
};
