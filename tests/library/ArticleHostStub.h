/*
 * Stands in for the article form when a sub-form is tested alone. The getters answer from public
 * fields that a test presets, and the Let calls store their argument and add a text to one list,
 * so both values and order can be checked. ModifUtil and MotifModif leave a counter and a text
 * instead of an entry there.
 */
#pragma once

#include "library/purchase/HoteArticle.h"

#include <QString>
#include <QStringList>

// An article form as the sub-forms see it: it keeps what they give it and
// records each call.
class ArticleHostStub : public HoteArticle {
public:
    double debArt = 0;
    QString libelle = QStringLiteral("Ciment gris 35 kg");
    QString type = QStringLiteral("F");
    QString fourni;
    int numPA = 0;
    int modifications = 0;
    QString motif;
    QStringList calls;
    QWidget* window = nullptr;

    double GetDebArt() const override { return debArt; }
    QString GetLibelle() const override { return libelle; }
    QString GetType() const override { return type; }
    void LetDebArt(double pa) override
    {
        debArt = pa;
        // arg(double) writes at most six significant digits: 12.5 is logged as "LetDebArt 12.5"
        // and 10 as "LetDebArt 10".
        calls << QStringLiteral("LetDebArt %1").arg(pa);
    }
    void LetFourni(const QString& code) override
    {
        fourni = code;
        calls << QStringLiteral("LetFourni ") + code;
    }
    void LetNumPA(int n) override
    {
        numPA = n;
        calls << QStringLiteral("LetNumPA %1").arg(n);
    }
    void ModifUtil() override { ++modifications; }
    void MotifModif(const QString& m) override { motif = m; }
    QWidget* fenetre() const override { return window; }
};
