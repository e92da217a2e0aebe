/*
 * Keeps two label texts behind a single text box, with techniqueAffiche_ saying which of them the
 * box shows and edits. build must come first, since the other calls that touch the box use the
 * widgets it creates.
 */
#include "library/recordlabels/LibellesFiche.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

void LibellesFiche::build(QWidget* form, QGridLayout* grid, int row, int lignes)
{
    TxtLib = new QLabel(QStringLiteral("Libellé:"), form);
    TxtLib->setObjectName(QStringLiteral("TxtLib"));
    TxtTec = new QLabel(QStringLiteral("Technique:"), form);
    TxtTec->setObjectName(QStringLiteral("TxtTec"));
    // Hidden at first to agree with techniqueAffiche_, which starts false.
    TxtTec->hide();
    Libelle = new QPlainTextEdit(form);
    Libelle->setObjectName(QStringLiteral("Libelle"));
    Libelle->setTabChangesFocus(true);
    Libelle->installEventFilter(form);
    Libelle->setMaximumHeight(Libelle->fontMetrics().lineSpacing() * lignes);
    auto* labels = new QVBoxLayout;
    labels->addWidget(TxtLib);
    labels->addWidget(TxtTec);
    labels->addStretch();
    grid->addLayout(labels, row, 0);
    grid->addWidget(Libelle, row, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void LibellesFiche::affiche(const QString& standard, const QString& technique)
{
    standard_ = standard;
    technique_ = technique;
    Libelle->setPlainText(techniqueAffiche_ ? technique_ : standard_);
}

bool LibellesFiche::prendSaisie()
{
    QString texte = Libelle->toPlainText();
    // Trailing line ends are removed before the comparison, so "Porte" followed by two empty lines
    // is still "Porte" and counts as unchanged.
    while (texte.endsWith(QLatin1Char('\n')) || texte.endsWith(QLatin1Char('\r')))
        texte.chop(1);
    QString& cible = techniqueAffiche_ ? technique_ : standard_;
    if (texte == cible)
        return false;
    cible = texte;
    return true;
}

void LibellesFiche::bascule(QAbstractButton* bouton)
{
    // The box is overwritten without being read, so a caller that wants to keep typed text calls
    // prendSaisie before this.
    techniqueAffiche_ = !techniqueAffiche_;
    Libelle->setPlainText(techniqueAffiche_ ? technique_ : standard_);
    TxtTec->setVisible(techniqueAffiche_);
    bouton->setText(techniqueAffiche_ ? QStringLiteral("&Libellé;") : QStringLiteral("&Technique;"));
}
