#pragma once

#include <QString>

#include <array>
#include <functional>
#include <optional>

class HoteArticle;

// The three supplier rows of a supply as the sub-form edits them: texts of
// a 3 x 6 grid (columns below), the default row, and the rules that keep
// public price, discount and net price in step and the article's dry cost
// with the default row's net price. Rows are numbered 1 to 3.
namespace achats {

enum Colonne { ColCode = 0, ColNom = 1, ColReference = 2, ColPublic = 3, ColRemise = 4, ColNet = 5 };
inline constexpr int kLignes = 3;
inline constexpr int kColonnes = 6;

inline bool colonneSaisie(int col) { return col != ColNom; }

// The supplier check of a typed code: its name when accepted, nothing when
// refused (the check has told the user and put the previous code back).
using VerifieFournisseur = std::function<std::optional<QString>(const QString& code)>;

struct ResultatCellule {
    bool accepte = true;
    QString message;  // a refusal's coded message, already shown by nobody
};

class GrillePrixAchat {
public:
    void vide();
    QString texte(int ligne, int col) const;
    void setTexte(int ligne, int col, const QString& texte);
    // A row from stored values: prices with the price decimals, the discount with 2.
    void chargeLigne(int ligne, const QString& code, const QString& nom, const QString& reference, double pub,
                     double remise, double net);
    double nombre(int ligne, int col) const;
    bool aCode(int ligne) const;
    bool estVide(int ligne) const;  // nothing to keep: no code and no public price

    int defaut() const { return defaut_; }
    void setDefaut(int ligne) { defaut_ = ligne; }
    bool modifie() const { return modifie_; }
    void setModifie(bool m) { modifie_ = m; }

    // The cell (ligne, col) now holds a text other than `texteEntree`.
    ResultatCellule valideCellule(int ligne, int col, const QString& texteEntree, HoteArticle& hote,
                                  const VerifieFournisseur& verifie);
    // The dry cost typed on the article: empty when accepted.
    QString ModifPaNetExterne(int numPA, double paNet);
    // Row n made the default (title click, Alt+n); the message when it has no code.
    QString ChoisitFournisseurDefaut(int n, HoteArticle& hote);

private:
    ResultatCellule appliqueRegle(int ligne, int col, const QString& texteEntree, HoteArticle& hote,
                                  const VerifieFournisseur& verifie);
    void suitDefaut(int ligne, HoteArticle& hote);
    void videLigne(int ligne, HoteArticle& hote);
    void setNombre(int ligne, int col, double valeur);

    std::array<std::array<QString, kColonnes>, kLignes> cellules_{};
    int defaut_ = 0;
    bool modifie_ = false;
};

// Where a movement code takes the current cell: codes 100 left, 101 right,
// 102 up, 103 down; any other code stays. `bip` at the ends of the grid.
struct Cible {
    int ligne = 1;
    int col = 0;
    bool bip = false;
};
Cible CibleDeplacement(int code, int ligne, int col);

inline constexpr int kGauche = 100;
inline constexpr int kDroite = 101;
inline constexpr int kHaut = 102;
inline constexpr int kBas = 103;
inline constexpr int kPageHaut = 106;
inline constexpr int kPageBas = 107;
inline constexpr int kClic = 109;
inline constexpr int kValide = 114;

} // namespace achats
