/*
 * Copies layouts the company lacks from the reference database and mends field names inside the
 * company's own ones. Both entry points walk the reference rows through one Upgrade object, which
 * holds the two tables and the company's transaction; findOwn puts the company's table on the
 * matching row, and the steps after it work on that current row. Data blocks are taken apart by
 * textOf, changed by replaced and put together again by withText. Rows are saved one by one, but
 * commitAndRecord must come last to make them final. A refused save travels as SaveRefused past
 * that commit, so the run ends without it.
 */
#include "printing/layouts/LayoutUpgrade.h"

#include "printing/layouts/BinaryBlock.h"

#include "company/files/DataDirectory.h"
#include "company/files/Societe.h"
#include "company/files/SteDat.h"
#include "company/lifecycle/BasesSociete.h"
#include "core/errors/GereErreur.h"
#include "core/messages/AfficheEtat.h"
#include "core/messages/StatusPanel.h"
#include "core/messages/WindowHooks.h"
#include "core/tables/Tables.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Field.h"
#include "platform/dao/Transaction.h"
#include "platform/runtime/RuntimeError.h"
#include "printing/layouts/LayoutData.h"

#include <QtEndian>

#include <optional>

namespace printing {

namespace {

const QString kStatus = QStringLiteral("Mise à niveau des paramétrages d'édition standards en cours ...");
const QString kTable = QStringLiteral("Param");
const QString kIndex = QStringLiteral("TypNum");

// A save refused and already reported by the locked write: the run ends.
struct SaveRefused {};

// The hourglass and the status text for the run, the caller's put back.
class StatusFrame {
public:
    StatusFrame()
    {
        const messages::StatusPanel* panel = messages::statusPanel();
        // Read before the run's own text replaces it, since the destructor shows it again.
        saved_ = panel ? panel->caption() : QString();
        windowhooks::busyPointer(true);
        AfficheEtat(kStatus);
    }
    ~StatusFrame()
    {
        AfficheEtat(saved_);
        windowhooks::busyPointer(false);
    }
    StatusFrame(const StatusFrame&) = delete;
    StatusFrame& operator=(const StatusFrame&) = delete;

private:
    QString saved_;
};

// Both `Param` tables on "TypNum", optimistic, and the company's
// transaction: nothing is written unless the whole run succeeds.
class Upgrade {
public:
    Upgrade()
        : company_(baseEditions()),
          reference_(dao::OpenDatabase(company::fileIn(company::RepertoireDonnees(), QStringLiteral("PrmEdt.mdb"))))
    {
        // Must come before the transaction, which dereferences the pointer. The throw leaves the
        // constructor, so ~Upgrade does not run and the members already built clean up after
        // themselves.
        if (!company_)
            throw runtime::RuntimeError(dao::err::ObjectInvalid, QStringLiteral("PrmEdt.mdb"));
        transaction_.emplace(*company_);
        reference = openTableOnIndex(reference_.get(), kTable, kIndex);
        // Optimistic locking takes the lock at Update rather than at Edit, so a clash with another
        // user shows up in save().
        reference->SetLockEdits(false);
        own = openTableOnIndex(company_.get(), kTable, kIndex);
        own->SetLockEdits(false);
    }
    ~Upgrade()
    {
        // Closing cannot fail in a way worth a second report.
        try {
            // The recordsets are closed before the members go. transaction_ is declared last and
            // so destroyed first, while company_ still holds its database; that shared database is
            // released here, not closed.
            if (own)
                own->Close();
            if (reference)
                reference->Close();
            reference_->Close();
        } catch (const runtime::RuntimeError&) {
        }
    }

    bool findOwn(const dao::Recordset& row)
    {
        // The values follow the column order of the "TypNum" index, type then number. A hit also
        // makes the row current in `own`, which rewriteOwn relies on.
        own->Seek(QStringLiteral("="), {row.Fields(QStringLiteral("TypParam")).Value(),
                                        row.Fields(QStringLiteral("NumParam")).Value()});
        return !own->NoMatch();
    }

    void copyMissing()
    {
        own->AddNew();
        for (const char* name : {"TypParam", "NumParam", "NomParam", "Version"})
            own->Fields(QString::fromLatin1(name)).SetValue(reference->Fields(QString::fromLatin1(name)).Value());
        dao::Field data = own->Fields(QStringLiteral("Data"));
        // The block passes through the load and store helpers, unlike the plain fields above,
        // which are copied by value.
        storeLayoutData(data, loadLayoutData(reference->Fields(QStringLiteral("Data"))));
        own->Fields(QStringLiteral("Modifiable")).SetValue(reference->Fields(QStringLiteral("Modifiable")).Value());
        save();
    }

    // The new block goes in with the one update: a refused save leaves the
    // row as it was, never emptied.
    void rewriteOwn(const QByteArray& data)
    {
        own->Edit();
        dao::Field field = own->Fields(QStringLiteral("Data"));
        storeLayoutData(field, data);
        save();
    }

    void commitAndRecord()
    {
        // The commit comes first: if it raises, the company's version file is not touched and
        // still shows the old state.
        transaction_->Commit();
        MajFichierSte(currentFolderName());
    }

    std::unique_ptr<dao::Recordset> reference;
    std::unique_ptr<dao::Recordset> own;

private:
    void save()
    {
        // Zero means the row was saved.
        if (EnregistreModif(own.get()) == 0)
            return;
        // A refused update can leave the row in edit or add mode; the pending change is dropped
        // before the table is closed.
        if (own->EditMode() != 0)
            own->CancelUpdate();
        throw SaveRefused{};
    }

    std::shared_ptr<dao::Database> company_;
    std::unique_ptr<dao::Database> reference_;
    std::optional<dao::Transaction> transaction_;
};

QByteArray dataOf(const dao::Recordset& row)
{
    return loadLayoutData(row.Fields(QStringLiteral("Data")));
}

// The layout engine's texts are single-byte: a byte-wise pass keeps every
// other byte as it was.
QByteArray replaced(const QByteArray& text, const QString& from, const QString& to, Qt::CaseSensitivity cs)
{
    // Latin-1 maps each byte to one character and back, so bytes above 127 survive the round trip.
    QString t = QString::fromLatin1(text);
    t.replace(from, to, cs);
    return t.toLatin1();
}

void upgradeRow(Upgrade& run)
{
    const dao::Recordset& ref = *run.reference;
    // From here on `own` stands on the row matching the reference row, or the row is added and
    // nothing is left to mend.
    if (!run.findOwn(ref)) {
        run.copyMissing();
        return;
    }
    const dao::Recordset& own = *run.own;
    // A row whose name differs from the reference, or that is marked modifiable, is taken as the
    // user's and left alone.
    if (own.Fields(QStringLiteral("NomParam")).Value() != ref.Fields(QStringLiteral("NomParam")).Value()
        || LitValeurChamp(run.own.get(), QStringLiteral("Modifiable")).toBool())
        return;
    if (own.Fields(QStringLiteral("TypParam")).Value().toString() != QLatin1String("FACTURE"))
        return;
    const QByteArray data = dataOf(own);
    const QByteArray text = textOf(data);
    // Without a readable text there is nothing to mend, and a text equal to the reference is
    // already up to date.
    if (text.isNull() || text == textOf(dataOf(ref)))
        return;
    const QByteArray mended = replaced(text, QStringLiteral("Facture.CodeGroupe"), QStringLiteral("Facture.Grp"),
                                       Qt::CaseInsensitive);
    // Without an occurrence no write takes place, so a second run leaves mended rows alone.
    if (mended == text)
        return;
    AfficheEtat(kStatus + QStringLiteral(" : [") + own.Fields(QStringLiteral("TypParam")).Value().toString()
                + QStringLiteral("] ") + own.Fields(QStringLiteral("NomParam")).Value().toString());
    // Each replacement shortens the text by 7 bytes (18 to 11), so the length in front has to be
    // written anew; withText does that.
    run.rewriteOwn(withText(data, mended));
}

void renamePaymentTerms(Upgrade& run)
{
    // Walks the company's whole table, whatever the type, name or modifiable mark. Changing `Data`
    // does not move a row in the "TypNum" index, so MoveNext goes on correctly after a rewrite.
    for (run.own->MoveFirst(); !run.own->Eof(); run.own->MoveNext()) {
        const QByteArray data = dataOf(*run.own);
        const QByteArray text = textOf(data);
        if (text.isNull() || !text.contains("ModeReglement"))
            continue;
        run.rewriteOwn(withText(
            data, replaced(text, QStringLiteral("ModeReglement"), QStringLiteral("FinancModeReg"), Qt::CaseSensitive)));
    }
}

} // namespace

QByteArray textOf(const QByteArray& data)
{
    if (data.size() < 4)
        return QByteArray();
    BinaryReader reader(data);
    const qint32 length = reader.i4();
    // The length comes from the stored block, so it is checked against the bytes really there: a
    // 10-byte block can hold a text of at most 6.
    if (length < 0 || length > data.size() - 4)
        return QByteArray();
    return reader.raw(length);
}

QByteArray withText(const QByteArray& data, const QByteArray& text)
{
    // The old length tells where the rest begins. With an old text of 3 bytes and a new one of 5,
    // the result is the length 5, the new text, then everything from byte 7 of the old block.
    // Callers here check first that textOf found a text.
    const QByteArray old = textOf(data);
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(qint32(text.size()), out.data());
    out += text;
    out += data.mid(4 + old.size());
    return out;
}

void MiseANiveauParamEdition()
{
    // Stands outside the try so that the status text and pointer come back on every way out,
    // engine errors included, which pass on to the caller.
    const StatusFrame frame;
    try {
        Upgrade run;
        for (run.reference->MoveFirst(); !run.reference->Eof(); run.reference->MoveNext())
            upgradeRow(run);
        run.commitAndRecord();
    } catch (const SaveRefused&) {
        // Told by the save; the next opening tries again.
    }
}

void ReorganiseParamEdition(qint32 ancienneVersion)
{
    const StatusFrame frame;
    try {
        Upgrade run;
        // Missing layouts are copied before the renaming, so the copies are renamed as well.
        for (run.reference->MoveFirst(); !run.reference->Eof(); run.reference->MoveNext())
            if (!run.findOwn(*run.reference))
                run.copyMissing();
        // 12999 still gets the renaming, 13000 no longer does.
        if (ancienneVersion < 13000)
            renamePaymentTerms(run);
        run.commitAndRecord();
    } catch (const SaveRefused&) {
    } catch (const runtime::RuntimeError& e) {
        // By now `run` is destroyed, so its tables are closed and its transaction is over before
        // the error is reported.
        GereErreur(company::programTitle() + QStringLiteral(" - Velmarot (RSPE)"), e);
    }
}

} // namespace printing
