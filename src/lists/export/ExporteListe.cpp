/*
 * Sends the rows of a list to the clipboard, a text file, a database table or a workbook.
 * ExporteListe first has the destination chosen into a Target, then passes it to write, which
 * picks the writer for the kind. A chooser that answers false ends the export before a writer
 * runs. Writers signal trouble by throwing RuntimeError, and the text in failure, which the two
 * workbook writers set before each stage, decides what the catch in ExporteListe shows. A database
 * opened while choosing stays open in the Target until the end of ExporteListe.
 */
#include "lists/export/ExporteListe.h"

#include "core/errors/ErrorReport.h"
#include "core/messages/AfficheMessage.h"
#include "core/messages/ModalSeam.h"
#include "core/messages/OpenFileRequest.h"
#include "core/messages/WindowHooks.h"
#include "core/settings/Parametres.h"
#include "core/tables/Tables.h"
#include "dialogs/input/frmInput.h"
#include "lists/exporting/ExportWriters.h"
#include "lists/window/DisplaySuspended.h"
#include "lists/window/frmZUVListe.h"
#include "platform/dao/Engine.h"
#include "platform/excel/Workbook.h"
#include "platform/runtime/RuntimeError.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>

namespace lists {

namespace {

const QString kTitle = QStringLiteral("Export");
const QString kYesNo = QStringLiteral("&Oui;-+&Non");
// Compared with the answer to a kYesNo question: a different answer gives up the export.
constexpr int kYes = 1;
constexpr int kBadFileName = 75;

// What the export writes to, once asked.
struct Target {
    // Stays empty for the clipboard. For ExportTable it is the path of the database, and base and
    // table are then filled too.
    QString file;
    std::shared_ptr<dao::Database> base;
    QString table;
};

// The name typed in the input dialog; false when cancelled or blank (told).
bool askName(QWidget* parent, const QString& label, QString& name)
{
    frmInput input(parent);
    input.Saisie(label, QString(), kTitle);
    if (input.tag() != QLatin1String("true"))
        return false;
    name = input.txt->text().trimmed();
    if (name.isEmpty()) {
        AfficheMessage(QStringLiteral("!#Le nom n'a pas été saisi. Export annulé"), QStringLiteral("Erreur"));
        return false;
    }
    return true;
}

bool hasExtension(const QString& file)
{
    // Looks at the file name alone, so a dot in a folder name does not count. A dot anywhere in
    // the name does: "stock.v2" is taken as having an extension and gets none added.
    return QFileInfo(file).fileName().contains(QLatin1Char('.'));
}

// A company database of ours is never a target: it is told and another
// file is asked for.
bool chooseDatabase(Target& target)
{
    for (;;) {
        OpenFileRequest request;
        request.filter = QStringLiteral("Bases Access|*.MDB|Tous|*.*");
        request.title = kTitle;
        request.newFileAllowed = true;
        const auto answer = modal::Seam<OpenFileRequest>::ask(request);
        if (!answer || answer->isEmpty())
            return false;
        target.file = *answer;
        if (!hasExtension(target.file))
            target.file += QStringLiteral(".mdb");
        // Either way the database is open from here on: chooseTable works on it, and ExporteListe
        // closes it.
        if (QFile::exists(target.file))
            target.base = OuvreBase({target.file});
        else
            target.base = dao::CreateDatabase(target.file);
        if (!target.base->TableDefs().Contains(QStringLiteral("DefSte")))
            return true;
        // The refused base is closed before the next round puts another one in target.base.
        FermeBase(target.base);
        AfficheMessage(QStringLiteral("!#Cette base de données est une base ZUV.@Elle ne peut être choisie comme destination..."),
                       kTitle);
    }
}

bool chooseTable(QWidget* parent, Target& target)
{
    if (!askName(parent, QStringLiteral("Nom de la table à générer"), target.table))
        return false;
    // A new name needs no question. An existing table is dropped here, before a row is written,
    // and the export goes on only if SupprimeTable returns 0.
    if (!target.base->TableDefs().Contains(target.table))
        return true;
    if (AfficheMessage(QStringLiteral("?#Cette table existe déjà.@Son contenu actuel sera perdu.@Confirmez-vous l'export ?"),
                       QStringLiteral("Avertissement"), kYesNo)
        != kYes)
        return false;
    return SupprimeTable(target.base.get(), target.table) == 0;
}

// The settings that keep the folder of the last export.
const QString kFolderSection = QStringLiteral("Export");
const QString kFolderKey = QStringLiteral("Dossier");

QString lastFolder()
{
    const QString saved = LitParametre(kFolderSection, kFolderKey);
    // The saved folder may have been removed or renamed since the last export, so it is used only
    // while it is still a folder. Otherwise the documents folder is taken, then the home folder.
    if (!saved.isEmpty() && QFileInfo(saved).isDir())
        return saved;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool workbookKind(int kind) { return kind == ExportSheet || kind == ExportWorkbook; }

// The list's caption as a file name: no folder separators nor characters
// a file system refuses.
QString proposedName(const QWidget* liste, int kind)
{
    // The fallback name is tested after the removal, since a caption made only of refused
    // characters ends up empty too. For a workbook, "Stock 01/02" gives "Stock 0102.xlsx".
    QString name = liste->windowTitle().simplified();
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|]"));
    name.remove(refused);
    if (name.isEmpty())
        name = QStringLiteral("Export");
    return name + (workbookKind(kind) ? QStringLiteral(".xlsx") : QStringLiteral(".txt"));
}

// Asked through the save-file request, in the folder of the last export,
// again while the name cannot be written to. A bare name would land in
// the program's working folder: it goes into that folder.
bool chooseFile(QWidget* parent, int kind, Target& target)
{
    QString proposal = QDir(lastFolder()).filePath(proposedName(parent, kind));
    for (;;) {
        OpenFileRequest request;
        request.initialFile = proposal;
        request.filter = workbookKind(kind) ? QStringLiteral("Classeurs Excel|*.xlsx|Tous|*.*")
                                            : QStringLiteral("Fichiers texte|*.txt;*.csv|Tous|*.*");
        request.title = kTitle;
        request.newFileAllowed = true;
        const auto answer = modal::Seam<OpenFileRequest>::ask(request);
        if (!answer || answer->trimmed().isEmpty())
            return false;
        target.file = answer->trimmed();
        if (QFileInfo(target.file).isRelative())
            target.file = QDir(lastFolder()).filePath(target.file);
        // Workbooks are written in the xlsx format: the name says so.
        if (workbookKind(kind) && !hasExtension(target.file))
            target.file += QStringLiteral(".xlsx");
        // Made absolute before it is kept, so that the next proposal, the folder saved below and
        // the writers all refer to the same place.
        target.file = QFileInfo(target.file).absoluteFilePath();
        proposal = target.file;
        if (QFileInfo::exists(target.file)) {
            if (AfficheMessage(QStringLiteral("?#Le fichier \"") + target.file
                                   + QStringLiteral("\" existe déjà.@Son contenu actuel sera perdu.@Confirmez-vous l'export ?"),
                               QStringLiteral("Avertissement"), kYesNo)
                != kYes)
                return false;
            // The user has agreed to lose the old content, so the file goes now, before the probe
            // and the writer.
            QFile::remove(target.file);
        }
        // Opening for writing is the real test of the name, and it creates the file: on success an
        // empty one is left for the writer to replace. The folder is remembered only then, so a
        // refused name never changes the setting. On failure the loop asks again, proposing the
        // name just typed.
        QFile probe(target.file);
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            EcritParametre(kFolderSection, kFolderKey, QFileInfo(target.file).absolutePath());
            return true;
        }
        AfficheMessage(QStringLiteral("!#Nom de fichier incorrect"), kTitle);
    }
}

void toClipboard(dao::Recordset& rs, const QList<ExportColumn>& columns)
{
    QString text;
    // A false result only warns: the text that was gathered is still copied. With no text at all,
    // the clipboard keeps what it held.
    if (!clipboardText(rs, columns, text))
        AfficheMessage(QStringLiteral("!#La totalité des données n'ont pu être copiées dans le Presse-papiers."),
                       QStringLiteral("Avertissement"));
    if (text.isEmpty())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void toTextFile(const ExportQuery& rows, const QList<ExportColumn>& columns, int kind, const QString& name)
{
    QFile file(name);
    // No failure text is set for text files, so the catch in ExporteListe shows this description
    // followed by the number 75.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw runtime::RuntimeError(kBadFileName, QStringLiteral("Erreur dans le chemin d'accès"));
    writeTextFile(rows, columns, kind, file);
    file.close();
}

QString notGenerated(const QString& file)
{
    return QStringLiteral("!#Le fichier \"") + file + QStringLiteral("\" n'a pas été généré.@Export annulé.");
}

// The failure text is set ahead of the stage it describes: an error while the sheet is created or
// filled shows the first message, and one from SaveAs shows the second. toWorkbook follows the
// same order.
void toSheet(const ExportQuery& rows, const QList<ExportColumn>& columns, const QString& file, QString& failure)
{
    failure = QStringLiteral("!#Le lien avec Excel 5 ne peut pas être réalisé.");
    excel::Workbook sheet;
    writeSheet(rows, columns, sheet);
    failure = notGenerated(file);
    sheet.SaveAs(file);
}

void toWorkbook(const ExportQuery& rows, const QList<ExportColumn>& columns, const QString& file, QString& failure)
{
    failure = QStringLiteral("!#Le lien avec Excel 97 ne peut pas être réalisé.");
    excel::Application application;
    excel::Workbook& book = application.AddWorkbook();
    writeSheet(rows, columns, book);
    failure = notGenerated(file);
    // The probe in chooseFile left an empty file under this name; it is removed so that SaveAs
    // starts without one.
    QFile::remove(file);
    book.SaveAs(file);
    application.Quit();
}

void write(frmZUVListe* liste, int kind, Target& target, QString& failure)
{
    const QList<ExportColumn> columns = exportedColumns(liste->GetInfosVueCourante().columns);
    dao::Recordset* rs = liste->engine().recordset();
    if (!rs || !liste->engine().database())
        return;
    // The writers that only read values read the list's query forward:
    // the record set would keep every row it passes.
    const ExportQuery rows{*liste->engine().database(), liste->engine().queryText()};
    // Declared before the switch so that it lasts through whichever writer runs and ends with this
    // function, also when the writer throws.
    DisplaySuspended suspended(liste);
    switch (kind) {
    case ExportClipboard:
        toClipboard(*rs, columns);
        break;
    case ExportFixedWidth:
    case ExportDelimited:
        toTextFile(rows, columns, kind, target.file);
        break;
    case ExportTable:
        writeTable(*rs, columns, *target.base, target.table);
        break;
    case ExportSheet:
        toSheet(rows, columns, target.file, failure);
        break;
    case ExportWorkbook:
        toWorkbook(rows, columns, target.file, failure);
        break;
    default:
        break;
    }
}

} // namespace

void ExporteListe(frmZUVListe* liste, int kind)
{
    // The range test counts on ExportClipboard being the lowest kind and ExportWorkbook the
    // highest; a kind added outside them would be ignored here.
    if (!liste || kind < ExportClipboard || kind > ExportWorkbook)
        return;
    Target target;
    QString failure;
    try {
        bool chosen = true;
        // The order matters: chooseTable looks into target.base, which chooseDatabase has opened
        // by the time it answers true.
        if (kind == ExportTable)
            chosen = chooseDatabase(target) && chooseTable(liste, target);
        else if (kind != ExportClipboard)
            chosen = chooseFile(liste, kind, target);
        if (chosen) {
            write(liste, kind, target, failure);
            // ExportTable is excluded by its kind because its target.file is set as well, to the
            // database.
            if (!target.file.isEmpty() && kind != ExportTable)
                AfficheMessage(QStringLiteral("i#Le fichier@") + QDir::toNativeSeparators(target.file)
                                   + QStringLiteral("@a été généré."),
                               kTitle);
        }
    } catch (const runtime::RuntimeError& e) {
        errors::journalError(kTitle, e);
        // A failure text left by a workbook writer takes the place of the error's own description
        // and number.
        AfficheMessage((failure.isEmpty() ? QStringLiteral("!#") + e.description() + QLatin1Char('\r') + QString::number(e.number())
                                          : failure)
                           + errors::developerWords(e),
                       kTitle);
    }
    // Reached after an export, a cancelled choice or a caught RuntimeError, so the database is
    // closed in each case.
    if (target.base)
        FermeBase(target.base);
}

} // namespace lists
