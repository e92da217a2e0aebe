#pragma once

#include "platform/dao/Forward.h"

#include <QChar>
#include <QString>

#include <memory>

// The questions of archiving and restoring, asked through the modal seam:
// the windows answer them in the program, tests in their place.
namespace printing::archives {

// The archive's name (`frmInput`, at most 30 characters).
struct ArchiveNameRequest {
    struct Answer {
        bool validated = false;
        QString name;
    };
    QString proposed;   // the edition's title
};

// The archived editions window (`frmEdtRest.SaisieEdition`): which archive,
// on which output, how many copies, from which page. The user may open
// another library there: the answer hands back the one in use.
struct RestoreRequest {
    struct Answer {
        bool validated = false;
        QString libraryPath;
        std::shared_ptr<dao::Database> library;
        int edition = 0;        // `Numero` of `Editions`
        int layoutCopy = 0;     // its `NumeroParam`
        QChar output = QLatin1Char('E');
        int copies = 1;
        int firstPage = 1;
    };
    QString libraryPath;
    std::shared_ptr<dao::Database> library;
};

} // namespace printing::archives
