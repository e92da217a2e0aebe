/*
 * Carries out a whole reorganisation, from closing the company's databases to opening them again.
 * Run lists the files once, then takes them through optional safety copies, conversion, repair,
 * checks and compaction. Each of these steps works on a file through held, which locks it and
 * keeps a fingerprint of its contents; after a stop, putBack uses that fingerprint to decide
 * whether the safety copy may replace the file. Failures travel as exceptions up to Run::run,
 * which turns them into a RunEnd before finish restores and reopens.
 */
#include "utilities/reorganisation/ReorganisationRun.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/lifecycle/BasesSociete.h"
#include "company/lifecycle/OuvreSociete.h"
#include "company/services/CompanyServices.h"
#include "core/errors/GereErreur.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/AfficheMessage.h"
#include "core/tables/Tables.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/RetoldError.h"
#include "platform/dao/Types.h"
#include "platform/files/TempFiles.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/layouts/LayoutUpgrade.h"
#include "utilities/reorganisation/NonFiniteAmounts.h"
#include "utilities/reorganisation/RecordRepair.h"
#include "utilities/reorganisation/ReorganiseDossier.h"
#include "utilities/reorganisation/StructureUpdate.h"
#include "utilities/reorganisation/TemporaryTables.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QVector>

#include <cstdio>

namespace reorg {

namespace {

// Compared as text with the property stored in each database. Changing it makes convert compact
// and stamp every file again on its next run.
const QString kStamp = QStringLiteral("07.53");
const QString kStampProperty = QStringLiteral("AccessVersion");
const QString kReorgTitle = QStringLiteral("Réorganisation");

// Returned by reference so that setCompactor can replace it for all later runs. It starts empty,
// and compact then falls back on engineCompaction.
Compactor& compactor()
{
    static Compactor c;
    return c;
}

// The inner block ends the check's use of the file before the compaction starts. An oversized text
// leaves here as FieldTooSmall, the one error that compact answers with a repair.
void engineCompaction(const QString& file, const QString& temporary)
{
    {
        // The engine refuses to compact a record longer than its field.
        auto base = dao::OpenDatabase(file, true);
        refuseOversizedText(*base);
        base->Close();
    }
    dao::CompactDatabase(file, temporary);
}

// Sorts the errors that report tells as a lack of disk space. It is consulted before
// usedElsewhere.
bool diskSpace(int number)
{
    for (int n : {61, 3026, 3183, 3469, 3472, 3559, 3569, 3575})
        if (n == number)
            return true;
    return false;
}

// FileInUse is also what compact throws when its final rename fails, so that case ends as
// RunEnd::Context.
bool usedElsewhere(int number)
{
    for (int n : {5, 13, 3356, dao::err::FileInUse})
        if (n == number)
            return true;
    return false;
}

// The file as it stands on disk, with what its journals hold: read while no
// one else may have it open, it changes with any write of anyone.
QByteArray fileState(const QString& path)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const char* suffix : {"", "-wal", "-journal"}) {
        QFile file(path + QLatin1String(suffix));
        // The suffix goes into the hash even when its file does not open, so a journal that
        // appears or disappears changes the result, and the same bytes count differently in the
        // file and in its journal.
        hash.addData(suffix);
        if (file.open(QIODevice::ReadOnly) && !hash.addData(&file))
            return {};
    }
    return hash.result();
}

// A stop already told to the user.
struct Stop {
    RunEnd end;
};

enum class Kind { Layouts, Calendar, Company, Fax, Postcodes };

// The constructor fills this by position, so the order of the first four members matters. A
// non-empty copy also serves as the sign that left is being kept up to date.
struct Base {
    Kind kind;
    QString path;
    QString temporary; // the compaction's ".Tem" file
    QString copy;      // the safety copy, once made whole
    // Meaningful only once copy is set: held and putBack compare it with the current state to
    // detect writes made by others.
    QByteArray left{}; // the file as the run (or its copy) last left it
    bool changed = false; // opened by the run for a change
    bool others = false;  // written elsewhere since the copy was taken
    bool done = false;    // reorganised to its end
    QString name() const { return QFileInfo(path).fileName(); }
    // Company files get the full treatment in reorganise; the two others are only repaired and
    // compacted, in run.
    bool ofCompany() const { return kind == Kind::Layouts || kind == Kind::Calendar || kind == Kind::Company; }
};

class Run {
public:
    // The folder name is read once, before anything is closed, and serves every later step down to
    // reopen. The three company files share one temporary file, which works because they are
    // compacted one after the other and compact removes any leftover first.
    Run(const RunOptions& options, const RunHooks& hooks) : options_(options), hooks_(hooks)
    {
        dossier_ = currentFolderName();
        const QString folder = company::companyFolderPath(dossier_);
        const QString data = company::RepertoireDonnees();
        const QString companyTem = company::fileIn(data, QStringLiteral("Pradel.Tem"));
        bases_ = {{Kind::Layouts, company::fileIn(folder, QStringLiteral("PrmEdt.mdb")), companyTem, {}},
                  {Kind::Calendar, company::fileIn(folder, QStringLiteral("Date.mdb")), companyTem, {}},
                  {Kind::Company, company::fileIn(folder, QStringLiteral("Pradel.mdb")), companyTem, {}}};
        if (options_.extended) {
            bases_.append({Kind::Fax, company::fileIn(data, QStringLiteral("Fax.mdb")),
                           company::fileIn(data, QStringLiteral("Fax.Tem")), {}});
            bases_.append({Kind::Postcodes, company::fileIn(data, QStringLiteral("Cedex.mdb")),
                           company::fileIn(data, QStringLiteral("Cedex.Tem")), {}});
        }
    }

    RunEnd run()
    {
        AfficheEtat(QStringLiteral("Réorganisation en cours ..."));
        // Must come before the first held step, since our own open handles would stand in the way
        // of an exclusive hold.
        closeAll();
        RunEnd end = RunEnd::Done;
        try {
            if (options_.safe)
                saveCopies();
            convert();
            // The fax and postcode files are optional, so a missing one is passed over. They come
            // before the company files: if one of them fails, the exception leaves the company
            // files converted but not reorganised.
            if (options_.extended)
                for (Base& b : bases_)
                    if (!b.ofCompany() && QFileInfo::exists(b.path)) {
                        step(QStringLiteral("Réorganisation : ") + b.name());
                        held(b, [&] {
                            dao::RepairDatabase(b.path);
                            compact(b, QStringLiteral("Réorganisation : "));
                        });
                        b.done = true;
                    }
            for (Base& b : bases_)
                if (b.ofCompany())
                    reorganise(b);
        } catch (const Stop& stop) {
            // The user has already been told, so only the result is kept. A RuntimeError still
            // needs its message, which report shows.
            end = stop.end;
        } catch (const runtime::RuntimeError& e) {
            end = report(e);
        }
        // Runs after success and after either kind of caught failure, so the company is reopened
        // in each case.
        finish(end);
        AfficheEtat(QString());
        return end;
    }

private:
    void step(const QString& text)
    {
        if (hooks_.step)
            hooks_.step(text);
    }
    void progress(int value)
    {
        if (hooks_.progress)
            hooks_.progress(value);
    }

    void closeAll()
    {
        if (hooks_.closeOthers)
            hooks_.closeOthers();
        companyServices().closePostcodes();
        companyServices().closeCalendar();
        // The shared pointer is kept in a local while the global is emptied, so nobody can pick up
        // the database through the global while it is being closed.
        auto layouts = baseEditions();
        setBaseEditions(nullptr);
        FermeBase(layouts);
        auto company = companyDatabase();
        setCompanyDatabase(nullptr);
        FermeBase(company);
    }

    // Each step of the run on a file holds it from its first opening to its
    // last, the compacted copy's rename included: no other workstation opens
    // it in between. Between two steps others may come in; what they write
    // is seen at the next step, and the safety copy no longer goes back
    // over it.
    void held(Base& b, const std::function<void()>& work)
    {
        // Declared before the guard below, so it is destroyed after it: the closing fingerprint is
        // still read under the hold.
        const dao::ExclusiveHold hold(b.path, true);
        // Suppose the last step left state S1 and the file now reads S2: someone else wrote in
        // between. The flag is never reset, so one such write is enough to rule out putting the
        // copy back.
        if (!b.copy.isEmpty() && fileState(b.path) != b.left)
            b.others = true;
        // Also after a failed step: its own changes are the run's.
        const auto leave = qScopeGuard([&b] {
            // In saveCopies the copy is still empty on entry and is set by the work itself, so the
            // first fingerprint is taken here, just after the snapshot.
            if (!b.copy.isEmpty())
                b.left = fileState(b.path);
        });
        work();
    }

    void saveCopies()
    {
        step(QStringLiteral("Sauvegarde des données"));
        for (Base& b : bases_) {
            if (!QFileInfo::exists(b.path))
                continue;
            // The temporary name is expected to come with a file already there, hence the removal
            // that must succeed before the snapshot is written under that name.
            const QString copy = files::temporaryFileName(QStringLiteral("DB"), QDir::tempPath());
            if (copy.isEmpty() || !QFile::remove(copy))
                throw runtime::RuntimeError(dao::err::DiskFull, copy);
            // Through the engine: whole, with what another workstation
            // committed into its journal, and no handle of ours to close.
            held(b, [&] {
                dao::SnapshotDatabase(b.path, copy);
                // Set only after the snapshot has returned. If it throws, copy stays empty and
                // finish does not take a partial file for a valid copy.
                b.copy = copy;
            });
        }
    }

    void convert()
    {
        for (Base& b : bases_) {
            if (!QFileInfo::exists(b.path))
                continue;
            held(b, [&] {
                auto base = dao::OpenDatabase(b.path, true);
                // Each file goes through here first, taken alone.
                b.changed = true;
                // The stamp must be both present and equal; a file without the property is treated
                // like one with an older value.
                const dao::Properties properties = base->Properties();
                const bool stamped = properties.Contains(kStampProperty)
                                     && properties[kStampProperty].Value().toString() == kStamp;
                // Closed before compact, which opens the file again and then replaces it on disk.
                base->Close();
                // Leaves the lambda only; the loop goes on with the next file.
                if (stamped)
                    return;
                // The stamp is written after the compaction. Should the compaction fail, the file
                // keeps its old stamp and the next run converts it again.
                compact(b, QStringLiteral("Conversion : "));
                base = dao::OpenDatabase(b.path, true);
                if (base->Properties().Contains(kStampProperty))
                    base->Properties()[kStampProperty].SetValue(kStamp);
                else
                    base->Properties().Append(base->CreateProperty(kStampProperty, dao::dbText, kStamp));
                base->Close();
            });
        }
    }

    void reorganise(Base& b)
    {
        if (!QFileInfo::exists(b.path))
            return;
        step(QStringLiteral("Réorganisation : ") + b.name());
        progress(40);
        // A single hold covers the four operations, so no other workstation writes between the
        // repair and the compaction. Compaction comes last and thus also takes in what the amounts
        // and structure steps changed.
        held(b, [&] {
            dao::RepairDatabase(b.path);
            if (b.kind == Kind::Company)
                mendAmounts(b);
            if (options_.extended)
                check(b);
            compact(b, QStringLiteral("Compactage : "));
        });
        // Not reached when the work throws, so tellKept can tell a finished file from one stopped
        // midway.
        b.done = true;
    }

    // Infinite amounts are set to 0 and the records named.
    void mendAmounts(const Base& b)
    {
        // Declared outside the block so that the database is closed before the message waits for
        // the user.
        QList<MendedAmount> mended;
        {
            auto base = dao::OpenDatabase(b.path, true);
            mended = zeroNonFiniteAmounts(*base, b.name());
            base->Close();
        }
        if (mended.isEmpty())
            return;
        QString text = QStringLiteral("i#La vérification a remis à 0 ") + QString::number(mended.size())
            + QStringLiteral(" montant(s) invalide(s) (infini) :");
        // At most five records are named. With 7 mended, the text gives the total 7, lists five
        // and ends with the dots; with exactly 5 there are no dots.
        for (const MendedAmount& m : mended.mid(0, 5))
            text += QStringLiteral("@- Table ") + m.table + QStringLiteral(", enregistrement ") + m.record
                + QStringLiteral(" : ") + m.field;
        if (mended.size() > 5)
            text += QStringLiteral("@...");
        text += QStringLiteral("@@Consultez le journal des erreurs pour connaître@le détail des enregistrements concernés.");
        AfficheMessage(text, QStringLiteral("Vérification terminée"), QStringLiteral("Continuer"));
    }

    // The structure update and the version stamps, the file open on its own.
    void check(const Base& b)
    {
        // Held by a shared pointer because the upgrade functions also publish it as the current
        // layout or company database while they work.
        std::shared_ptr<dao::Database> base = dao::OpenDatabase(b.path);
        step(QStringLiteral("Vérification : ") + b.name());
        // The company database always gets the structure update here; the layout and calendar
        // files get it only in advanced mode.
        const bool update = b.kind == Kind::Company || options_.advanced;
        if (update) {
            // Done before the comparison, so that leftover temporary tables are gone when the
            // structure is updated.
            if (options_.automatic && b.kind == Kind::Company)
                EffaceTablesTemporaires(*base);
            // The reference database has the same file name as the company's, but lies in the data
            // directory.
            const QString reference = company::fileIn(company::RepertoireDonnees(), b.name());
            updateStructure(*base, reference, {options_.advanced || options_.automatic});
        }
        if (b.kind == Kind::Layouts)
            upgradeLayouts(base);
        if (b.kind == Kind::Company)
            upgradeCompany(base);
        // By now the guards in the upgrade functions have emptied the globals, so none of them
        // points to a closed database.
        base->Close();
    }

    void upgradeLayouts(const std::shared_ptr<dao::Database>& base)
    {
        bool okStructure = false, okEditions = false, reorganiser = false;
        VerifieVersionDossier(dossier_, okStructure, okEditions, false, reorganiser);
        // Layouts already up to date need neither the version update nor the conversion.
        if (okEditions)
            return;
        // Read before MajFichierSte is called, because ReorganiseParamEdition needs the version
        // the layouts come from.
        const qint32 old = LitVersionDossierPlus(dossier_);
        MajFichierSte(dossier_);
        setBaseEditions(base);
        // Never left open past the step that holds the file.
        const auto release = qScopeGuard([] { setBaseEditions(nullptr); });
        printing::ReorganiseParamEdition(old);
    }

    void upgradeCompany(const std::shared_ptr<dao::Database>& base)
    {
        // The old version has to be read before the next line overwrites it; ReorganiseDossier
        // starts from it.
        const qint32 old = LitVersionDossierStandard(dossier_);
        EcritVersionDossierStandard(dossier_);
        setCompanyDatabase(base);
        // Runs on an exception too, so a failed upgrade does not leave the global holding a file
        // that the run is about to release.
        const auto release = qScopeGuard([] { setCompanyDatabase(nullptr); });
        ReorganiseDossier(old);
    }

    void compact(const Base& b, const QString& label)
    {
        step(label + b.name());
        progress(70);
        // Goes round again only after a repair that changed at least one record. Success breaks
        // out, and a refusal or any other error leaves by an exception.
        for (;;) {
            // Clears what an earlier compaction may have left, including that of another company
            // file using the same temporary name.
            QFile::remove(b.temporary);
            try {
                (compactor() ? compactor() : engineCompaction)(b.path, b.temporary);
                break;
            } catch (const runtime::RuntimeError& e) {
                QFile::remove(b.temporary);
                // Only an oversized record can be mended here; other errors go up to run with the
                // original file still in place.
                if (e.number() != dao::err::FieldTooSmall)
                    throw;
                // Thrown as Stop because repair has already spoken to the user, or the user has
                // declined; report would add a second message.
                if (!repair(b))
                    throw Stop{RunEnd::Stopped};
                AfficheEtat(QStringLiteral("Réorganisation en cours ..."));
            }
        }
        // The compacted copy takes the file's place in one rename, the file
        // still held (`held`).
        if (std::rename(QFile::encodeName(b.temporary).constData(), QFile::encodeName(b.path).constData()) != 0) {
            // A failed rename leaves the original file where it was, so only the compacted copy
            // has to be cleared away.
            QFile::remove(b.temporary);
            throw runtime::RuntimeError(dao::err::FileInUse, b.name());
        }
        progress(100);
    }

    // False when the user declines or nothing was found to mend (told).
    bool repair(const Base& b)
    {
        const int answer = AfficheMessage(
            QStringLiteral("!#Une erreur (Réf 3163) a été détectée dans le fichier@en cours de vérification."
                           "@@Cette erreur est dûe à la présence d'un ou plusieurs"
                           "@enregistrements non valides car ils occupent une place"
                           "@plus importante que celle prévue par la table à laquelle@ils appartiennent."
                           "@@Une vérification de tout le fichier est nécessaire"
                           "@afin de corriger les enregistrements défectueux.@@Souhaitez-vous lancer la vérification ?"),
            QStringLiteral("Compactage impossible"), QStringLiteral("&Oui;+-&Non"));
        // 1 is the first button, "Oui"; any other answer counts as a refusal.
        if (answer != 1)
            return false;
        RepairCount count;
        {
            // The database must be closed again before returning true, since compact then retries
            // on the same file.
            auto base = dao::OpenDatabase(b.path, true);
            count = repairRecords(*base, b.name());
            base->Close();
        }
        AfficheEtat(QStringLiteral("Vérification terminée."));
        // With nothing corrected or deleted, a new attempt would meet the same error and ask the
        // same question again, so the run stops here.
        if (count.corrected == 0 && count.deleted == 0) {
            AfficheMessage(QStringLiteral("!#La vérification n'a détecté aucun@enregistrement défectueux."
                                          "@@Le fichier vérifié est endommagé et ne@peut pas être compacté par ce module."),
                           QStringLiteral("Vérification terminée"));
            return false;
        }
        QString text = QStringLiteral("i#La vérification a été effectuée avec succès :");
        if (count.corrected == 1)
            text += QStringLiteral("@1 enregistrement défectueux a été corrigé.");
        else if (count.corrected > 1)
            text += QStringLiteral("@%1 enregistrements défectueux ont été corrigés.").arg(count.corrected);
        if (count.deleted == 1)
            text += QStringLiteral("@1 enregistrement défectueux a été supprimé.");
        else if (count.deleted > 1)
            text += QStringLiteral("@%1 enregistrements défectueux ont été supprimés.").arg(count.deleted);
        text += QStringLiteral("@@Consultez le journal des erreurs pour connaître@le détail des enregistrements concernés.");
        AfficheMessage(text, QStringLiteral("Vérification terminée"), QStringLiteral("Continuer"));
        return true;
    }

    // Untouched: the run never opened the file for a change. PutBack: the safety copy has taken
    // its place. Kept: the file stays as it now stands, either because others used it or because
    // the copy could not be put in place.
    enum class Outcome { Untouched, PutBack, Kept };

    // Only with no other workstation in the file: replaced under one, it
    // would go on writing into a file no one reads, and its journal would be
    // played over the copy. And only over a file no one else wrote since the
    // copy was taken: their saves would go with the run's changes.
    static Outcome putBack(const Base& b)
    {
        try {
            const dao::ExclusiveHold alone(b.path);
            // The flag covers writes seen between two steps, the comparison those made after the
            // last step. Either one is enough to keep the file.
            if (b.others || fileState(b.path) != b.left)
                return Outcome::Kept;
            // The copy is first brought next to the file, so that the last move is a rename within
            // one directory and not a long write over the database.
            const QString aside = b.path + QStringLiteral(".reprise~");
            QFile::remove(aside);
            // Tried before anything is removed: if it fails, the file and its journals are still
            // complete.
            if (!QFile::copy(b.copy, aside))
                return Outcome::Kept;
            // These belong to the file being replaced; left beside the restored copy, they could
            // be applied to it.
            for (const char* journal : {"-wal", "-shm", "-journal"})
                QFile::remove(b.path + QLatin1String(journal));
            if (std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(b.path).constData()) != 0) {
                QFile::remove(aside);
                return Outcome::Kept;
            }
            return Outcome::PutBack;
        } catch (const runtime::RuntimeError&) {
            // Open elsewhere: left as it is.
            return Outcome::Kept;
        }
    }

    // What the user must know when a file could not go back as it was.
    static void tellKept(const QVector<QPair<const Base*, Outcome>>& outcomes)
    {
        QString lines;
        bool kept = false;
        // Lines are built for each file, but the message appears only if at least one was kept.
        // When all went back or were untouched, the user is told nothing here.
        for (const auto& [b, outcome] : outcomes) {
            lines += QStringLiteral("@- ") + b->name() + QStringLiteral(" : ");
            if (outcome == Outcome::PutBack) {
                lines += QStringLiteral("remis dans son état d'avant la réorganisation");
            } else if (outcome == Outcome::Kept) {
                kept = true;
                lines += b->done ? QStringLiteral("conservé tel quel, réorganisé")
                                 : QStringLiteral("conservé tel quel, non réorganisé");
            } else {
                lines += QStringLiteral("non réorganisé");
            }
        }
        if (!kept)
            return;
        AfficheMessage(QStringLiteral("!#Un autre poste a ouvert ou modifié des fichiers pendant la réorganisation :"
                                      "@ils sont conservés tels quels, avec ce qu'il y a enregistré.@")
                           + lines
                           + QStringLiteral("@@Tentez une nouvelle réorganisation lorsque les autres postes"
                                            "@auront quitté le dossier."),
                       kReorgTitle);
    }

    RunEnd report(const runtime::RuntimeError& e)
    {
        if (diskSpace(e.number())) {
            AfficheMessage(QStringLiteral("!#L'espace disque est insuffisant pour éxécuter@ la réorganisation des données!"
                                          "@@Traitement annulé."),
                           kReorgTitle);
            return RunEnd::DiskSpace;
        }
        if (usedElsewhere(e.number())) {
            AfficheMessage(QStringLiteral("!#La réorganisation ne peut s'effectuer@dans le contexte actuel."
                                          "@@Veuillez sortir du logiciel, puis tenter@une nouvelle réorganisation."),
                           kReorgTitle);
            return RunEnd::Context;
        }
        try {
            // The error is raised again with advice added to its description, and caught at once
            // so that GereErreur receives it as an ordinary error. The number is unchanged.
            dao::raiseRetold(e, e.number(),
                             e.description()
                                 + QStringLiteral(" (Base de données endommagée)@@Veuillez sortir du logiciel puis tenter"
                                                  "@une nouvelle réorganisation."));
        } catch (const runtime::RuntimeError& retold) {
            GereErreur(kReorgTitle, retold);
        }
        return RunEnd::Stopped;
    }

    void finish(RunEnd end)
    {
        if (options_.safe) {
            // The label announces the return of the copies, which takes place only after a stop.
            if (end != RunEnd::Done)
                step(QStringLiteral("Mise à jour des données"));
            QVector<QPair<const Base*, Outcome>> outcomes;
            for (const Base& b : bases_) {
                // No copy means that the file did not exist or that its snapshot did not succeed,
                // so there is nothing to put back or delete.
                if (b.copy.isEmpty())
                    continue;
                // After a stop each file the run changed is put back as it was before the run.
                if (end != RunEnd::Done)
                    outcomes.append({&b, b.changed ? putBack(b) : Outcome::Untouched});
                // Comes after putBack, which reads the copy. It is deleted after a success as
                // well, when it is no longer needed.
                QFile::remove(b.copy);
            }
            // After a complete run the list is empty and no message is shown.
            tellKept(outcomes);
        }
        // The mark is cleared only by a run that reached its end; after a stop it stays.
        if (end == RunEnd::Done)
            company::clearDamageMark(dossier_);
        // Must follow the restoring: putBack needs the files closed, and what is opened here has
        // to be the final version.
        reopen();
    }

    // Every way out of the run comes here: what fails to open is left to the
    // next opening of the company, which tells it.
    void reopen()
    {
        const QString folder = company::companyFolderPath(dossier_);
        // The openings form a chain: the first failure skips those after it. The error is shown
        // here and not passed on, so the caller still receives the run's own result.
        try {
            setBaseEditions(OuvreBase({company::fileIn(folder, QStringLiteral("PrmEdt.mdb"))}));
            companyServices().openCalendar();
            setCompanyDatabase(OuvreBase({company::fileIn(folder, QStringLiteral("Pradel.mdb"))}));
            if (hooks_.reopenOthers)
                hooks_.reopenOthers();
            // Last in the chain, once the company database and the window's other connections are
            // open.
            InitialiseLiens();
        } catch (const runtime::RuntimeError& e) {
            GereErreur(kReorgTitle, e);
        }
    }

    RunOptions options_;
    RunHooks hooks_;
    QString dossier_;
    // The order is that of the work: layouts, calendar, then the company database, with the
    // optional files at the end.
    QVector<Base> bases_;
};

} // namespace

// Each call builds a new Run, so copies, fingerprints and flags do not carry over from one
// reorganisation to the next.
RunEnd runReorganisation(const RunOptions& options, const RunHooks& hooks)
{
    return Run(options, hooks).run();
}

// Applies to every later compaction in the process until it is set again, so a test must put back
// an empty one when it ends.
void setCompactor(Compactor c)
{
    compactor() = std::move(c);
}

} // namespace reorg
