// The tariff-line reader of the wholesalers' kernel on any file: each line
// handed on is free of NUL and control characters, and what the fixed-width
// layouts cut from it stays inside the line and finite.
#include "FuzzInput.h"

#include "catalogues/wholesalers/ImportGrossiste.h"
#include "catalogues/wholesalers/LigneTarif.h"
#include "catalogues/wholesalers/TariffFileReading.h"
#include "core/format/FileRefusals.h"
#include "core/format/ValueChecks.h"
#include "platform/runtime/RuntimeError.h"


#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using fuzzinput::check;

class NoProgress : public wholesalers::SuiviImport {
public:
    void debut(const QString&, qint64, const QString&, const QString&) override {}
    bool pas(qint64) override { return true; }
    void fin() override {}
};

// Fields as the formats lay them out: codes, labels, prices with a point or
// a comma, a date in three parts, one running to the end of the line.
const wholesalers::Disposition& layout()
{
    static const wholesalers::Disposition fields = {
        {QStringLiteral("REF"), 1, 13},       {QStringLiteral("LIB"), 14, 30},
        {QStringLiteral("PRIX"), 44, 9, 100}, {QStringLiteral("REMISE"), 53, 5, 1, true},
        {QStringLiteral("JOUR"), 58, 2},      {QStringLiteral("MOIS"), 60, 2},
        {QStringLiteral("AN"), 62, 4},        {QStringLiteral("QTE"), 66, 0, 1000},
    };
    return fields;
}

void cut(const QString& line)
{
    check(!line.contains(QChar(0)));
    // A blank line says nothing and is passed on as it is; any other holds no control character.
    check(line.trimmed().isEmpty() || !valuecheck::hasControlCharacter(line, true));
    const wholesalers::Enregistrement record(line, layout());
    for (const wholesalers::Champ& c : layout()) {
        const QString text = record.texte(c.nom);
        check(text == wholesalers::champ(line, c.debut, c.longueur));
        check(c.longueur <= 0 || text.size() <= c.longueur);
        check(text == text.trimmed());
        if (c.echelle != 0)
            check(std::isfinite(record.valeur(c.nom)));
    }
    wholesalers::dateLigne(record.texte(QStringLiteral("JOUR")), record.texte(QStringLiteral("MOIS")),
                           record.texte(QStringLiteral("AN")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzinput::asFile(QStringLiteral("TARIF.TXT"), data, size);
    for (const bool oem : {false, true}) {
        valuecheck::FileRefusals refusals;
        NoProgress progress;
        bool cancelled = false;
        int lines = 0;
        wholesalers::TariffFileReading reading;
        reading.oem = oem;
        reading.opened = [](const QString&) {};
        reading.openBatch = [] { return true; };
        reading.line = [&lines](const QString& line) {
            ++lines;
            cut(line);
        };
        reading.afterLine = [] {};
        reading.endOfFile = [] {};
        check(wholesalers::readTariffFile(path, refusals, progress, cancelled, reading));
        // No more lines than the file has line ends, plus its last line.
        check(lines <= QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).count('\n') + 1);
    }
    return 0;
}
