/*
 * Prepares a company database and known settings for tests of the body document. A test writes its
 * rows with addLines, then loads them with open, which has the line store check its invariants.
 * The document settings are global, so SetUp keeps a copy and TearDown puts it back for the tests
 * that follow.
 */
#pragma once

#include "support/MessageRecorder.h"
#include "support/SchemaCompany.h"

#include "StoreFixture.h"

#include "core/settings/DocumentSettings.h"
#include "documents/editor/BodyDocument.h"
#include "documents/engine/LineRow.h"

// A company holding the document and library tables, its shared settings
// file, and a body whose Désignation column takes 20 characters.
class BodyFixture : public SchemaCompanyTest {
protected:
    // One more than the 20 characters that fit in the column.
    static constexpr int kLargeur = 21;

    // `autres` names further tables for the tests that need more than this common set.
    explicit BodyFixture(const QStringList& autres = {})
        : SchemaCompanyTest(QStringList{"Devis", "DevisLigne", "DevisPoste", "Facture", "FactureLigne", "FacturePoste",
                                        "ElementArt", "ElementOuv", "ElementCompo", "Fournisseur", "ElementPrixAchat",
                                        "Tva", "OuvrageRecalcul"}
                            + autres)
    {
    }

    void SetUp() override
    {
        SchemaCompanyTest::SetUp();
        setSharedSettingsPath(dir.filePath(QStringLiteral("Pradel.ini")));
        // The copy has to be taken before the reset below, or TearDown would restore the defaults
        // instead of the earlier settings.
        saved_ = documentSettings();
        documentSettings() = DocumentSettings();
        // Amounts are in francs, at 6.55957 francs to the euro.
        documentSettings().DossierEuro = false;
        documentSettings().TauxEuro = 6.55957;
    }
    void TearDown() override
    {
        documentSettings() = saved_;
        setSharedSettingsPath(QString());
        SchemaCompanyTest::TearDown();
    }

    // Rows are numbered in sequence from `premier`: two lines starting at 5 become NumLig 5 and 6.
    // A second call for the same document needs a start past the rows already written.
    void addLines(const QString& table, const QString& code, const std::vector<LigneDocument>& lignes,
                  int premier = 1)
    {
        auto rs = base->OpenRecordset(table, dao::dbOpenTable);
        int numero = premier;
        for (const LigneDocument& l : lignes) {
            rs->AddNew();
            rs->Fields(QStringLiteral("Code")).SetValue(code);
            rs->Fields(QStringLiteral("NumLig")).SetValue(numero++);
            EcritLigneDocument(*rs, l);
            rs->Update();
        }
    }

    static LigneDocument line(QChar type, qint32 id, const QString& libelle = QString(), quint8 nivOuv = 0)
    {
        LigneDocument l;
        l.NumBuf = id;
        l.Type = type;
        l.Libelle = libelle;
        l.NivOuv = nivOuv;
        return l;
    }

    // Opens a body on a document as the header does.
    std::unique_ptr<body::BodyDocument> open(const QString& type, const QString& code, const QString& liste = {},
                                             bool majTva = false)
    {
        auto corps = std::make_unique<body::BodyDocument>(*base, mesure, kLargeur);
        // Switched on before ActiveScroll so that loading is covered too; the explicit check
        // afterwards looks at the final state.
        corps->store().setInvariantChecks(true);
        body::BodyOpening o;
        o.TypeDF = type;
        o.CodeDF = code;
        o.ListeTvaElement = liste;
        o.FlagMajTva = majTva;
        corps->ActiveScroll(o);
        corps->store().checkInvariants();
        return corps;
    }

    // Sums up the store as one letter per line, such as "TFF" for a section and two supplies.
    // Lines count from 1, so the loop includes count().
    QString types(const body::LineStore& s) const
    {
        QString t;
        for (int i = 1; i <= s.count(); ++i)
            t += s.line(i).Type;
        return t;
    }

    body::FixedWidthMeasure mesure;

private:
    DocumentSettings saved_;
};
