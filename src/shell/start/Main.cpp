/*
 * Takes the program from its command line to an open company, and closes it again.
 * installServices() hands functions to modules that call them through hooks and named menu
 * entries; Main() deals with the command line, the single instance and the splash screen;
 * startCompany() registers the user and station and opens a company; finishProgram() undoes this.
 * Main() has to come before startCompany(): it raises the flag saying that a demonstration folder
 * was prepared, and startCompany() reads and clears it.
 */
#include "shell/start/Main.h"

#include "catalogues/wholesalers/CatalogueCdrom.h"
#include "catalogues/pricelibswindow/frmCmdeBatiprix.h"
#include "catalogues/pricelibswindow/frmInterAnabase.h"
#include "catalogues/pricelibswindow/frmInterBPC.h"
#include "catalogues/pricelibswindow/frmInterBatiprix.h"
#include "catalogues/pricelibswindow/frmInterBatitheque.h"
#include "catalogues/pricelibswindow/frmInterGIBLE.h"
#include "catalogues/pricelibswindow/frmInterPlacoplatre.h"
#include "catalogues/pricelibswindow/frmInterQuirbal700.h"
#include "catalogues/pricelibswindow/frmInterWB.h"
#include "catalogues/wholesalerswindow/frmInterGrossistes.h"
#include "catalogues/cletariffwindow/frmInterCle.h"
#include "core/forms/AfficheAide.h"
#include "core/forms/FormTable.h"
#include "platform/win/ModalKeys.h"
#include "core/system/Drives.h"
#include "core/startup/DemarreApplication.h"
#include "core/startup/StartState.h"
#include "core/taskfile/Postes.h"
#include "core/taskfile/TaskContext.h"
#include "core/taskfile/Taches.h"
#include "dialogs/calendar/Alarmes.h"
#include "dialogs/address/Adresse.h"
#include "dialogs/calendar/Calendrier.h"
#include "dialogs/spellwindow/frmDico.h"
#include "company/lifecycle/OuvreSociete.h"
#include "shell/companylist/OpenLastFolder.h"
#include "shell/companylist/frmChoixSoc.h"
#include "shell/debugwindow/frmDebug.h"
#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/services/CompanyServices.h"
#include "company/settings/GeneralOptions.h"
#include "core/records/RecordForms.h"
#include "documents/bodywindow/CellEntry.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/estimatestateswindow/frmEtatsDevis.h"
#include "documents/importwindow/frmDFImport.h"
#include "documents/footerlineswindow/frmDFPostes.h"
#include "documents/header/HeaderHooks.h"
#include "documents/header/frmDFEntete.h"
#include "documents/invoicechoicewindow/frmFactureCreer.h"
#include "documents/lineinfowindow/frmDFInfos.h"
#include "documents/recapwindow/frmDFRecap.h"
#include "documents/vatwindow/VatWindows.h"
#include "estimate_tools/componentupdatewindow/frmRempCompo.h"
#include "fax/FaxService.h"
#include "fax/window/frmFax.h"
#include "fax/window/frmMailingFax.h"
#include "fax/window/frmRechNumFax.h"
#include "estimate_tools/consumptionwindow/frmDevisConso.h"
#include "estimate_tools/csoorderwindow/frmBonComCSO.h"
#include "estimate_tools/estimateupdatewindow/frmDevisActua.h"
#include "estimate_tools/referencereplacementwindow/frmDevisRempRef.h"
#include "estimate_tools/transferwindow/frmDevisTransfert.h"
#include "estimate_tools/surveywindow/frmMetre.h"
#include "estimate_tools/surveywindow/WindowSurvey.h"
#include "library/articlewindow/frmElemArt.h"
#include "library/coefficientwindow/frmMAJTarifsOuv.h"
#include "library/globalupdatewindow/frmMAJGlobal.h"
#include "library/priceupdatewindow/frmMAJTarifs.h"
#include "library/familywindow/frmFamille.h"
#include "library/familywindow/frmFamilleRech.h"
#include "library/listfilters/ParametresRecherche.h"
#include "library/workwindow/frmElemOuv.h"
#include "lists/export/ExporteListe.h"
#include "lists/print/ImprimeVue.h"
#include "distributor/CsoCompany.h"
#include "distributor/newswindow/frmInfoGenCSO.h"
#include "distributor/tariffwindow/TypeTarifCSO.h"
#include "utilities/backupwindow/FrmPlanning.h"
#include "utilities/backupwindow/FrmSauveResto2.h"
#include "utilities/backupwindow/MethodeSauve.h"
#include "lists/query/frmParamQuery.h"
#include "lists/sql/QueryText.h"
#include "lists/query/frmRequete.h"
#include "lists/window/frmZUVListe.h"
#include "parties/customerwindow/frmClient.h"
#include "purchasing/inventorywindow/frmInventaire.h"
#include "purchasing/stockwindow/frmGestMvtStock.h"
#include "parties/employeewindow/frmSalarie.h"
#include "parties/supplierwindow/frmFourni.h"
#include "purchasing/invoicewindow/frmFactureFour.h"
#include "parties/journalwindow/frmJournal.h"
#include "parties/letterwindow/frmLettreType.h"
#include "exchange/importwindow/frmImport.h"
#include "exchange/exportwindow/FrmExport.h"
#include "parties/mailingwindow/frmMailingClient.h"
#include "purchasing/orderwindow/frmCdeFour.h"
#include "purchasing/batchwindow/frmImpSupGrp.h"
#include "jobs/analyseswindow/frmAnaMo.h"
#include "jobs/analyseswindow/frmAnaConso.h"
#include "jobs/analyseswindow/frmAnaRentabilite.h"
#include "jobs/analyseswindow/frmTabBord.h"
#include "jobs/analyseswindow/frmStatistiques.h"
#include "purchasing/autoorderswindow/frmAppro.h"
#include "purchasing/autoorderswindow/frmCdeAuto.h"
#include "jobs/consumptionwindow/frmSuiviConso.h"
#include "jobs/labourwindow/frmSuiviMO.h"
#include "utilities/reorganisationwindow/frmUtiReorg.h"
#include "library/works/WorkRepricing.h"
#include "utilities/purgeswindow/frmPurges.h"
#include "shell/purgewiring/PurgeByBatchDeletion.h"
#include "utilities/datacopywindow/frmCopyData.h"
#include "platform/runtime/Conversions.h"
#include "printing/drawing/PrinterOutput.h"
#include "printing/archives/ArchiveEdition.h"
#include "printing/archiveswindow/frmEdtRest.h"
#include "printing/headingswindow/frmConvRubr.h"
#include "printing/preview/frmVisu.h"
#include "printing/language/LayoutLanguage.h"
#include "printing/language/QueryCutter.h"
#include "printing/layouts/LayoutUpgrade.h"
#include "printing/printdialog/PrintDialog.h"
#include "printing/printerwindow/frmImprimante.h"
#include "core/errors/GereErreur.h"
#include "shell/start/CsoOrderLink.h"
#include "shell/start/CommandLine.h"
#include "shell/start/LayoutDesignerEntry.h"
#include "shell/start/DemoData.h"
#include "security/rights/RightsServices.h"
#include "taxes/currency/EuroCheck.h"
#include "taxes/paymentwindow/PaymentTermsRecord.h"
#include "taxes/paymentwindow/PaymentTermsWindow.h"
#include "taxes/vatreportwindow/frmEditTVA.h"
#include "taxes/window/frmElemCompteTVA.h"
#include "taxes/window/frmTVAEncais.h"
#include "parties/extrafieldwindow/frmRubSup0.h"
#include "shell/menus/EntryPoints.h"
#include "security/window/OpenWindows.h"
#include "security/stationforms/frmTaches.h"
#include "security/stationforms/frmUtilisateurs.h"
#include "security/userforms/frmDroits.h"
#include "security/userforms/frmPassWord.h"
#include "shell/start/ProgramFiles.h"
#include "shell/companyinfo/frmRensGaux.h"
#include "shell/preferences/frmPreferences.h"
#include "links/accounting/AccountingStart.h"
#include "links/accountingwindow/frmPrmCompta.h"
#include "links/transferwindow/frmTransfertCpt.h"
#include "links/accounting/LienEdition.h"
#include "links/accountinglink/InstallLink.h"
#include "links/payrollwindow/frmPrmPaye.h"
#include "links/payrolltransferwindow/frmSuiviTransfert.h"
#include "links/rubricwindow/frmRubPaye.h"
#include "links/finance/FinanceStart.h"
#include "links/finance/ModuleFinancier.h"
#include "links/financewindow/frmPrmFinancier.h"
#include "links/financeconversionwindow/frmConvFin.h"
#include "core/forms/FormOpening.h"
#include "shell/start/EuroConversionServices.h"
#include "shell/start/WorkProgressWindow.h"
#include "shell/start/frmSplashScreen.h"

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QWidget>

namespace {

// Width of the company code in the task file's entries.
constexpr int kCompanyCodeWidth = 8;
// Handed to InscritUtilisateur() in startCompany(), where a refusal stops the start.
constexpr int kWorkstationSlots = 60;

// The static is returned by reference, so setting and reading go through the same function.
// prepareEmptyFolder() gives it the result of the preparation; startCompany() clears it once it
// has acted on it.
bool& demoPrepared()
{
    static bool prepared = false;
    return prepared;
}

// An empty folder named by "/CH:" becomes the demonstration data directory;
// one a stopped start left unfinished is made again.
void prepareEmptyFolder(const QString& ligne)
{
    // With no folder named, or one that does not exist, nothing is done and the flag stays false:
    // the folder is not created here.
    const QString folder = startup::switchValue(ligne, QStringLiteral("/CH:"));
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    // This comes before the emptiness test because an unfinished folder may still hold files and
    // would then be passed over. If the restart fails, the function ends and no demonstration
    // company is made later.
    if (shell::demoDataUnfinished(folder) && !shell::restartDemoData(folder))
        return;
    // A folder that holds anything is left alone. The flag takes the result of the preparation, so
    // a failed one does not lead startCompany() to make a company in it.
    if (QDir(folder).isEmpty())
        demoPrepared() = shell::prepareDemoData(folder, shell::templatesFolder());
}

} // namespace

// Returns false when the program must not go on: another copy already runs, or the splash screen
// refused. The main window's callback runs last, after these tests, and may be empty.
bool Main(const std::function<void()>& afficheFenetrePrincipale)
{
    const QString ligne = startup::commandLineText();
    // Set before anything else is decided, since the splash screen test below reads it.
    setDeveloperFlag(startup::lineContains(ligne, QStringLiteral("/DEBUG")));
    setAccountingLinkFlag(true);
    // In place before the splash screen opens, so that it can be closed through the services from
    // then on. installServices() sets the same function, so it does not matter which of the two is
    // the last to set it.
    companyServices().fermeEcranAccueil = [] { FermeEcranAccueil(); };
    // A second copy writes nothing.
    if (!claimSingleInstance())
        return false;
    // Comes after the claim on the single instance because it may write in the data folder, which
    // a running copy could be using.
    prepareEmptyFolder(ligne);
    // With /DEBUG the first test is already false, so the splash screen is not opened at all.
    // Without it, a false result from the splash screen ends the start before the main window is
    // shown.
    if (!developerFlag() && !AfficheEcranAccueil())
        return false;
    // Given before the main window's callback, so that the width is known to whatever the callback
    // starts.
    startup::setCompanyCodeWidth(kCompanyCodeWidth);
    if (afficheFenetrePrincipale)
        afficheFenetrePrincipale();
    return true;
}

namespace shell {

// Fills the hooks and the table of menu entries. The lambdas run later, when an entry is chosen or
// a hook called, so windows are built then and not here. In an entry, c.parent is the window it is
// opened over and c.arguments holds its values by position. Reading past the end with value()
// gives an empty value, which becomes 0, false or an empty text: an entry called without arguments
// still runs, with those defaults.
void installServices()
{
    win::keepKeysTypedAsModalWindowsOpen();
    // A reference and not a copy: what is set through s has to reach the shared object that the
    // other modules read.
    CompanyServices& s = companyServices();
    s.openCalendar = [] { calendar::Ouvre(); };
    s.closeCalendar = [] { calendar::Ferme(); };
    s.closePostcodes = [] { FermeDonnees(); };
    s.afficheAlarmes = [] { calendar::AfficheAlarmes(); };
    s.fermeEcranAccueil = [] { FermeEcranAccueil(); };
    installWorkProgressWindow();
    // A function is given and not a path, so the data directory is asked for at each use and a
    // later change of it is followed.
    systemhelpers::setDataDirectoryProvider([] { return company::RepertoireDonnees(); });
    s.verifieDossierEuro = [] { taxes::VerifieDossierEuro(); };
    installEuroConversion();
    s.updateStandardLayouts = [] {
        // The upgrade has no handler of its own: the opening's reports it.
        try {
            printing::MiseANiveauParamEdition();
        } catch (const runtime::RuntimeError& e) {
            // The error is shown and goes no further, so the caller carries on as it would after
            // an upgrade that worked. Other exception types are not caught here.
            GereErreur(company::programTitle() + QStringLiteral(" (DS)"), e);
        }
    };
    printing::language::installLayoutLanguage();
    printing::installPrinterOutput();
    printing::installPreview();
    printing::archives::installArchiveWindows();
    // This entry ignores its call altogether, parent included; the archive module takes neither
    // from it.
    menus::registerEntryPoint(QStringLiteral("OuvreEditionArchivee"),
                              [](const menus::EntryCall&) { printing::archives::OuvreEditionArchivee(); });
    installLayoutDesigner();
    // Lets the printing language cut a query with the lists' parser without depending on it. The
    // parts are passed by position, so their order here has to follow the order of the fields in
    // QueryCut.
    printing::language::setQueryCutter([](const QString& sql) {
        const lists::QueryParts p = lists::DecoupeRequete(sql);
        return printing::language::QueryCut{p.select, p.from, p.where, p.orderBy};
    });
    // Turns a layout's list of arguments into the seven typed ones of ConvertitDevise(): the first
    // as a number, the second as it comes, the other five as text. A list of three is completed
    // with four empty values by value(), so a short call still reaches the conversion.
    printing::language::setCurrencyConverter([](const QVariantList& a) -> QVariant {
        return taxes::ConvertitDevise(runtime::CDbl(a.value(0)), a.value(1), runtime::CStr(a.value(2)),
                                      runtime::CStr(a.value(3)), runtime::CStr(a.value(4)), runtime::CStr(a.value(5)),
                                      runtime::CStr(a.value(6)));
    });
    // editGeneralDetails is set further down. It is looked up when the hook runs, as is the
    // current folder, so the order of installation does not matter and the details are those of
    // the company open at that moment.
    taxes::euroCheckHooks().openCompanyInformation = [] { companyServices().editGeneralDetails(currentFolderName()); };
    // The list lives on the stack and exec() blocks, so it is gone when the hook returns. If
    // Charge() is false nothing is shown.
    taxes::euroCheckHooks().openCompanyList = [] {
        frmChoixSoc liste(forms::mainWindow());
        if (liste.Charge())
            liste.exec();
    };
    menus::registerEntryPoint(QStringLiteral("frmRubSup0"), [](const menus::EntryCall& c) {
        auto* supplements = new frmRubSup0;
        supplements->Charge(c.parent);
    });
    menus::registerEntryPoint(QStringLiteral("frmPurges"), [](const menus::EntryCall& c) { frmPurges::Purges(c.parent); });
    shell::installPurgeByBatchDeletion();
    menus::registerEntryPoint(QStringLiteral("frmCopyData"),
                              [](const menus::EntryCall& c) { frmCopyData::CopieDossier(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmEtatsDevis"), [](const menus::EntryCall& c) {
        auto* etats = new frmEtatsDevis;
        etats->Charge(c.parent);
    });
    // The window belongs to this entry until ActiveForm() accepts it. On false it is deleted here,
    // since a window that was not opened has no closing to end its life. The first argument is
    // passed on as text.
    menus::registerEntryPoint(QStringLiteral("frmMAJGlobal.ActiveForm"), [](const menus::EntryCall& c) {
        auto* globales = new frmMAJGlobal(c.parent);
        if (!globales->ActiveForm(c.arguments.value(0).toString()))
            delete globales;
    });
    // The first argument goes on as a number. toInt() gives 0 for text that is not a number as
    // well as for no argument, so ActiveForm() cannot tell these cases from a real 0.
    menus::registerEntryPoint(QStringLiteral("frmRempCompo.ActiveForm"), [](const menus::EntryCall& c) {
        frmRempCompo::ActiveForm(c.parent, c.arguments.value(0).toInt());
    });
    menus::registerEntryPoint(QStringLiteral("frmDevisActua.Actualisation"),
                              [](const menus::EntryCall& c) { frmDevisActua::Actualisation(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmDevisRempRef.Remplacement"),
                              [](const menus::EntryCall& c) { frmDevisRempRef::Remplacement(c.parent); });
    // The word "new" is part of the key, which is plain text and not code: the same entry without
    // it would be another key.
    menus::registerEntryPoint(QStringLiteral("new frmFactureFour.CodeAGerer"), [](const menus::EntryCall& c) {
        frmFactureFour::CodeAGerer(c.parent, c.arguments.value(0).toInt());
    });
    menus::registerEntryPoint(QStringLiteral("frmDevisConso.Previsions"),
                              [](const menus::EntryCall& c) { frmDevisConso::Previsions(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmBonComCSO.Previsions"),
                              [](const menus::EntryCall& c) { frmBonComCSO::Previsions(c.parent); });
    installCsoOrderLink();
    menus::registerEntryPoint(QStringLiteral("frmDevisTransfert.ActiveForm"), [](const menus::EntryCall& c) {
        frmDevisTransfert::ActiveForm(c.parent, c.arguments.value(0).toInt());
    });
    // From here to frmInterCle the price-list entries pass on the parent alone; arguments given in
    // the call are ignored.
    menus::registerEntryPoint(QStringLiteral("frmInterBatiprix"),
                              [](const menus::EntryCall& c) { frmInterBatiprix::Ouvre(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmCmdeBatiprix"),
                              [](const menus::EntryCall& c) { frmCmdeBatiprix::Ouvre(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmInterAnabase"),
                              [](const menus::EntryCall& c) { frmInterAnabase::Ouvre(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmInterBatitheque"),
                              [](const menus::EntryCall& c) { frmInterBatitheque::Ouvre(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmInterWB"),
                              [](const menus::EntryCall& c) { frmInterWB::Ouvre(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmInterBPC"),
                              [](const menus::EntryCall& c) { frmInterBPC::Ouvre(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmInterGIBLE"),
                              [](const menus::EntryCall& c) { frmInterGIBLE::Ouvre(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmInterPlacoplatre"),
                              [](const menus::EntryCall& c) { frmInterPlacoplatre::Ouvre(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmInterQuirbal700"),
                              [](const menus::EntryCall& c) { frmInterQuirbal700::Ouvre(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmInterGrossistes"),
                              [](const menus::EntryCall& c) { frmInterGrossistes::Ouvre(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmInterCle"), [](const menus::EntryCall& c) { frmInterCle::Ouvre(c.parent); });
    // A second way into the wholesalers' window. It passes two texts where the plain
    // frmInterGrossistes key passes none, so the two keys are not interchangeable.
    menus::registerEntryPoint(QStringLiteral("frmInterGrossistes.ActiveGrossiste"), [](const menus::EntryCall& c) {
        frmInterGrossistes::ActiveGrossiste(c.parent, c.arguments.value(0).toString(), c.arguments.value(1).toString());
    });
    // Same rule as for frmMAJGlobal: when ActiveForm() refuses, the window is deleted here, and
    // when it accepts, the pointer is simply let go. The coefficient window that follows works the
    // same way.
    menus::registerEntryPoint(QStringLiteral("frmMAJTarifs.ActiveForm"), [](const menus::EntryCall& c) {
        auto* tarifs = new frmMAJTarifs(c.parent);
        if (!tarifs->ActiveForm())
            delete tarifs;
    });
    menus::registerEntryPoint(QStringLiteral("frmMAJTarifsOuv.ActiveForm"), [](const menus::EntryCall& c) {
        auto* coefficients = new frmMAJTarifsOuv(c.parent);
        if (!coefficients->ActiveForm())
            delete coefficients;
    });
    menus::registerEntryPoint(QStringLiteral("FrmEditTVA.ActiveForm"),
                              [](const menus::EntryCall& c) { frmEditTVA::ActiveForm(c.parent); });
    // The key is spelled differently from the class, frmTvaEncais against frmTVAEncais, and so is
    // FrmEditTVA just above. Callers go by the key, so bringing its spelling into line with the
    // class would cut them off.
    menus::registerEntryPoint(QStringLiteral("frmTvaEncais"), [](const menus::EntryCall& c) {
        auto* taux = new frmTVAEncais;
        taux->Charge(c.parent);
    });
    // Makes three entries, one for each journal, under the form name that its definition gives.
    // The journal is captured by value: the loop variable no longer exists when the entry is
    // called, and a reference to it would dangle.
    for (const auto journal : {journals::Journal::Ventes, journals::Journal::Achats, journals::Journal::Devis})
        menus::registerEntryPoint(journals::definition(journal).form,
                                  [journal](const menus::EntryCall& c) { frmJournal::Ouvre(journal, c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmImport.ActiveForm"), [](const menus::EntryCall& c) {
        frmImport::ActiveForm(c.parent, c.arguments.value(0).toInt());
    });
    menus::registerEntryPoint(QStringLiteral("FrmExport"), [](const menus::EntryCall& c) { FrmExport::Ouvre(c.parent); });
    // The text passed on is the second argument; the first is not used. The other OuvreListe
    // entries below do the same, except the one for frmFamille, which passes both.
    menus::registerEntryPoint(QStringLiteral("frmLettreType.OuvreListe"), [](const menus::EntryCall& c) {
        frmLettreType::OuvreListe(c.parent, c.arguments.value(1).toString());
    });
    // The letter's text comes back through a callback, possibly after the document window has
    // gone. QPointer turns null when the window is destroyed, so a late text is dropped instead of
    // being given to a deleted object. A plain pointer in the capture would not notice.
    header::hooks().lettre = [](frmDFEntete* entete, const QString& titre, const QString& lettre, bool lectureSeule) {
        QPointer<frmDFEntete> document(entete);
        frmLettreType::FromDevFac(entete, titre, lettre, lectureSeule, [document](const QString& texte) {
            if (document)
                document->GetLettre(texte);
        });
    };
    menus::registerEntryPoint(QStringLiteral("frmMailingClient"),
                              [](const menus::EntryCall& c) { frmMailingClient::Ouvre(c.parent); });
    frmDFCorps::installWindow();
    vatwindows::install();
    frmFactureCreer::installWindow();
    frmDFPostes::install();
    frmElemCompteTVA::installWindow();
    // Makes a new survey at each call and hands its ownership to the caller, so two document
    // windows do not share one.
    body::windowHooks().newSurvey = [] { return std::make_unique<WindowSurvey>(); };
    body::installCellEntry();
    body::installRecapWindow();
    body::installLineInformation();
    frmDFImport::install();
    // The order of the arguments matters: text first, number second. Reversed, a text that is not
    // a number would arrive as 0.
    menus::registerEntryPoint(QStringLiteral("new frmDFEntete.CodeAGerer"), [](const menus::EntryCall& c) {
        frmDFEntete::Ouvre(c.parent, c.arguments.value(0).toString(), c.arguments.value(1).toInt());
    });
    menus::registerEntryPoint(QStringLiteral("new frmCdeFour.CodeAGerer"), [](const menus::EntryCall& c) {
        frmCdeFour::CodeAGerer(c.parent, c.arguments.value(0).toInt());
    });
    menus::registerEntryPoint(QStringLiteral("new frmSuiviConso.CodeAGerer"), [](const menus::EntryCall& c) {
        frmSuiviConso::CodeAGerer(c.parent, c.arguments.value(0).toInt());
    });
    menus::registerEntryPoint(QStringLiteral("frmAnaMo.ActiveForm"), [](const menus::EntryCall& c) {
        frmAnaMo::ActiveForm(c.parent, c.arguments.value(0).toString());
    });
    menus::registerEntryPoint(QStringLiteral("frmSuiviMO.ActiveScroll"), [](const menus::EntryCall& c) {
        frmSuiviMO::ActiveScroll(c.parent, c.arguments.value(0).toString());
    });
    menus::registerEntryPoint(QStringLiteral("frmAnaConso"),
                              [](const menus::EntryCall& c) { frmAnaConso::ActiveForm(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmAnaRentabilite"),
                              [](const menus::EntryCall& c) { frmAnaRentabilite::ActiveForm(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmTabBord"),
                              [](const menus::EntryCall& c) { frmTabBord::ActiveForm(c.parent); });
    // Without an argument the flag is false, so a caller that wants the other form has to pass
    // true itself.
    menus::registerEntryPoint(QStringLiteral("new frmStatistiques.ActiveForm"), [](const menus::EntryCall& c) {
        frmStatistiques::ActiveForm(c.parent, c.arguments.value(0).toBool());
    });
    menus::registerEntryPoint(QStringLiteral("frmCdeAuto"),
                              [](const menus::EntryCall& c) { frmCdeAuto::ActiveForm(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmAppro"), [](const menus::EntryCall& c) { frmAppro::ActiveForm(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmMetre.OuvreListe"), [](const menus::EntryCall& c) {
        frmMetre::OuvreListe(c.parent, c.arguments.value(1).toString());
    });
    // Takes a number, then a text. Both have defaults, 0 and empty, when the caller leaves them
    // out.
    menus::registerEntryPoint(QStringLiteral("new frmImpSupGrp.ActiveForm"), [](const menus::EntryCall& c) {
        frmImpSupGrp::ActiveForm(c.parent, c.arguments.value(0).toInt(), c.arguments.value(1).toString());
    });
    menus::registerEntryPoint(QStringLiteral("frmGestMvtStock.OuvreListe"), [](const menus::EntryCall& c) {
        frmGestMvtStock::OuvreListe(c.parent, c.arguments.value(1).toString());
    });
    menus::registerEntryPoint(QStringLiteral("frmInventaire.OuvreListe"), [](const menus::EntryCall& c) {
        frmInventaire::OuvreListe(c.parent, c.arguments.value(1).toString());
    });
    // Unlike the other lists, the first argument counts here as well, and both go on as text.
    menus::registerEntryPoint(QStringLiteral("frmFamille.OuvreListe"), [](const menus::EntryCall& c) {
        frmFamille::OuvreListe(c.parent, c.arguments.value(0).toString(), c.arguments.value(1).toString());
    });
    // A new search window is made for each request and belongs to whoever asked for it.
    setRechercheFamilleFactory([] { return std::make_unique<frmFamilleRech>(); });
    lists::frmRequete::installWindow();
    lists::frmParamQuery::installWindow();
    // The function itself is handed over, not its result, so nothing is computed during
    // installation.
    lists::setParamDefDefault(&ParametresRecherche);
    menus::registerEntryPoint(QStringLiteral("frmElemArt.OuvreListe"), [](const menus::EntryCall& c) {
        frmElemArt::OuvreListe(c.parent, c.arguments.value(1).toString());
    });
    // A record form offered by an existence check lives until its window closes.
    records::setRecordFormMaker(QStringLiteral("ElementArt"), [] {
        // The deleter calls deleteLater() because the last reference may be dropped from inside
        // one of the form's own handlers, where a direct delete would pull the object from under
        // running code. The cast is right because the object was made as frmElemArt on this same
        // line; the two types have to change together.
        return std::shared_ptr<RecordForm>(new frmElemArt, [](RecordForm* f) {
            static_cast<frmElemArt*>(f)->deleteLater();
        });
    });
    menus::registerEntryPoint(QStringLiteral("frmClient.OuvreListe"), [](const menus::EntryCall& c) {
        frmClient::OuvreListe(c.parent, c.arguments.value(1).toString());
    });
    // Same ownership as for the article: deletion waits for the event loop, and the cast in the
    // deleter has to name the class made here. The supplier and family makers follow the same
    // rule.
    records::setRecordFormMaker(QStringLiteral("Client"), [] {
        return std::shared_ptr<RecordForm>(new frmClient, [](RecordForm* f) {
            static_cast<frmClient*>(f)->deleteLater();
        });
    });
    menus::registerEntryPoint(QStringLiteral("frmSalarie.OuvreListe"), [](const menus::EntryCall& c) {
        frmSalarie::OuvreListe(c.parent, c.arguments.value(1).toString());
    });
    menus::registerEntryPoint(QStringLiteral("frmFourni.OuvreListe"), [](const menus::EntryCall& c) {
        frmFourni::OuvreListe(c.parent, c.arguments.value(1).toString());
    });
    records::setRecordFormMaker(QStringLiteral("Fournisseur"), [] {
        return std::shared_ptr<RecordForm>(new frmFourni, [](RecordForm* f) {
            static_cast<frmFourni*>(f)->deleteLater();
        });
    });
    // This one has the ordinary deleter, so the record is destroyed as soon as its last reference
    // goes, without waiting for the event loop.
    records::setRecordFormMaker(QStringLiteral("FinancModeReg"),
                                [] { return std::make_shared<taxes::PaymentTermsRecord>(); });
    taxes::installPaymentTermsForm();
    menus::registerEntryPoint(QStringLiteral("ClsRgl.OuvreListe"), [](const menus::EntryCall& c) {
        taxes::OuvreListeModesReglement(c.parent, c.arguments.value(1).toString());
    });
    menus::registerEntryPoint(QStringLiteral("frmElemOuv.OuvreListe"), [](const menus::EntryCall& c) {
        frmElemOuv::OuvreListe(c.parent, c.arguments.value(1).toString());
    });
    // The work window is taken with acquire() and given back with release(), not made and deleted
    // here. The two calls form a pair: replacing the deleter by a deletion would bypass what
    // frmElemOuv does with the windows it hands out.
    records::setRecordFormMaker(QStringLiteral("ElementOuv"), [] {
        return std::shared_ptr<RecordForm>(frmElemOuv::acquire(), [](RecordForm* f) {
            frmElemOuv::release(static_cast<frmElemOuv*>(f));
        });
    });
    records::setRecordFormMaker(QStringLiteral("FamilleArticle"), [] {
        return std::shared_ptr<RecordForm>(new frmFamille, [](RecordForm* f) {
            static_cast<frmFamille*>(f)->deleteLater();
        });
    });
    // Whether CodeAGerer() opened the window is told by its visibility alone. One left hidden is
    // closed here, so that it does not stay behind unseen. The window goes over the main window,
    // since this service is given no parent.
    s.editGeneralDetails = [](const QString& dossier) {
        auto* fenetre = new frmRensGaux(forms::mainWindow());
        fenetre->CodeAGerer(0, dossier);
        if (!fenetre->isVisible())
            fenetre->close();
    };
    // One window at a time: if one is already open it is brought to the front and the call ends,
    // so what has been typed in it is kept. Otherwise a new one is loaded, and shown only if
    // Charge() agrees. The preferences, finance, accounting and transfer entries below use the
    // same pattern.
    menus::registerEntryPoint(QStringLiteral("frmRensGaux"), [](const menus::EntryCall& c) {
        if (frmRensGaux* ouverte = frmRensGaux::current()) {
            ouverte->activateWindow();
            return;
        }
        auto* fenetre = new frmRensGaux(c.parent);
        if (fenetre->Charge())
            OuvreFeuille(c.parent, fenetre);
    });
    menus::registerEntryPoint(QStringLiteral("frmPreferences"), [](const menus::EntryCall& c) {
        if (frmPreferences* ouverte = frmPreferences::current()) {
            ouverte->activateWindow();
            return;
        }
        auto* fenetre = new frmPreferences(c.parent);
        if (fenetre->Charge())
            OuvreFeuille(c.parent, fenetre);
    });
    accounting::installAccountingSettings();
    accounting::installAccountingLink();
    menus::registerEntryPoint(QStringLiteral("LanceCompta"), [](const menus::EntryCall&) { LanceCompta(); });
    financelink::installFinanceLink();
    menus::registerEntryPoint(QStringLiteral("LanceFinancier"), [](const menus::EntryCall&) { financelink::LanceFinancier(); });
    // The finance settings window reaches the conversion through this function, which keeps it
    // from having to know frmConvFin. Nothing is returned, so the settings window cannot learn
    // from here how the check ended.
    frmPrmFinancier::setConversion([](QWidget* parent, const QString& nomDb, bool demande) {
        frmConvFin::VerifTransfert(parent, nomDb, demande);
    });
    menus::registerEntryPoint(QStringLiteral("frmPrmFinancier"), [](const menus::EntryCall& c) {
        if (frmPrmFinancier* ouverte = frmPrmFinancier::current()) {
            ouverte->activateWindow();
            return;
        }
        auto* fenetre = new frmPrmFinancier(c.parent);
        if (fenetre->Charge())
            OuvreFeuille(c.parent, fenetre);
    });
    menus::registerEntryPoint(QStringLiteral("frmPrmCompta"), [](const menus::EntryCall& c) {
        if (frmPrmCompta* ouverte = frmPrmCompta::current()) {
            ouverte->activateWindow();
            return;
        }
        auto* fenetre = new frmPrmCompta(c.parent);
        if (fenetre->Charge())
            OuvreFeuille(c.parent, fenetre);
    });
    menus::registerEntryPoint(QStringLiteral("frmTransfertCpt"), [](const menus::EntryCall& c) {
        if (frmTransfertCpt* ouverte = frmTransfertCpt::current()) {
            ouverte->activateWindow();
            return;
        }
        auto* fenetre = new frmTransfertCpt(c.parent);
        if (fenetre->Charge())
            OuvreFeuille(c.parent, fenetre);
    });
    // Only the test for a window already open is made here. Building and loading a new one is left
    // to ActiveForm(), which is why there is no Charge() as in the entries above.
    menus::registerEntryPoint(QStringLiteral("frmPrmPaye.ActiveForm"), [](const menus::EntryCall& c) {
        if (frmPrmPaye* ouverte = frmPrmPaye::current()) {
            ouverte->activateWindow();
            return;
        }
        frmPrmPaye::ActiveForm(c.parent);
    });
    menus::registerEntryPoint(QStringLiteral("frmSuiviTransfert.ActiveForm"),
                              [](const menus::EntryCall& c) { frmSuiviTransfert::ActiveForm(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmRubPaye"), [](const menus::EntryCall& c) { frmRubPaye::Ouvre(c.parent); });
    security::installRightsServices();
    // The main window is read at the call and not captured now, so the password is asked over the
    // window startCompany() has set by then. The identity chooser further down does likewise.
    s.getPassWord = [] { return frmPassWord::GetPassWord(forms::mainWindow()); };
    menus::registerEntryPoint(QStringLiteral("frmDroits"), [](const menus::EntryCall& c) { frmDroits::Ouvre(c.parent); });
    security::installOpenWindowNotifier();
    taskfile::setIdentityChooser([] { return frmUtilisateurs::InitUtil(forms::mainWindow()); });
    menus::registerEntryPoint(QStringLiteral("frmDico.SelectionTexte"),
                              [](const menus::EntryCall& c) { frmDico::SelectionTexte(c.parent); });
    // The one argument is a flag, false when left out. The parent is not passed on, unlike in the
    // SelectionTexte entry.
    menus::registerEntryPoint(QStringLiteral("frmDico.PrSelectionTexte"),
                              [](const menus::EntryCall& c) { frmDico::PrSelectionTexte(c.arguments.value(0).toBool()); });
    // The flag is tested at the call, so the entry exists in every start but does nothing, and
    // says nothing, unless the program was started with /DEBUG.
    menus::registerEntryPoint(QStringLiteral("frmDebug"), [](const menus::EntryCall& c) {
        if (developerFlag())
            frmDebug::Ouvre(c.parent);
    });
    menus::registerEntryPoint(QStringLiteral("frmConvRubr"), [](const menus::EntryCall& c) {
        frmConvRubr::Ouvre(c.parent, c.arguments.value(0).toString(), c.arguments.value(1).toString());
    });
    menus::registerEntryPoint(QStringLiteral("frmUtiReorg.Reorganisation"), [](const menus::EntryCall& c) {
        frmUtiReorg::Reorganisation(c.parent);
    });
    installReorganisationWindow();
    menus::registerEntryPoint(QStringLiteral("RecalculeTousOuvrages"),
                              [](const menus::EntryCall&) { RecalculeTousOuvrages(false); });
    // Closes the bases that the reorganisation window does not handle itself. The financial
    // dossier is closed before its module is released, since closing it may still need the module.
    frmUtiReorg::otherBases().closeOthers = [] {
        FermeBaseFax();
        financelink::FermeDossierFinancier();
        financelink::LibereModuleFinancier();
    };
    // Reopens the fax base alone. The financial dossier and module closed above are not brought
    // back here, so code that needs them after a reorganisation has to open them again.
    frmUtiReorg::otherBases().reopenOthers = [] { OuvreBaseFax(); };
    // The window is not modal and frees itself when closed, so the pointer can be dropped after
    // show(). No test is made for one already open: a second call makes a second window.
    menus::registerEntryPoint(QStringLiteral("frmTaches"), [](const menus::EntryCall& c) {
        auto* taches = new frmTaches(c.parent);
        taches->setAttribute(Qt::WA_DeleteOnClose);
        taches->show();
    });
    printing::installPrintDialog();
    printing::installPrinterWindow();
    companyServices().initialiseFax = InitialiseFax;
    installFaxAddresseeWindow();
    menus::registerEntryPoint(QStringLiteral("frmFax"), [](const menus::EntryCall& c) { frmFax::Ouvre(c.parent); });
    menus::registerEntryPoint(QStringLiteral("frmMailingFax"), [](const menus::EntryCall& c) { frmMailingFax::Ouvre(c.parent); });
    // Made without a parent, which is given to Affiche() instead. The attribute is set before the
    // window is shown, so that it already holds if the window is closed during that call.
    menus::registerEntryPoint(QStringLiteral("frmImprimante"), [](const menus::EntryCall& c) {
        auto* window = new frmImprimante;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->Affiche(c.parent);
    });
    companyServices().creeChampsCso = distributor::CreeChampsCso;
    // With the program in C:/Prog the news goes to C:/Prog/Tarifs_CSO: beside the program, not in
    // the data directory. The tariff download at the end of this function names the same folder,
    // and the two have to be changed together.
    menus::registerEntryPoint(QStringLiteral("TelechargeInfosCso"), [](const menus::EntryCall&) {
        refreshCsoNews(QDir(startup::programFolder()).filePath(QStringLiteral("Tarifs_CSO")));
    });
    menus::registerEntryPoint(QStringLiteral("frmInfoGenCSO.ActiveForm"), [](const menus::EntryCall& c) {
        frmInfoGenCSO::ActiveForm(c.parent, c.arguments.value(0).toBool());
    });
    installBackupWindows();
    menus::registerEntryPoint(QStringLiteral("FrmSauveResto2"), [](const menus::EntryCall& c) {
        FrmSauveResto2::Ouvre(c.parent, c.arguments.value(0).toString());
    });
    menus::registerEntryPoint(QStringLiteral("MethodeSauve"), [](const menus::EntryCall& c) { MethodeSauve::Ouvre(c.parent); });
    menus::registerEntryPoint(QStringLiteral("FrmPlanning"), [](const menus::EntryCall& c) { FrmPlanning::Ouvre(c.parent); });
    // Hands the download's result back to the wholesalers' window, and gives it that window as
    // parent.
    interGrossistesHooks().telechargeTarifCso = [](QWidget* parent) {
        return TypeTarifCSO::Telecharge(parent, QDir(startup::programFolder()).filePath(QStringLiteral("Tarifs_CSO")));
    };
    // Both are static members, so setting them once serves every list window. The printer goes
    // through a lambda that drops any result, while the exporter is the function itself and must
    // match the member's type exactly.
    lists::frmZUVListe::listPrinter = [](lists::frmZUVListe* liste) { lists::ImprimeListe(liste); };
    lists::frmZUVListe::listExporter = lists::ExporteListe;
}

// Returns true only when a company is open at the end. The main window must not be null, and has
// to outlive the caption function set here, which keeps a plain pointer to it. Steps that merely
// add files or labels do not stop the start; a refused start or registration does.
bool startCompany(QWidget* fenetrePrincipale)
{
    // First of all, because hooks set in installServices() ask for the main window and may be
    // called from any of the steps that follow.
    forms::setMainWindow(fenetrePrincipale);
    company::setCaptionSink([fenetrePrincipale](const QString& legende) { fenetrePrincipale->setWindowTitle(legende); });
    if (!DemarreApplication())
        return false;
    ChargeLecteurs();
    // The wholesaler's name is read only if the catalogue was initialised. The menu action is
    // sought by its object name, and if the window has none the label is left as it is.
    if (InitialiseCatalogueCdrom())
        if (auto* tarif = fenetrePrincipale->findChild<QAction*>(QStringLiteral("UtilInt8")))
            tarif->setText(wholesalers::valeursGrossiste().nomSociete);
    // A missing headings file is told when an edition needs it.
    installHeadingsFile(templatesFolder(), company::RepertoireDonnees());
    // Without it every preference reads empty and the preference windows show no line.
    installPreferenceCatalogue(templatesFolder(), company::RepertoireDonnees());
    // Without it the address fields simply complete nothing.
    installPostcodeFile(templatesFolder(), company::RepertoireDonnees());
    // Without it "Aide" has nothing to show.
    installNewerFile(templatesFolder(), company::RepertoireDonnees(), QStringLiteral("Pradel.htm"));
    InitialiseMenuGeneral();
    // The station is registered only after the user has been accepted, because the second call is
    // skipped when the first fails. Either refusal ends the start before any company is opened.
    if (!InscritUtilisateur(kWorkstationSlots) || !InscritPoste(true))
        return false;
    // The flag is cleared before the company is made, so a failure, or a second call of this
    // function, does not try again. The result is not looked at: if nothing was made, the start
    // goes on with the last folder or the list. This comes before openLastFolder() so that a
    // company just made can be the one opened.
    if (demoPrepared()) {
        demoPrepared() = false;
        createDemoCompany();
    }
    openLastFolder();
    // The list is offered only when the last folder did not open. It blocks until a choice is made
    // or it is closed, and its own result is ignored, since the current folder tells what
    // happened.
    if (currentFolderName().isEmpty()) {
        frmChoixSoc liste(fenetrePrincipale);
        if (liste.Charge())
            liste.exec();
    }
    // Closed after the list, whichever way the company was opened.
    FermeEcranAccueil();
    // Closing the list without a choice leaves the folder name empty, so the caller gets false.
    return !currentFolderName().isEmpty();
}

// Goes in the reverse order of the start: the company first, then the user's registration, and the
// task file last, because removing the registration still needs that file open.
void finishProgram()
{
    FermeSociete();
    DesinscritUtilisateur();
    FermeFichierTaches();
}

} // namespace shell
