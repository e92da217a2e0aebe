#pragma once

namespace grid {

// Grid behaviour bits (`Style` of a grid).
namespace gridstyle {
inline constexpr int FormatLigne = 1;          // SetFormatLigne before a line is drawn or made current
inline constexpr int CelluleSortie = 2;        // CelluleLostFocus may refuse leaving a cell
inline constexpr int CelluleEntree = 4;        // CelluleGotFocus
inline constexpr int Memoire = 8;              // values held in memory
inline constexpr int LigneEntree = 16;         // LigneGotFocus
inline constexpr int LigneSortie = 32;         // LigneLostFocus may refuse leaving a line
inline constexpr int SortieHaut = 64;          // up from line 1 goes to the host's header fields
inline constexpr int Recordset = 128;          // values held in a recordset
inline constexpr int LignesFixes = 256;        // no line added by moving down or inserting
inline constexpr int TriTitre = 512;           // a title click sorts
inline constexpr int Personnalisable = 1024;   // columns changed through the title menu
inline constexpr int Complement = 2048;        // the complement panel exists
inline constexpr int FormatCol = 4096;         // SetFormatCol before a cell is drawn or entered
inline constexpr int TriImmediat = 8192;       // sort on mouse-down; no column dragging
inline constexpr int SansQuitterCompl = 16384; // the complement has no Quit button
inline constexpr int ClicImage = 32768;        // SimpleClick on picture columns
inline constexpr int ForcerSortie = 65536;     // ForcerSortie after each move
inline constexpr int PremiereFixe = 131072;    // the first column cannot move
inline constexpr int SansAjoutCompl = 262144;  // no "Ajouter dans le complément"
inline constexpr int Colonnage = 524288;       // ModificationColonnage after each geometry
inline constexpr int LigneSuivante = 1048576;  // a direct move may create the next line
} // namespace gridstyle

// Movement codes of `Deplacement`.
namespace move {
inline constexpr int CelluleSuivante = -1;
inline constexpr int CellulePrecedente = -2;
inline constexpr int LigneHaut = -3;
inline constexpr int LigneBas = -4;
inline constexpr int PageHaut = -5;
inline constexpr int PageBas = -6;
inline constexpr int PremiereLigne = -7;
inline constexpr int DerniereLigne = -8;
inline constexpr int Insertion = 1;
inline constexpr int Suppression = 2;
inline constexpr int AllerLigne = 6;
inline constexpr int PremiereColonne = 7;
inline constexpr int Validation = 8;
inline constexpr int Tri = 9;
} // namespace move

// Codes of the operation in progress (`Cause`), beside the movement codes.
namespace cause {
inline constexpr int SortieHaut = 64;
inline constexpr int LigneHote = 100;
inline constexpr int ColonneHote = 101;
inline constexpr int MoveCellule = 102;
inline constexpr int Souris = 103;
inline constexpr int BarreDefilement = 104;
inline constexpr int Repos = 106;
inline constexpr int ModeSaisie = 107;
inline constexpr int Dessin = 108;
inline constexpr int Geometrie = 109;
} // namespace cause

} // namespace grid
