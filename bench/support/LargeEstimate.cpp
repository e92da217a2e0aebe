/*
 * Fills the empty tables made by the base constructor with one estimate header and its lines, all
 * in one transaction. The base closes the file first, so it is opened again here and closed at the
 * end.
 */
#include "support/LargeEstimate.h"

#include "documents/engine/LineRow.h"
#include "platform/dao/Database.h"
#include "platform/dao/Engine.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Types.h"

namespace bench {

namespace {

LigneDocument ligne(QChar type, quint8 nivOuv)
{
    LigneDocument l;
    l.Type = type;
    l.Qte = 2;
    l.Prix.Deb = 7;
    l.Prix.Pr = 9;
    l.Prix.Pv = l.Prix.PvNet = 12.5;
    l.NivOuv = nivOuv;
    l.Libelle = QStringLiteral("Fourniture et pose, ligne de démonstration");
    return l;
}

} // namespace

LargeEstimate::LargeEstimate(int sections)
    : CompanyFile({"Devis", "DevisLigne", "DevisPoste", "ElementArt", "ElementOuv", "ElementCompo", "Fournisseur",
                   "ElementPrixAchat"})
{
    auto db = dao::OpenDatabase(path);
    db->BeginTrans();
    auto h = db->OpenRecordset(QStringLiteral("Devis"), dao::dbOpenTable);
    h->AddNew();
    h->Fields(QStringLiteral("Code")).SetValue(code);
    h->Fields(QStringLiteral("Taux1")).SetValue(20.0);
    h->Update();
    auto rs = db->OpenRecordset(QStringLiteral("DevisLigne"), dao::dbOpenTable);
    int numero = 1;
    // Takes the line by value, so numbering it leaves the caller's copy alone. NumBuf and NumLig
    // get the same number, which runs from 1 across all sections.
    auto ajoute = [&](LigneDocument l) {
        l.NumBuf = numero;
        rs->AddNew();
        rs->Fields(QStringLiteral("Code")).SetValue(code);
        rs->Fields(QStringLiteral("NumLig")).SetValue(numero++);
        EcritLigneDocument(*rs, l);
        rs->Update();
    };
    for (int s = 0; s < sections; ++s) {
        LigneDocument t = ligne(QLatin1Char('T'), 0);
        // Base 36 on two characters: section 0 gives 0A, 25 gives 0Z, 26 gives 10 and 99 gives 31.
        t.IdTranche = QStringLiteral("%1").arg(s + 10, 2, 36, QLatin1Char('0')).toUpper();
        t.Libelle = QStringLiteral("Tranche");
        ajoute(t);
        ajoute(ligne(QLatin1Char('O'), 1));
        for (int c = 0; c < 8; ++c)
            ajoute(ligne(c % 2 ? QLatin1Char('M') : QLatin1Char('F'), 1));
        // Starts at 10 because the title, the work and its eight components already make ten lines
        // of the section's hundred.
        for (int i = 10; i < 100; ++i)
            ajoute(ligne(QLatin1Char('F'), 0));
    }
    db->CommitTrans();
    db->Close();
}

} // namespace bench
