#pragma once

#include "platform/ctl/Forward.h"
#include "jobs/analyseswindow/AnalysisWindowFrame.h"

#include <array>

class QLabel;

// "Analyse de la main d'oeuvre": the hours booked over a date range, per
// employee or per site, split or not by the other dimension and by period,
// totalled in the workstation's work table and printed through the
// edition "AnaMo" or "AnaMoCht".
class frmAnaMo : public AnalysisListWindow {
    Q_OBJECT
public:
    enum Field : int { Code = 0, Debut, Fin, DetailAutre, DetailDate, TypePeriode, Parametrage, Sortie, kFields };

    frmAnaMo(bool byEmployee, QWidget* parent = nullptr);
    ~frmAnaMo() override;

    // TypeEdition "SALARI" analyses per employee, anything else per site.
    static frmAnaMo* ActiveForm(QWidget* F, const QString& TypeEdition);

    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    // F4 on the code: one chosen fills the field, several are kept for the
    // run.
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    const QStringList& chosen() const { return chosen_; }
    // Fills the work table and prints it; false when nothing was printed.
    bool Lance(QChar sortie = QChar());

    const QString& workTable() const { return workTable_; }

    std::array<ctl::StdSais*, kFields> Saisie{};
    QLabel* Label0 = nullptr;

protected:
    void valide() override { Lance(); }
    void release() override;
    void criterionSearched(int index) override;
    void searchFocused(QWidget* focus, bool shift) override;
    void criterionLeft(int index) override;

private:
    bool load();
    QString editionType() const;

    bool byEmployee_;
    QString workTable_;
    QStringList chosen_;
};
