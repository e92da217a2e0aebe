#pragma once

#include "printing/editionwindow/EditionWindowFrame.h"
#include "printing/engine/EditionCaller.h"

#include <array>

class QLabel;

namespace ctl {
class StdBout;
class StdSais;
} // namespace ctl

// "Analyse de la main d'oeuvre": the hours booked over a date range, per
// employee or per site, split or not by the other dimension and by period,
// totalled in the workstation's work table and printed through the
// edition "AnaMo" or "AnaMoCht".
class frmAnaMo : public printing::EditionWindowFrame, public printing::PrintCallback {
    Q_OBJECT
public:
    enum Field : int { Code = 0, Debut, Fin, DetailAutre, DetailDate, TypePeriode, Parametrage, Sortie, kFields };

    frmAnaMo(bool byEmployee, QWidget* parent = nullptr);
    ~frmAnaMo() override;

    // TypeEdition "SALARI" analyses per employee, anything else per site.
    static frmAnaMo* ActiveForm(QWidget* F, const QString& TypeEdition);

    QVariant FROMZUVIMPR(int Msg, const QVariantList& ARG) override;
    void Bouton_Click(int index);
    // Fills the work table and prints it; false when nothing was printed.
    bool Lance(QChar sortie = QChar());

    const QString& workTable() const { return workTable_; }

    std::array<ctl::StdSais*, kFields> Saisie{};
    QLabel* Label0 = nullptr;
    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    void release() override;

private:
    bool load();
    QString editionType() const;

    bool byEmployee_;
    QString workTable_;
};
