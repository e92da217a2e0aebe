/*
 * Moves a layout's bytes between memory and a long binary field in chunks, by way of a temporary
 * file that lives as long as one call.
 */
#include "printing/layouts/LayoutData.h"

#include "platform/dao/Errors.h"
#include "platform/dao/Field.h"
#include "platform/files/TempFiles.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>

namespace printing {

namespace {

// A temporary file removed whatever happens to the transfer.
class ScratchFile {
public:
    ScratchFile() : path_(files::temporaryFileName(QStringLiteral("zuv"), QDir::tempPath())), file_(path_)
    {
        if (path_.isEmpty() || !file_.open(QIODevice::ReadWrite))
            throw runtime::RuntimeError(dao::err::CannotOpenFile, QDir::tempPath());
    }
    ~ScratchFile()
    {
        file_.close();
        QFile::remove(path_);
    }
    QFile& file() { return file_; }

private:
    // Declared before file_, which is constructed from it.
    QString path_;
    QFile file_;
};

void refuseShortWrite(bool failed)
{
    if (failed)
        throw runtime::RuntimeError(dao::err::DiskFull, QDir::tempPath());
}

} // namespace

void storeLayoutData(dao::Field& field, const QByteArray& block)
{
    ScratchFile scratch;
    refuseShortWrite(scratch.file().write(block) != block.size() || !scratch.file().seek(0));
    // AppendChunk adds to what the field holds, so the old value is cleared first. A block of
    // 120000 bytes then goes in as 50000, 50000 and 20000.
    field.SetValue(QVariant());
    while (!scratch.file().atEnd())
        field.AppendChunk(scratch.file().read(kChunkBytes));
}

QByteArray loadLayoutData(const dao::Field& field)
{
    ScratchFile scratch;
    const qint64 size = field.FieldSize();
    // The offset moves by whole chunks; the last piece may be shorter.
    for (qint64 at = 0; at < size; at += kChunkBytes) {
        const QByteArray piece = field.GetChunk(at, kChunkBytes);
        refuseShortWrite(scratch.file().write(piece) != piece.size());
    }
    refuseShortWrite(!scratch.file().seek(0));
    return scratch.file().readAll();
}

} // namespace printing
