/*
 * Carries out the import chosen in the window. import() picks one of three routines by kind, and
 * these share one course: check the selection, ask for confirmation, take what they need from the
 * selected node, hide the window through quit(), then run under handleErrors with the wait cursor
 * on. The lineimport functions receive paste() as a callback, through which the body is asked to
 * paste. A missing selection or a refusal returns false before quit(), so the window stays open.
 */
#include "documents/importwindow/frmDFImport.h"

#include "core/errors/CompanyJournal.h"
#include "core/errors/HandleErrors.h"
#include "core/format/SqlText.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "documents/bodywindow/BodyWindowHooks.h"
#include "documents/bodywindow/frmDFCorps.h"
#include "documents/lineimport/ImportRun.h"
#include "platform/ctl/StdSais.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

#include <QApplication>
#include <QTreeWidget>

#include <algorithm>

namespace {

const QString kTitre = QStringLiteral("Import");

// The hourglass and the status text for the length of an import.
class Busy {
public:
    explicit Busy(const QString& etat)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        AfficheEtat(etat);
    }
    // Runs on an error too, as the exception leaves the lambda, so the cursor and the status text
    // do not stay behind.
    ~Busy()
    {
        AfficheEtat(QString());
        QApplication::restoreOverrideCursor();
    }
    // Override cursors are stacked: a copy would restore twice and remove a cursor set by someone
    // else.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

} // namespace

bool frmDFImport::import()
{
    const QChar k = kind();
    if (k == u'D' || k == u'F')
        return importDocument();
    if (k == u'A')
        return importExports();
    if (lineFileKind())
        return importLineFile();
    // No kind, or an unknown one, imports nothing and shows no message.
    return false;
}

// The body pastes the clipboard at its current line.
void frmDFImport::paste()
{
    // corps_ reads null once the body is destroyed, and the paste is then skipped.
    if (corps_ && body::windowHooks().action)
        body::windowHooks().action(corps_, body::BodyAction::Paste);
}

bool frmDFImport::importDocument()
{
    const bool devis = typeDocument_ == QLatin1String("DEVCLI");
    if (code_.isEmpty()) {
        AfficheMessage(QStringLiteral("!#La zone 'Code' doit être renseignée !"), kTitre);
        Saisie[1]->setFocus();
        return false;
    }
    const Node* node = selectedNode();
    if (!node) {
        AfficheMessage(QStringLiteral("!#Vous devez sélectionner une tranche !"), kTitre);
        OutLine->setFocus();
        return false;
    }
    // Copied out, so that the node pointer is not needed once the window is hidden and the lines
    // are loaded again.
    const qint32 numLig = node->numLig;
    QString question = QStringLiteral("?#Confirmez-vous l'import ");
    if (numLig == lineimport::kRootLine) {
        question += QStringLiteral("de l'ensemble@") + (devis ? QStringLiteral("du devis [") : QStringLiteral("de la facture ["))
            + code_ + QStringLiteral("] ?");
    } else {
        const auto it = std::find_if(lignes_.begin(), lignes_.end(),
                                     [numLig](const lineimport::NumberedLine& n) { return n.numLig == numLig; });
        // A line of another type, or one that is not found, is announced as an "ouvrage".
        const bool tranche = it != lignes_.end() && it->ligne.Type == u'T';
        question += tranche ? QStringLiteral("de la tranche sélectionnée ?") : QStringLiteral("de l'ouvrage sélectionné ?");
    }
    // 1 is the first button, Oui; any other answer cancels.
    if (AfficheMessage(question, kTitre, QStringLiteral("&Oui;+-&Non")) != 1)
        return false;
    quit();
    return handleErrors(QStringLiteral("Import (I)"), [&] {
        Busy busy(QStringLiteral("Import en cours ..."));
        dao::Database& db = *companyDatabase();
        auto rs = db.OpenRecordset(QStringLiteral("SELECT DossierEuro FROM %1 WHERE Code = %2")
                                       .arg(devis ? QStringLiteral("Devis") : QStringLiteral("Facture"), sqlText(code_)),
                                   dao::dbOpenSnapshot);
        // A document with no row is treated as not being in euro.
        const bool euro = !rs->Eof() && rs->Fields(0).Value().toBool();
        // The lines are read again from the database, and the number chosen in the tree is then
        // applied to this new set.
        lignes_ = lineimport::loadDocumentLines(db, devis ? QStringLiteral("DevisLigne") : QStringLiteral("FactureLigne"),
                                                code_);
        // Lets pending events run, such as repainting what the hidden window covered, before the
        // import begins.
        QApplication::processEvents();
        lineimport::importDocumentPart(lignes_, numLig, euro, [this] { paste(); });
    });
}

bool frmDFImport::importExports()
{
    const Node* node = selectedNode();
    if (!node || node->fichiers.isEmpty())
        return false;
    // A reference into the node; the paths are built from it before quit().
    const QStringList& f = node->fichiers;
    const QString question = f.size() > 1
        ? QStringLiteral("?#Confirmez-vous l'import des fichiers :@") + f.join(QStringLiteral(",@")) + QStringLiteral(" ?")
        : QStringLiteral("?#Confirmez-vous l'import du fichier@") + f.first() + QStringLiteral(" ?");
    if (AfficheMessage(question, QStringLiteral("Confirmation"), QStringLiteral("+&Oui;-&Non")) != 1)
        return false;
    QStringList paths;
    // The name is joined directly, so the folder must already end with a separator.
    for (const QString& name : f)
        paths << errors::companyFolder() + name;
    quit();
    return handleErrors(QStringLiteral("Import (IM)"), [&] {
        Busy busy(QStringLiteral("Import ZUVMétré en cours ..."));
        // With the body gone, a null survey is passed.
        lineimport::importSurveyExports(*companyDatabase(), corps_ ? corps_->survey() : nullptr, paths,
                                        [this] { paste(); });
    });
}

bool frmDFImport::importLineFile()
{
    const Node* node = selectedNode();
    if (!node || node->fichiers.isEmpty())
        return false;
    // The first file of the node is the one imported; it is copied, as it is used after quit().
    const QString fichier = node->fichiers.first();
    const auto entry = std::find_if(lineFiles_.begin(), lineFiles_.end(),
                                    [&](const lineimport::LineFileEntry& e) { return e.fichier == fichier; });
    // The file name stands in when the entry is no longer in lineFiles_.
    const QString description = entry != lineFiles_.end() ? entry->description : fichier;
    if (AfficheMessage(QStringLiteral("?#Confirmez l'import du fichier@") + description, QStringLiteral("Confirmation"),
                       QStringLiteral("+&Oui;-&Non"))
        != 1)
        return false;
    quit();
    return handleErrors(QStringLiteral("Import (IFA)"), [&] {
        Busy busy(QStringLiteral("Import en cours ..."));
        lineimport::importLineFile(*companyDatabase(), corps_ ? corps_->survey() : nullptr,
                                   errors::companyFolder() + fichier, [this] { paste(); });
    });
}
