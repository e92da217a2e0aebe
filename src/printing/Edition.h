#pragma once

#include "platform/dao/Forward.h"
#include "printing/engine/EditionCaller.h"
#include "printing/engine/ListPrinting.h"
#include "printing/layoutchoice/ViewRecord.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// The entry points of the print engine that the lists use. The engine
// installs its own handlers; until then the least engine here prints list
// layouts: the layout read from the print-layout database, the records of
// the list, the pages handed to the output.
namespace printing {

// The messages of FROMZUVIMPR, numbered as the forms expect them.
enum EditionMessage : int {
    EditionBeforeValues = 0,
    EditionStarts = 1,
    EditionValueRequest = 2,      // the value's name in ARG element 0
    EditionListValueRequest = 3,  // a field number, then the line's keys
    EditionRestart = 4,
    EditionAfterLastValue = 5,
    EditionPrintAgain = 11,       // the output letter in ARG element 0
};

class ListSource;
struct PrintedPage;

// The engine's print request.
struct Edition {
    QString typeParam;
    int numParam = 0;
    QChar destination = QLatin1Char('E');   // E screen, I careful printer, R fast printer, V archives, T fax
    PrintCallback* feuille = nullptr;       // requesting form, may be none
    QObject* liste = nullptr;               // the list printed by a list layout
    int exemplaires = 1;
    QString titre;
    ListSource* source = nullptr;           // the records of that list
    std::shared_ptr<dao::Database> base;    // where the layouts are (`PrmEdt.mdb`)
};

using Launcher = std::function<void(Edition&)>;
void setLauncher(Launcher launcher);
bool hasLauncher();
// Runs the edition; false when it could not be produced (reported).
bool LanceEdition(Edition& edition);

// Where the least engine sends the pages of each copy; the default prints
// them (destination "I" or "R") or previews them ("E").
using Output = std::function<bool(const QList<PrintedPage>& pages, const Edition& edition)>;
void setOutput(Output output);

// Print variables ("Classement", "Filtre") of the edition in progress.
using VariableSetter = std::function<void(const QString&, const QVariant&)>;
void setVariableSetter(VariableSetter setter);
void AffecteVariableEdition(const QString& nom, const QVariant& valeur);

// The print dialog (frmEdtParam.Saisie) as a modal request. Each part
// given shows its panel.
struct PrintDialogRequest {
    struct Choice {
        bool valid = false;
        QChar mode;
        int numero = 0;
        int exemplaires = 1;
    };
    using Answer = Choice;
    QString typeParam;                  // empty: no layout to choose
    int numero = 0;                     // 0 or less: the type's default layout
    QChar mode;                         // null: the output is not asked
    std::optional<int> exemplaires;     // none: the copies are not asked
    ViewRecord* rcsVue = nullptr;       // a list view keeping its own default layout
    int helpTopic = 0;
};
// Asks the dialog; not validated when none is installed.
PrintDialogRequest::Choice SaisieEdition(const PrintDialogRequest& request);

} // namespace printing
