// The data import's dBASE reader on any file: a table that is none is
// refused with the import's message; one that reads gives no more rows than
// its bytes hold, each field within its length and every number finite.
#include "FuzzInput.h"

#include "exchange/import/SourcesTables.h"
#include "platform/dbase/DbfReader.h"
#include "platform/runtime/RuntimeError.h"

#include <QDate>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using fuzzinput::check;

void readDirectly(const QString& path, size_t size)
{
    try {
        dbase::DbfReader reader(path);
        check(reader.recordCount() <= qsizetype(size));
        while (reader.next()) {
            for (int i = 0; i < reader.fields().size(); ++i) {
                check(reader.raw(i).size() <= reader.fields()[i].length);
                const QVariant v = reader.value(i);
                if (v.typeId() == QMetaType::Double)
                    check(std::isfinite(v.toDouble()));
            }
        }
    } catch (const runtime::RuntimeError& e) {
        check(e.number() == 3343);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzinput::asFile(QStringLiteral("ARTICLES.DBF"), data, size);
    readDirectly(path, size);
    for (const bool oem : {false, true}) {
        try {
            const auto source = ouvreDBase(path, oem);
            const QStringList fields = source->champs();
            qsizetype rows = 0;
            while (source->suivante()) {
                ++rows;
                for (const QString& field : fields) {
                    const QVariant v = source->valeur(field, 0);
                    if (v.typeId() == QMetaType::Double)
                        check(std::isfinite(v.toDouble()));
                }
                check(source->valeur(QStringLiteral("ABSENT_FIELD"), 0).isNull());
            }
            check(rows <= qsizetype(size));
        } catch (const runtime::RuntimeError&) {
            // "Impossible d'ouvrir ce fichier !": the import tells the user.
        }
    }
    return 0;
}
