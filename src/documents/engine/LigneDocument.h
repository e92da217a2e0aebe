#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

// The line's prices travel as one unit between the engine and the editor.
struct LinePrices {
    double Deb = 0;
    double FgF = 0;
    double FgMO = 0;
    double FgMat = 0;
    double Fg = 0;
    double Pr = 0;
    double Ben = 0;
    double coef = 0;
    double Pv = 0;
    double PvEuro = 0;
    double PvNet = 0;
    double PvNetEuro = 0;
};

struct LineFlags {
    bool NonEdit = false;
    bool SautLigne = false;
    bool SautPage = false;
    bool Variante = false;
    bool Marque = false; // the body editor's own marker; never stored
};

// The supplier or subcontractor column makes subcontracting on a section,
// a work, labour or equipment (and on all beneath a section or work); on a
// supply or a free line it only names where the supply is bought.
inline bool marksSubcontracting(QChar type, const QString& fourSsTrait)
{
    return type != QLatin1Char('F') && type != QLatin1Char(' ') && !fourSsTrait.trimmed().isEmpty();
}

// One document line in memory, as the engine and the body editor exchange it.
struct LigneDocument {
    qint32 NumBuf = 0;
    QString IdTranche = QStringLiteral("00");
    QString IdSsTotal;
    QChar Type = QLatin1Char(' ');
    quint8 NivTr = 1;
    quint8 NivOuv = 0;
    QString Numerotation;
    QString CodeElem;
    LineFlags Drapeaux;
    double Qte = 0;
    LinePrices Prix;
    double Temps = 0;
    quint8 Tva = 0;
    QString Compte;
    QString Unite;
    QString FourSsTrait;
    double QteOrig = 0;
    double PvOrig = 0;
    double Avt = 0;
    QString Libelle;
    QString Info;
    QString FormuleMetre;
    QString ResultatMetre;

    bool isSubcontracted() const { return marksSubcontracting(Type, FourSsTrait); }
};

// The engine's blank line; with Type "T" it stands for the whole document.
LigneDocument blankLine();

// False for a line with no quantity and no price: blocks skip it.
bool LigneValorisee(const LigneDocument& ligne);
