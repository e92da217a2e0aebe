#pragma once

#include "documents/engine/LigneDocument.h"
#include "platform/dao/Forward.h"

#include <QString>

#include <vector>

namespace body {
class BodySurvey;
}

namespace lineimport {

// How a library element comes in: its work level, its quantity, the
// overhead and profit rates of the enclosing work, the sub-contractor it
// carries, and a survey formula.
struct ImportRecord {
    quint8 niveau = 0;
    double quantite = 1;
    double FgF = 0;
    double FgMO = 0;
    double FgMat = 0;
    double Ben = 0;
    QString sousTraitant;
    QString formule;
};

// Builds clipboard lines from the library of the open company: works with
// their components, articles, and supply lines for codes the library lacks.
// Library prices are in the company's currency, as the lines are.
class LibraryLines {
public:
    // `blank` is the line every added line starts from; `survey` (may be
    // null) normalises the formulas of works.
    LibraryLines(dao::Database& db, body::BodySurvey* survey, const LigneDocument& blank);

    bool hasWork(const QString& code);
    bool hasArticle(const QString& code);

    // Adds the work and its components; the index of the work's line.
    int addWork(const QString& code, ImportRecord r);
    // Adds the article; the index of its line.
    int addArticle(const QString& code, const ImportRecord& r);
    // Adds a line of type `type` with no price; its index.
    int addFree(QChar type, const QString& code, const QString& designation, double quantite);
    // Creates a work of that code in the library, with the company's default
    // rates, when it is missing.
    void ensureWork(const QString& code, const QString& designation);

    std::vector<LigneDocument>& lines() { return lines_; }

private:
    int push(LigneDocument l);

    dao::Database& db_;
    body::BodySurvey* survey_;
    LigneDocument blank_;
    std::vector<LigneDocument> lines_;
};

} // namespace lineimport
