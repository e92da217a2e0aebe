/*
 * Gives access to a header entry by HeaderField instead of by member name. Two lookups turn a
 * field into a pointer to the QString or QDate member behind it, and reading and writing both try
 * the text lookup first, then the date one. A field that neither lookup knows reads as an invalid
 * QVariant and is ignored when written.
 */
#include "documents/engine/DocumentHeader.h"

namespace {

QString HeaderEntry::*textMember(HeaderField field)
{
    switch (field) {
    case HeaderField::Code: return &HeaderEntry::code;
    case HeaderField::Etat: return &HeaderEntry::etat;
    case HeaderField::CodeClient: return &HeaderEntry::codeClient;
    case HeaderField::Civilite: return &HeaderEntry::civilite;
    case HeaderField::Nom: return &HeaderEntry::nom;
    case HeaderField::Interloc: return &HeaderEntry::interloc;
    case HeaderField::Adr: return &HeaderEntry::adr;
    case HeaderField::AdrSuite: return &HeaderEntry::adrSuite;
    case HeaderField::CP: return &HeaderEntry::cp;
    case HeaderField::Ville: return &HeaderEntry::ville;
    case HeaderField::Tel: return &HeaderEntry::tel;
    case HeaderField::Fax: return &HeaderEntry::fax;
    case HeaderField::AdrTrav: return &HeaderEntry::adrTrav;
    case HeaderField::AdrSuiteTrav: return &HeaderEntry::adrSuiteTrav;
    case HeaderField::CPTrav: return &HeaderEntry::cpTrav;
    case HeaderField::VilleTrav: return &HeaderEntry::villeTrav;
    case HeaderField::Sujet: return &HeaderEntry::sujet;
    case HeaderField::Info: return &HeaderEntry::info;
    case HeaderField::InfoSuite: return &HeaderEntry::infoSuite;
    case HeaderField::CalculEuro: return &HeaderEntry::calculEuro;
    // The two date fields end here as well: null tells value and setValue to go on to dateMember.
    default: return nullptr;
    }
}

QDate HeaderEntry::*dateMember(HeaderField field)
{
    if (field == HeaderField::Date)
        return &HeaderEntry::date;
    if (field == HeaderField::DateTrav)
        return &HeaderEntry::dateTrav;
    return nullptr;
}

} // namespace

QVariant HeaderEntry::value(HeaderField field) const
{
    if (auto m = textMember(field))
        return this->*m;
    if (auto m = dateMember(field))
        return this->*m;
    return QVariant();
}

void HeaderEntry::setValue(HeaderField field, const QVariant& value)
{
    // QVariant does the conversion, so a value that cannot be read as a date leaves an invalid
    // QDate, which checkFields later looks for in the document date.
    if (auto m = textMember(field))
        this->*m = value.toString();
    else if (auto d = dateMember(field))
        this->*d = value.toDate();
}
