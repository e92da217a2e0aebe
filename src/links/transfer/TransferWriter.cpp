/*
 * Builds accounting records and appends them to the journals' files one whole piece at a time. A
 * transfer calls InitialiseTransfert, OuvreFichierTransfert, then OuvreJournalTransfert for a
 * journal; FixeChampTransfert fills the shared fields_ that the next EcritLigneTransfert turns
 * into a pending record. ValidePiece, or the next RazSoldePiece, sends the pending records through
 * flush, which writes them or, for a refused piece, drops them. ControleEquilibreJournal closes a
 * journal, and TermineTransfert adds the Satelit account records last.
 */
#include "links/transfer/TransferWriter.h"

#include "core/format/Arrondit.h"
#include "core/messages/AfficheMessage.h"
#include "core/settings/Parametres.h"
#include "links/transfer/TransferText.h"
#include "links/transfer/TransferView.h"
#include "platform/files/Paths.h"
#include "platform/files/TextCodec.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace accountingtransfer {

namespace {

const QString Titre = QStringLiteral("Transfert comptable");
// Held pieces are written once they make this much.
constexpr qsizetype kHeldBytes = 256 * 1024;

// A null value, or one that IsDate does not recognise, gives an invalid QDate; callers test
// isValid() or let it turn into blanks.
QDate dateOf(const QVariant& v)
{
    // Dates come as dates from the run: no conversion through the local time.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.isNull() || !runtime::IsDate(v))
        return QDate();
    return runtime::CDate(v).date();
}

QString dateText(const QVariant& v, const QString& picture)
{
    const QDate d = dateOf(v);
    return d.isValid() ? d.toString(picture) : QString();
}

// A transfer folder that would put the files at the root of the file
// system, or that does not exist, is refused.
bool usableFolder(const QString& nativeFolder)
{
    const QFileInfo info(nativeFolder);
    return info.isDir() && !QDir(info.absoluteFilePath()).isRoot();
}

// Both tails are 20 characters long and hold their own inner separators; they differ only in the
// first character, "0" for an entry and a blank for an account.
const QString SatelitEntryTail = QStringLiteral("0| | |") + QString(10, QLatin1Char(' ')) + QStringLiteral("0|  ");
const QString SatelitAccountTail = QStringLiteral(" | | |") + QString(10, QLatin1Char(' ')) + QStringLiteral("0|  ");

// Lays the fields out in the order of satelitFields(), not by number. A field absent from the map
// becomes blanks of its width, but a text that is present goes in as it stands, so it must already
// have the right width. Field 11 is the line end and takes no separator after it.
QString satelitRecord(const std::map<int, QString>& texts)
{
    QString record;
    record.reserve(SatelitRecordLength);
    for (const SatelitField& f : satelitFields()) {
        const auto it = texts.find(f.field);
        record += it == texts.end() ? QString(f.width, QLatin1Char(' ')) : it->second;
        if (f.field != 11)
            record += QLatin1Char('|');
    }
    return record;
}

} // namespace

QString nomFichierConserve(const QString& file, const QDateTime& when)
{
    const QFileInfo info(file);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('-')
                         + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = QLatin1Char('.') + info.suffix();
    QString name = stem + suffix;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QLatin1Char('-') + QString::number(n) + suffix;
    return name;
}

QString TransferWriter::satelitFile() const
{
    return files::nativePath(journalFileName(LayoutSatelit, satelitFolder_, QString(), QString()));
}

// Clearing journals_ discards records still pending or held, so the journals of an earlier run
// must have gone through ControleEquilibreJournal first. The numbering, first date and account
// list restart only for target 4, the one that uses them.
void TransferWriter::InitialiseTransfert(int targetCode, const QString& folder)
{
    target_ = targetCode;
    count_ = 0;
    journals_.clear();
    fields_.clear();
    if (target_ == 4) {
        // Set before satelitFile() is called, which builds its path from it.
        satelitFolder_ = folder;
        keptFile_.clear();
        // The accounting program may not have read the last transfer yet:
        // it is kept beside the new one rather than lost.
        const QString file = satelitFile();
        const QFileInfo info(file);
        // An empty file holds nothing to keep, so it is removed instead of being renamed. The new
        // file is not created here: opening a journal in append mode does that.
        if (info.isFile() && info.size() == 0) {
            QFile::remove(file);
        } else if (info.isFile()) {
            const QString kept = nomFichierConserve(file, QDateTime::currentDateTime());
            if (!QFile::rename(file, kept))
                throw runtime::RuntimeError(75, QStringLiteral("Erreur d'accès au chemin/fichier"));
            keptFile_ = kept;
        }
        accounts_.clear();
        firstDate_ = QDate();
        sequence_ = 0;
    }
}

int TransferWriter::TypeFichierTransfert(int targetCode, const QString& journal) const
{
    switch (targetCode) {
    case 3:
        return LayoutBr;
    case 4:
        return LayoutSatelit;
    case 5:
    case 6:
        return LayoutEcr;
    case 1:
    case 2: {
        // With JO_CODE set to ALPHA, only a code that is a number from 1 to 99 gets a layout: "07"
        // passes, "VT" and "100" give LayoutNone. With another setting the code is not looked at.
        const bool alpha = LitParametre(QStringLiteral("FM"), QStringLiteral("JO_CODE")).toUpper() == "ALPHA";
        // Starts false for an empty code, which the loop alone would let through as all digits.
        bool digits = !journal.isEmpty();
        for (const QChar c : journal)
            digits = digits && c.isDigit();
        const int number = digits ? journal.toInt() : 0;
        if (!alpha || (digits && number > 0 && number < 100))
            return targetCode == 1 ? LayoutAsiw : LayoutBr;
        return LayoutNone;
    }
    default:
        return LayoutNone;
    }
}

bool TransferWriter::OuvreFichierTransfert(int layout, const QString& folder, const QString& company, int decimals)
{
    if (layout < LayoutAsiw || layout > LayoutEcr)
        return false;
    layout_ = layout;
    folder_ = folder;
    company_ = company;
    record_ = recordLayout(layout);
    // Satelit amounts have two decimals whatever the caller asks for, as in montantSatelit.
    decimals_ = layout == LayoutSatelit ? 2 : decimals;
    return true;
}

// Reusing an index starts it from nothing: the balances, a refusal and any unwritten records of
// the former journal go. When false is returned the entry stays without a handle, and writing a
// record to it raises error 52.
bool TransferWriter::OuvreJournalTransfert(int index, const QString& journal)
{
    Journal& j = journals_[index];
    j = Journal();
    j.code = journal;
    j.file = journalFileName(layout_, folder_, company_, journal);
    const QString native = files::nativePath(j.file);
    const QString folder = QFileInfo(native).absolutePath();
    if (!usableFolder(folder)) {
        AfficheMessage(QStringLiteral("!#Le répertoire des fichiers de transfert") + QStringLiteral("@") + folder
                           + QStringLiteral("@n'existe pas ou n'est pas accessible.")
                           + QStringLiteral("@@Le journal ") + journal + QStringLiteral(" n'est pas transféré."),
                       Titre);
        return false;
    }
    j.handle = std::make_unique<QFile>(native);
    if (!j.handle->open(QIODevice::WriteOnly | QIODevice::Append))
        throw runtime::RuntimeError(75, QStringLiteral("Erreur d'accès au chemin/fichier"));
    // What the file already held counts as whole, so onFile gives a correct size even before the
    // first piece is written.
    j.wholePieces = j.handle->size();
    j.open = true;
    return true;
}

QString TransferWriter::journalFile(int index) const
{
    const auto it = journals_.find(index);
    return it == journals_.end() ? QString() : it->second.file;
}

// A refusal of the previous piece ends here too, since flush resets it; its result is ignored
// because the refusal was already reported.
void TransferWriter::RazSoldePiece(int index)
{
    Journal& j = journals_[index];
    flush(j);
    j.pieceBalance = 0;
}

// Debits count as positive and credits as negative. Records still pending are included, and
// ValidePiece leaves the sum as it is: only RazSoldePiece, or reopening the journal, sets it back
// to zero.
double TransferWriter::SoldePiece(int index) const
{
    const auto it = journals_.find(index);
    return it == journals_.end() ? 0 : it->second.pieceBalance;
}

// Counts written records only; those of the piece in progress join the sum when flush writes them.
double TransferWriter::SoldeJournal(int index) const
{
    const auto it = journals_.find(index);
    return it == journals_.end() ? 0 : it->second.balance;
}

// Values last for one record: EcritLigneTransfert empties fields_ whether it accepts the record or
// not, so each field has to be set again for the next one.
void TransferWriter::FixeChampTransfert(int field, const QVariant& value)
{
    fields_[field] = value;
}

QString TransferWriter::value(int field) const
{
    const auto it = fields_.find(field);
    if (it == fields_.end() || it->second.isNull())
        return QString();
    if (it->second.typeId() == QMetaType::QString)
        return it->second.toString();
    return runtime::CStr(it->second);
}

// Starts from a line of blanks and overwrites each field at its position, so the amount field of
// the other side stays blank. Gives nothing when the figure is too wide, which the caller turns
// into a refusal.
std::optional<TransferWriter::Record> TransferWriter::buildGeneric(bool isDebit, double amount, int decimals) const
{
    const int amountField = isDebit ? 6 : 7;
    const QString figure = montantMasque(amount, decimals, record_.width[6]);
    if (figure.isEmpty())
        return std::nullopt;
    QString text(record_.length, QLatin1Char(' '));
    // Positions count from 1, and a field of width 0 is not part of this layout. The content must
    // have exactly the field's width, since a longer or shorter one would shift all that follows
    // it.
    const auto place = [&](int field, const QString& content) {
        if (record_.width[field] > 0)
            text.replace(record_.start[field] - 1, record_.width[field], content);
    };
    const int accountWidth = record_.width[2];
    // Accounts are filled with zeros on the right: "411" in a field of 8 becomes "41100000".
    place(2, value(2).leftJustified(accountWidth, QLatin1Char('0'), true));
    for (const int f : {1, 5, 10, 12, 13, 14, 15, 16, 17})
        place(f, CadreTexte(value(f), record_.width[f], false));
    place(3, dateText(fields_.count(3) ? fields_.at(3) : QVariant(), QStringLiteral("ddMMyy"))
                 .leftJustified(record_.width[3], QLatin1Char(' '), true));
    for (const int f : {8, 9})
        place(f, value(f).leftJustified(record_.width[f], QLatin1Char(' '), true));
    place(11, QStringLiteral("\r\n"));
    place(amountField, figure.rightJustified(record_.width[amountField], QLatin1Char(' '), true));
    Record r;
    r.text = text;
    r.account = value(2).leftJustified(accountWidth, QLatin1Char('0'), true);
    return r;
}

std::optional<TransferWriter::Record> TransferWriter::buildSatelit(const Journal& j, bool isDebit, double amount) const
{
    const QString figure = montantSatelit(amount);
    // Thirteen characters hold up to "9999999999,99": ten digits, the comma and two decimals.
    if (figure.size() > 13)
        return std::nullopt;
    const QDate date = dateOf(fields_.count(3) ? fields_.at(3) : QVariant());
    Record r;
    r.account = compteSatelit(value(2));
    // Nine blanks and "0,00" make the 13 characters of an amount field, for the side that carries
    // no amount.
    const QString zero = QString(9, QLatin1Char(' ')) + QStringLiteral("0,00");
    std::map<int, QString>& t = r.fields;
    // Field 14, the sequence number, is left out here because flush gives it on writing. The
    // journal code is brought to two characters: "V" becomes "V0" and "VTE" becomes "VT".
    t[12] = CadreTexte(j.code + QStringLiteral("00"), 2, false);
    t[3] = date.toString(QStringLiteral("ddMMyyyy")).leftJustified(8, QLatin1Char(' '), true);
    t[13] = CadreTexte(QStringLiteral("1"), 6, true);
    t[15] = CadreTexte(date.isValid() ? QString::number(date.day()) : QString(), 6, true);
    t[2] = r.account;
    t[6] = isDebit ? CadreTexte(figure, 13, true) : zero;
    t[7] = isDebit ? zero : CadreTexte(figure, 13, true);
    t[5] = CadreTexte(value(5), 30, false);
    t[1] = CadreTexte(value(1).right(5), 5, true);
    t[17] = SatelitEntryTail;
    t[11] = QStringLiteral("\r\n");
    return r;
}

// Records are only collected here; nothing reaches the file before flush. The layout in force
// decides which builder is used, so OuvreFichierTransfert must have been called.
bool TransferWriter::EcritLigneTransfert(int decimals, int index, bool isDebit, double amount,
                                         const QString& shortLabel, bool isEuro)
{
    Journal& j = journals_[index];
    // A negative amount moves to the other side, since the figures are written without a sign: a
    // debit of -50 becomes a credit of 50.
    if (amount < 0) {
        amount = -amount;
        isDebit = !isDebit;
    }
    // Once a piece is refused, its further records are dropped without another message, until
    // flush starts afresh.
    if (j.refused) {
        fields_.clear();
        return false;
    }
    std::optional<Record> r = satelit() ? buildSatelit(j, isDebit, amount) : buildGeneric(isDebit, amount, decimals);
    if (!r) {
        // The message reads the piece and label from fields_, so they are emptied only afterwards.
        refuse(j, amount, satelit() ? 13 : record_.width[isDebit ? 6 : 7]);
        fields_.clear();
        return false;
    }
    // Balances add up the rounded amount, the one that stands in the file, so that they match what
    // the accounting program will read.
    const double written = Arrondit(amount, satelit() ? 2 : decimals);
    r->signedAmount = isDebit ? written : -written;
    r->displayJournal = satelit() ? CadreTexte(j.code + QStringLiteral("00"), 2, false) : j.code;
    r->piece = value(1);
    r->date = dateOf(fields_.count(3) ? fields_.at(3) : QVariant());
    r->label = value(5);
    r->shortLabel = shortLabel;
    r->amount = amount;
    r->isDebit = isDebit;
    r->isEuro = isEuro;
    j.pieceBalance += r->signedAmount;
    j.pending.push_back(std::move(*r));
    fields_.clear();
    return true;
}

// The flag outlives this call so that the rest of the piece is turned away as well. Records
// already written belong to earlier pieces and are not touched.
void TransferWriter::refuse(Journal& j, double amount, int width)
{
    j.refused = true;
    j.pending.clear();
    AfficheMessage(QStringLiteral("!#La pièce ") + value(1) + QStringLiteral(" (") + value(5).trimmed()
                       + QStringLiteral(") n'est pas transférée :") + QStringLiteral("@le montant ")
                       + runtime::Format(amount, QStringLiteral("#,0.00")) + QStringLiteral(" dépasse les ")
                       + QString::number(width) + QStringLiteral(" caractères de son champ")
                       + QStringLiteral("@dans le fichier de transfert."),
                   Titre);
}

// A piece without records also gives true; false means only that a refusal was pending.
bool TransferWriter::ValidePiece(int index)
{
    return flush(journals_[index]);
}

// Numbers, writes, counts and shows the pending records in the order they were added. Numbers are
// given at this point so that a refused piece leaves no gap, and sequence_ runs on from one
// journal to the next.
bool TransferWriter::flush(Journal& j)
{
    if (j.refused) {
        j.refused = false;
        j.pending.clear();
        return false;
    }
    for (Record& r : j.pending) {
        QString text = r.text;
        if (satelit()) {
            ++sequence_;
            if (!firstDate_.isValid())
                firstDate_ = r.date;
            r.fields[14] = CadreTexte(QString::number(sequence_), 6, true);
            text = satelitRecord(r.fields);
            // A linear search keeps the accounts in order of first use, the order TermineTransfert
            // writes them in. The label of the first record on an account is the one kept.
            const bool known = std::any_of(accounts_.begin(), accounts_.end(),
                                           [&](const auto& a) { return a.first == r.account; });
            if (!known)
                accounts_.emplace_back(r.account, r.shortLabel);
        }
        write(j, text);
        j.balance += r.signedAmount;
        ++count_;
        if (view_)
            view_->TransAff(r.displayJournal, r.piece, r.date, r.account, r.label, r.amount, r.isDebit, r.isEuro);
    }
    if (!j.pending.empty() && j.handle) {
        if (!hold_)
            j.handle->flush();
        else if (j.held.size() >= kHeldBytes)
            putOnFile(j);
        // Moved only after all the records of the piece are handed over, so an error midway leaves
        // it at the end of the previous piece. It adds what is held to the file position: 1000
        // bytes written and 300 held give 1300.
        j.wholePieces = j.handle->pos() + j.held.size();
    }
    j.pending.clear();
    return true;
}

// The size already includes held pieces, so they are put on file before it is given. A piece still
// pending is not counted.
qint64 TransferWriter::onFile(int index)
{
    Journal& j = journals_[index];
    if (j.handle && j.handle->isOpen())
        putOnFile(j);
    return j.wholePieces;
}

// Needs an open handle. The flush is checked as well, because QFile buffers its writes and a full
// disk may show only when the buffer is sent.
void TransferWriter::putOnFile(Journal& j)
{
    if (!j.held.isEmpty() && j.handle->write(j.held) != j.held.size())
        throw runtime::RuntimeError(61, QStringLiteral("Disque plein"));
    j.held.clear();
    if (!j.handle->flush())
        throw runtime::RuntimeError(61, QStringLiteral("Disque plein"));
}

void TransferWriter::write(Journal& j, const QString& record)
{
    if (!j.handle || !j.handle->isOpen())
        throw runtime::RuntimeError(52, QStringLiteral("Nom ou numéro de fichier incorrect"));
    // Windows-1252 uses one byte per character, so widths counted in characters are also widths in
    // bytes.
    const QByteArray bytes = files::toWindows1252(record);
    if (hold_) {
        j.held += bytes;
        return;
    }
    if (j.handle->write(bytes) != bytes.size())
        throw runtime::RuntimeError(61, QStringLiteral("Disque plein"));
}

bool TransferWriter::ControleEquilibreJournal(int index)
{
    Journal& j = journals_[index];
    // The last piece has no successor to push it out, so it is written here, while the handle is
    // still open.
    flush(j);
    if (j.handle && j.handle->isOpen()) {
        putOnFile(j);
        j.handle->close();
    }
    j.handle.reset();
    j.open = false;
    // Sums of doubles leave tiny remainders, as 0.1 + 0.2 - 0.3 does; rounding to two decimals
    // keeps them from being reported. The sign is put back for the message.
    const double balance = Arrondit(std::fabs(j.balance), 2) * (j.balance < 0 ? -1 : 1);
    if (balance == 0)
        return true;
    AfficheMessage(QStringLiteral("!#Le transfert sur le journal comptable ") + j.code
                       + QStringLiteral("@est déséquilibré de ") + runtime::Format(balance, QStringLiteral("#0.00"))
                       + QStringLiteral(".") + QStringLiteral("@Veuillez vérifier vos données."),
                   Titre);
    return false;
}

// Must follow the closing of the journals: it appends through a handle of its own, and entries
// still held would otherwise land after the account records. Does nothing for other targets or
// when no entry was written.
void TransferWriter::TermineTransfert()
{
    if (target_ != 4 || accounts_.empty())
        return;
    QFile out(satelitFile());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
        throw runtime::RuntimeError(75, QStringLiteral("Erreur d'accès au chemin/fichier"));
    const QString zero = QString(9, QLatin1Char(' ')) + QStringLiteral("0,00");
    // Account records have their own numbering from 1, apart from sequence_.
    int rank = 0;
    for (const auto& [account, label] : accounts_) {
        std::map<int, QString> t;
        t[12] = QStringLiteral("1e");
        // Stays blank when none of the entries had a valid date.
        t[3] = firstDate_.toString(QStringLiteral("ddMMyyyy")).leftJustified(8, QLatin1Char(' '), true);
        t[13] = CadreTexte(QStringLiteral("1"), 6, true);
        t[14] = CadreTexte(QString::number(++rank), 6, true);
        t[15] = CadreTexte(firstDate_.isValid() ? QString::number(firstDate_.day()) : QString(), 6, true);
        t[2] = account;
        t[6] = zero;
        t[7] = zero;
        t[5] = CadreTexte(label, 30, false);
        t[17] = SatelitAccountTail;
        t[11] = QStringLiteral("\r\n");
        const QByteArray bytes = files::toWindows1252(satelitRecord(t));
        if (out.write(bytes) != bytes.size())
            throw runtime::RuntimeError(61, QStringLiteral("Disque plein"));
    }
}

} // namespace accountingtransfer
