#pragma once

#include <QString>

class QWidget;

// What the supplier-price and stock sub-forms ask of the article form that
// owns them.
class HoteArticle {
public:
    virtual ~HoteArticle() = default;
    virtual double GetDebArt() const = 0;
    virtual QString GetLibelle() const = 0;
    virtual QString GetType() const = 0;
    // Sets the dry cost and runs the price chain.
    virtual void LetDebArt(double pa) = 0;
    // The default supplier's code; the reason of change becomes "Fournisseur".
    virtual void LetFourni(const QString& code) = 0;
    virtual void LetNumPA(int numPA) = 0;
    virtual void ModifUtil() = 0;
    // The reason of change (`MotifMAJ`), dated today.
    virtual void MotifModif(const QString& motif) = 0;
    // The article form's window, parent of the sub-forms; none for a class.
    virtual QWidget* fenetre() const { return nullptr; }
};
