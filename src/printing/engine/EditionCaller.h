#pragma once

#include "platform/dao/Forward.h"

#include <QVariant>
#include <QVariantList>

// The engine's questions to the form that asked for an edition
// (FROMZUVIMPR): a code, up to seven arguments, one answer.
namespace printing {

enum CallerCode : int {
    kCallEditionStart = 0,
    kCallCopyStart = 1,
    kCallValue = 2,
    kCallHeading = 3,
    kCallCopyEnd = 4,
    kCallEditionEnd = 5,
    kCallPageEnd = 6,
    kCallAutoFormat = 7,
    kCallListWhere = 8,
    kCallListOrder = 9,
    kCallParameter = 10,
    kCallPrintAgain = 11,
    kCallListCurrency = 12,
    kCallHeadingCurrency = 13,
};

inline constexpr int kMaxCallArguments = 7;

// Held by a non-owning pointer for the edition's duration.
class PrintCallback {
public:
    virtual ~PrintCallback() = default;
    virtual QVariant FROMZUVIMPR(int msg, const QVariantList& arg) = 0;
};

// Empty when there is no form; arguments past the seventh are dropped.
QVariant callForm(PrintCallback* form, int code, QVariantList args = {});

// The calling object of an edition, usually a list window.
class EditionHolder {
public:
    virtual ~EditionHolder() = default;
    virtual void setEditionEnCours(bool on) = 0;
    virtual QString orderBy() const = 0;
    // The list window's own records and its base table ("LISTE COURANTE").
    virtual dao::Recordset* GetRcs() { return nullptr; }
    virtual QString NomTable() const { return QString(); }
};

} // namespace printing
