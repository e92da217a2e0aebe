#pragma once

#include "library/stock/ParametresStock.h"
#include "platform/ctl/Forward.h"

#include <QWidget>

#include <array>

class HoteArticle;
class QLabel;

// "Stock": the stock state of a supply and its two parameters, the safety
// threshold and the working stock, written when the article is saved. One
// per article form, hidden rather than closed when the user leaves it.
class frmElemStock : public QWidget {
    Q_OBJECT
public:
    explicit frmElemStock(QWidget* parent = nullptr);

    void AffichStock(HoteArticle* F);
    void FromElements(const QString& Code, double ElemPa);
    // After the article is saved; false when the row could not be written.
    bool ValideStock(const QString& NewCode = QString());
    void Bouton_Click(int Index);

    // 0 supplied, 1 consumed, 2 stock, 3 average price, 4 value, 5 safety
    // threshold, 6 working stock.
    std::array<ctl::StdSais*, 7> Saisie{};
    QLabel* Panel = nullptr;
    ctl::StdBout* Bouton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void affiche();
    void couleurStock();
    void champQuitte(int index);
    QString tag(const char* suffixe) const;
    // The threshold or the working stock differs from what was shown.
    bool typed() const;

    HoteArticle* hote_ = nullptr;
    QString code_;
    double debArt_ = 0;
    bool chargement_ = false;
    bool change_ = false;
    // The supply has no stock row yet: the article's save writes one.
    bool missing_ = false;
    double shownSeuil_ = 0;
    double shownNormale_ = 0;
    int dernierChamp_ = 5;
};
