#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

namespace surveyentry {

struct SurveyTemplate {
    QString code;
    QString libelle;
    QString formule;
    QString resultat;
    QString note;
};

// The survey templates of table `MetreType`, opened on its code index.
class SurveyTemplates {
public:
    static constexpr int kCodeWidth = 8;

    explicit SurveyTemplates(dao::Database& database);
    ~SurveyTemplates();

    bool exists(const QString& code);
    // The stored values of the record of that code, empty when none.
    QVector<QVariant> row(const QString& code);
    // False when no template has that code.
    bool load(const QString& code, SurveyTemplate& found);
    // Adds or updates the template of that code (right-trimmed); 0 when
    // written, 1 when not (already reported).
    int save(const SurveyTemplate& t);
    // Adds the template under `t.code`, the code proposed, or the first free
    // one after it when another workstation took it since; the code saved,
    // empty when none (reported).
    QString saveUnderProposed(const SurveyTemplate& t);
    // The next free code, empty when none can be found (reported).
    QString nextFreeCode();

private:
    bool seek(const QString& code);

    std::unique_ptr<dao::Recordset> table_;
};

} // namespace surveyentry
