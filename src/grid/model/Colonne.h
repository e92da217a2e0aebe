#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace grid {

// Text placement flags of a cell: single line, vertically centred, no
// prefix processing; left or right aligned.
inline constexpr int kCadrageGauche = 2084;
inline constexpr int kCadrageDroite = 2086;

// Column behaviour bits (`Style` of a column).
namespace colstyle {
inline constexpr int Saisissable = 2;
inline constexpr int Affichage = 4;
inline constexpr int Image = 16;
inline constexpr int NonEcrite = 32;
inline constexpr int LargeurFixe = 128;
inline constexpr int DessinHote = 256;
} // namespace colstyle

// Where a column is shown (`Localisation`).
namespace place {
inline constexpr int Grille = 1;
inline constexpr int Complement = 2;
inline constexpr int Connue = 4;
inline constexpr int Fixe = 8;
} // namespace place

// The descriptor of one column of a grid: plain properties the host fills
// before `AddCol` (or in `DescriptionColonne`) and may change for a line or a
// cell in its format callbacks.
class Colonne {
public:
    bool Monetaire() const { return monetaire_; }
    void setMonetaire(bool v) { monetaire_ = v; }
    quint32 CouleurInv() const { return couleurInv_; }
    void setCouleurInv(quint32 v) { couleurInv_ = v; }
    // At most 20 pairs; the 21st is refused with a plain message box.
    void AddRessource(const QVariant& valeur, int nRessource);
    int Localisation() const { return localisation_; }
    void setLocalisation(int v) { localisation_ = qint16(v); }
    int LargeurDansCompl() const { return largeurDansCompl_; }
    void setLargeurDansCompl(int v) { largeurDansCompl_ = qint16(v); }
    QString Tag() const { return tag_; }
    void setTag(const QString& v) { tag_ = v; }
    QString FormatAff() const { return formatAff_; }
    void setFormatAff(const QString& v)
    {
        formatAff_ = v;
        touch();
    }
    QString TitreLong() const { return titreLong_; }
    void setTitreLong(const QString& v) { titreLong_ = v; }
    QString TitreCourt() const { return titreCourt_; }
    void setTitreCourt(const QString& v) { titreCourt_ = v; }
    int TypeSaisie() const { return typeSaisie_; }
    // 0 to 6; 1 aligns right, the others left. Above 6 (or below 0) the
    // plain message box "Type Saisie incorrect" and nothing changes.
    void setTypeSaisie(int v);
    int Largeur() const { return largeur_; }
    void setLargeur(int v) { largeur_ = qint16(v); }
    QString Format() const { return format_; }
    void setFormat(const QString& v)
    {
        format_ = v;
        touch();
    }
    QString Param() const { return param_; }
    void setParam(const QString& v) { param_ = v; }
    QString Identifiant() const { return identifiant_; }
    void setIdentifiant(const QString& v) { identifiant_ = v; }
    int Cadrage() const { return cadrage_; }
    void setCadrage(int v) { cadrage_ = qint16(v); }
    qint32 HelpId() const { return helpId_; }
    void setHelpId(qint32 v) { helpId_ = v; }
    int Numero() const { return numero_; }
    void setNumero(int v) { numero_ = qint16(v); }
    int Corres() const { return corres_; }
    void setCorres(int v) { corres_ = qint16(v); }
    int Index() const { return index_; }
    void setIndex(int v) { index_ = qint16(v); }
    int Style() const { return style_; }
    void setStyle(int v) { style_ = qint16(v); }
    // Picture number of the last pair whose value equals `valeur`; 0 none.
    int Ressource(const QVariant& valeur) const;
    QString Champ() const { return champ_; }
    void setChamp(const QString& v)
    {
        champ_ = v;
        touch();
    }
    int NbreRessource() const { return int(ressources_.size()); }

    bool hasStyle(int bit) const { return (style_ & bit) != 0; }
    bool isAt(int bit) const { return (localisation_ & bit) != 0; }
    bool shownInGrid() const { return largeur_ != 0 && isAt(place::Grille); }
    bool enterable() const { return shownInGrid() && hasStyle(colstyle::Saisissable); }
    // What the complement panel was built from: a change means rebuilding it.
    QString signature() const;
    // Changes with what a cell's text derives from (entry type, formats,
    // field), and differs between any two columns made: what is derived
    // from a column is kept under it.
    quint64 revision() const { return revision_; }

private:
    void touch();

    bool monetaire_ = false;
    quint32 couleurInv_ = 0;
    qint16 localisation_ = 0;
    qint16 largeurDansCompl_ = 0;
    QString tag_;
    QString formatAff_;
    QString titreLong_;
    QString titreCourt_;
    qint16 typeSaisie_ = 0;
    qint16 largeur_ = 0;
    QString format_;
    QString param_;
    QString identifiant_;
    qint16 cadrage_ = 0;
    qint32 helpId_ = 0;
    qint16 numero_ = 0;
    qint16 corres_ = 0;
    qint16 index_ = 0;
    qint16 style_ = 0;
    QString champ_;
    QList<QPair<QVariant, int>> ressources_;
    quint64 revision_ = nextRevision();

    static quint64 nextRevision();
};

// Values compare as the original's "=" did: numbers as numbers, the rest
// as text.
bool sameValue(const QVariant& a, const QVariant& b);

} // namespace grid
