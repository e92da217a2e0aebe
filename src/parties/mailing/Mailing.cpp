/*
 * Walks the customers of a mailing on one recordset and feeds their codes to the print engine. The
 * candidates come from a single code, the marked selection or the whole table, and ChercheClient
 * keeps those that meet the criteria. The public fields must be set before the search starts, as
 * they are read again at every step.
 */
#include "parties/mailing/Mailing.h"

#include "parties/journals/JournalPrintAnswers.h"

#include "core/tables/Tables.h"
#include "core/tables/VerifieTableVide.h"
#include "platform/dao/Recordset.h"

namespace mailing {

namespace {

const QString kCode = QStringLiteral("Code");

} // namespace

Mailing::Mailing(dao::Database& base) : base_(base), clients_(openTableOnIndex(&base, QStringLiteral("Client"), kCode))
{
    clients_->SetLockEdits(false);
}

Mailing::~Mailing()
{
    FermeRecordset(clients_);
}

bool Mailing::noCustomers()
{
    return VerifieTableVide(clients_.get());
}

bool Mailing::findFirst()
{
    // The single customer is found here and findNext then refuses, so the walk ends after one.
    if (!code.isEmpty())
        return ChercheCle(clients_.get(), QStringLiteral("="), {code});
    if (selection.isEmpty()) {
        if (noCustomers())
            return false;
        clients_->MoveFirst();
        return !clients_->Eof();
    }
    // One before the start, because nextSelected increments before it reads.
    positionSelection_ = -1;
    return nextSelected();
}

bool Mailing::findNext()
{
    if (!code.isEmpty())
        return false;
    if (selection.isEmpty()) {
        clients_->MoveNext();
        return !clients_->Eof();
    }
    return nextSelected();
}

bool Mailing::nextSelected()
{
    // A marked customer deleted since it was marked is passed over: the
    // others still get their letter.
    while (++positionSelection_ < selection.size()) {
        const QString cle = selection.at(positionSelection_);
        if (!cle.isEmpty() && ChercheCle(clients_.get(), QStringLiteral("="), {cle}))
            return true;
    }
    return false;
}

bool Mailing::ChercheClient(int mode, QString& trouve)
{
    // The mode settles the first step alone; after a refused customer the walk goes on with
    // findNext.
    for (bool encore = mode == kPremier ? findFirst() : findNext(); encore; encore = findNext()) {
        const QString courant = LitValeurChamp(clients_.get(), kCode).toString();
        const QString cp = LitValeurChamp(clients_.get(), QStringLiteral("CP")).toString();
        if (ClientAccepte(base_, courant, cp, criteres)) {
            trouve = courant;
            return true;
        }
    }
    trouve.clear();
    return false;
}

QVariant Mailing::FROMZUVIMPR(int msg, const QVariantList& arg)
{
    if (journals::Reimprime(msg, reimprime, arg))
        return 0;
    switch (msg) {
    case 1:
        firstCall_ = true;
        break;
    case 2:
        if (arg.value(0).toString().trimmed().compare(QStringLiteral("CODECOURANT"), Qt::CaseInsensitive) == 0) {
            QString trouve;
            // The first request after message 1 starts again from the first customer, so one
            // already found by an earlier search is not skipped. Later requests move on, until
            // "_VIDE" says that none is left.
            const bool ok = ChercheClient(firstCall_ ? kPremier : kSuivant, trouve);
            firstCall_ = false;
            return ok ? QVariant(trouve) : QVariant(QStringLiteral("_VIDE"));
        }
        break;
    case 4:
        firstCall_ = false;
        break;
    default:
        break;
    }
    return 0;
}

} // namespace mailing
