#pragma once

#include <QByteArray>
#include <QString>

// Code pages of the files the program exchanges with the outside world.
namespace files {

QString fromWindows1252(const QByteArray& bytes);
// Characters outside the code page become "?".
QByteArray toWindows1252(const QString& text);

// The OEM code page (850) of old DOS-era files.
QString fromOem(const QByteArray& bytes);
QByteArray toOem(const QString& text);

// Our own text files: UTF-8 when the bytes are valid UTF-8 (a leading byte
// order mark is dropped), Windows-1252 otherwise.
QString decodeOwnText(const QByteArray& bytes);

} // namespace files
