#pragma once

#include <QWidget>

#include <array>

class frmTVAEncais;

namespace ctl {
class StdBout;
class StdSais;
} // namespace ctl

// The four other accounts of one VAT code; its answer goes back into the
// rates window's memory.
class frmTVAElem : public QWidget {
    Q_OBJECT
public:
    explicit frmTVAElem(QWidget* parent = nullptr);

    void ActiveForm(frmTVAEncais* fTva, int codeTva, double tauxTva, const QString& venteF, const QString& achatF,
                    const QString& mo, const QString& mat);
    void Valide();

    std::array<ctl::StdSais*, 4> Saisie{};
    ctl::StdBout* Bouton = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    frmTVAEncais* caller_ = nullptr;
    int code_ = 0;
};
