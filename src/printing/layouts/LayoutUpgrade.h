#pragma once

#include <QByteArray>
#include <QtGlobal>

// Brings the open company's print layouts up to the reference layouts of the
// data directory's `PrmEdt.mdb`: missing layouts are copied, some standard
// ones rewritten, and the company's layout version (line 3 of `Ste.dat`) set
// to the reference's.
namespace printing {

// After an opening whose layouts are older than the program's: locked
// "FACTURE" layouts that differ from the reference get "Facture.Grp" for
// "Facture.CodeGroupe". Raises the engine's errors (nothing written then).
void MiseANiveauParamEdition();

// From the reorganisation, with the company's previous structure version:
// below 13000 "ModeReglement" becomes "FinancModeReg" in every layout.
// Reports its errors itself; nothing is written then.
void ReorganiseParamEdition(qint32 ancienneVersion);

// The layout text of a `Data` block (behind its 4-byte little-endian length)
// and a block with the text replaced, the rest kept byte for byte. A block
// shorter than its length says has no text: textOf gives a null array.
QByteArray textOf(const QByteArray& data);
QByteArray withText(const QByteArray& data, const QByteArray& text);

} // namespace printing
