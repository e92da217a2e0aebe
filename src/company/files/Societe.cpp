/*
 * Keeps the state of the open company in one object for the whole process and builds the window
 * caption from it. The setters only store: a changed name or suffix reaches the window when a
 * caller passes a new companyLegend() to showLegend().
 */
#include "company/files/Societe.h"

#include "company/files/DataDirectory.h"

namespace {

struct CompanyState {
    QString folder;
    QString name;
    QString suffix;
    // Starts as "not opened", before any opening has been tried.
    int openState = 1;
    QString caption;
    std::function<void(const QString&)> sink;
};

CompanyState& state()
{
    // Built at the first call, so it is ready whichever accessor runs first.
    static CompanyState s;
    return s;
}

} // namespace

QString currentFolderName() { return state().folder; }
void setCurrentFolderName(const QString& nomDossier) { state().folder = nomDossier; }
QString currentCompanyName() { return state().name; }
void setCurrentCompanyName(const QString& nom) { state().name = nom; }
QString currencySuffix() { return state().suffix; }
void setCurrencySuffix(const QString& suffixe) { state().suffix = suffixe; }
int companyOpenState() { return state().openState; }
void setCompanyOpenState(int etat) { state().openState = etat; }

namespace company {

QString companyLegend()
{
    return programTitle() + QStringLiteral(" [") + state().name.trimmed() + QLatin1Char(']') + state().suffix;
}

void setCaptionSink(std::function<void(const QString&)> sink)
{
    // The new sink is not sent the caption already stored; lastLegend() gives it.
    state().sink = std::move(sink);
}

void showLegend(const QString& legende)
{
    // Stored before the sink runs, and kept even when none is installed.
    state().caption = legende;
    if (state().sink)
        state().sink(legende);
}

QString lastLegend()
{
    return state().caption;
}

} // namespace company
