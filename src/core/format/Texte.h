#pragma once

#include <QString>
#include <array>
#include <cstdint>

// A text read byte for byte from an OEM (DOS) file, converted in place to
// the characters it stands for.
void ConvertitOem(QString& texte);

// Four bytes, least significant first, as a signed 32-bit integer; a last
// byte of 128 or more does not fit and raises 6 (overflow).
std::int32_t AssembleEntierLong(const std::array<std::uint8_t, 4>& octets);

// For account codes: every character but a digit or a capital A to Z becomes "0".
QString VerifieCaracteresCode(const QString& texte);
