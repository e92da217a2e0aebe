// The data import's text readers on any file: the record length or the
// separator guessed from it, then every row read back, fixed-width and
// separated; a row never longer than its record, the reading always ends.
#include "FuzzInput.h"

#include "exchange/import/Separateur.h"
#include "exchange/import/SourceImport.h"
#include "platform/runtime/RuntimeError.h"


#include <cstdint>
#include <cstdlib>

namespace {

using fuzzinput::check;

// Every row and a few of its fields; the rows counted.
qsizetype readRows(SourceImport& source, int recordLength)
{
    qsizetype rows = 0;
    while (source.suivante()) {
        ++rows;
        for (const char* position : {"1", "2", "5", "0", "-3", "999999", "abc"}) {
            const QString value = source.valeur(QString::fromLatin1(position), 4).toString();
            if (recordLength > 0)
                check(value.size() <= 4);
        }
        if (recordLength > 0)
            check(source.valeur(QStringLiteral("1"), 0).toString().size() <= recordLength);
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzinput::asFile(QStringLiteral("IMPORT.TXT"), data, size);
    const qsizetype lines = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).count('\n') + 1;
    TypeFichier type = TypeFichier::Fixe;
    const QString guessed = devineLongueurOuSeparateur(path, type);
    for (const bool oem : {false, true}) {
        OuvertureSource o;
        o.chemin = path;
        o.oem = oem;
        // The guess, then the settings a definition commonly holds.
        const QList<QPair<TypeFichier, QString>> kinds = {
            {type, guessed}, {TypeFichier::Separe, QStringLiteral(";")}, {TypeFichier::Separe, QStringLiteral("TAB")},
            {TypeFichier::Fixe, QStringLiteral("7")}, {TypeFichier::Fixe, QStringLiteral("1")}};
        for (const auto& [kind, setting] : kinds) {
            o.type = kind;
            o.longEnrg = setting;
            for (const int offset : {0, 2}) {
                o.decalage = offset;
                try {
                    const auto source = ouvreSource(o);
                    const int length = kind == TypeFichier::Fixe ? setting.toInt() : 0;
                    const qsizetype rows = readRows(*source, length);
                    // Separated rows are lines; fixed ones no more than the characters allow.
                    check(kind == TypeFichier::Fixe ? rows <= qsizetype(size) / qMax(1, length) + 1 : rows <= lines);
                    source->recommence();
                    check(readRows(*source, length) == rows);
                } catch (const runtime::RuntimeError&) {
                    // A setting the file cannot take is refused with its message.
                }
            }
        }
    }
    for (const QString& line : QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)).split(QLatin1Char('\n'))) {
        const QString separator = ChercheSeparateur(line);
        if (separator.isEmpty())
            continue;
        for (const int n : {1, 2, 7})
            check(champSepare(line, separateurReel(separator), n).size() <= line.size());
    }
    return 0;
}
