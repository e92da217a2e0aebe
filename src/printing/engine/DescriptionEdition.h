#pragma once

#include <QChar>
#include <QString>

#include <memory>

namespace printing {

class PrintCallback;
class EditionHolder;

// The edition record a caller fills before LanceEdition.
struct DescriptionEdition {
    QString TypeEdition;
    int NumParam = 0;
    QChar Sortie = QLatin1Char('E');
    PrintCallback* Feuille = nullptr;
    // A caller that outlives its window: every copy of the edition (the
    // preview's, to print again) keeps it alive. Feuille points into it.
    std::shared_ptr<PrintCallback> keepCaller;
    EditionHolder* Appelant = nullptr;
    int Exemplaires = 1;
    int PremierePage = 1;
    QString Titre;
    bool Essai = false;
    QString Script;
    bool SansScript = false;
    int PageDebut = 0;
    QString NumFax;
    QString DateEnv;
    QString HeureEnv;
    QString IdTiers;
    QString NomTiers;
};

// Output letters.
inline constexpr char kOutputScreen = 'E';
inline constexpr char kOutputPrinter = 'I';
inline constexpr char kOutputTextPrinter = 'R';
inline constexpr char kOutputArchive = 'V';
inline constexpr char kOutputFax = 'T';
inline constexpr char kOutputSilent = 'A';

// Upper-cased; anything but a known letter is the screen.
QChar normalisedOutput(QChar sortie);
// Copies and first page below 1 count as 1, the output normalised.
void normalise(DescriptionEdition& edition);

} // namespace printing
