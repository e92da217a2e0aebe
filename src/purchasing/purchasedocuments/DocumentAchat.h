#pragma once

#include "platform/dao/Forward.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

namespace purchasing {

// How the save of a supplier order or invoice ended.
enum class EnregistrementAchat {
    Enregistre,
    RienAFaire,          // neither asked to validate nor modified
    LectureSeule,        // held by another workstation: never written
    CodeManquant,
    FournisseurManquant,
    CodeExistant,        // a new document whose code another workstation took
    Echec,               // a write failed (reported); nothing written
};

// What a supplier order and a supplier invoice do alike when they are saved:
// the zones the header must fill, the write under its status text and what
// follows a save, the header row and the line rows in grid order.
class DocumentAchat {
public:
    bool existe = false;
    bool modifie = false;
    bool ouvragesARecalculer = false;
    QString lectureSeule;  // why the document may not be changed; empty when it may

protected:
    // `table`: the header table, keyed by "Code"; `zone`: the caption of
    // the code in the messages; `titre`: their title.
    DocumentAchat(dao::Database& base, QString table, QString zone, QString titre);
    ~DocumentAchat() = default;

    // The save's answer when the code or the supplier is empty, once said.
    std::optional<EnregistrementAchat> ZoneManquante(const QString& code, const QString& fournisseur) const;
    // Runs `ecrit` under the status text. Once written, a new document's code
    // becomes the table's last one, the document is stored and unmodified,
    // and the works waiting for it are recomputed. `code` is read after the
    // write, which may have taken another one.
    EnregistrementAchat EnregistreSous(const QString& code, const std::function<EnregistrementAchat()>& ecrit);
    // The next free code of the table, empty when none is left.
    QString CodeLibre();
    // The code proposed when it is still free, else the first free one after
    // it: called inside the save's transaction, whose write lock keeps it free.
    QString CodeLibreDepuisPropose();
    // The next free code, proposed: a new document saved under it takes the
    // code free at the save.
    QString ProposeCodeLibre(QString& codeEntete);
    // Gives a new document `code`, or the code proposed when it is empty; a
    // code typed is no longer the one proposed.
    void CodeNouveau(QString& codeEntete, const QString& code);
    // The header row of `code`, read without a lock held while it is edited.
    std::unique_ptr<dao::Recordset> EnteteStockee(const QString& code);

    dao::Database& base_;
    QString codePropose_;
    const QString titre_;

private:
    const QString table_;
    const QString zone_;
};

void setField(dao::Recordset& rs, const char* field, const QVariant& value);

// The lines written: up to the last one that holds something.
template <class Ligne>
int LignesAEcrire(const QVector<Ligne>& lignes)
{
    int derniere = int(lignes.size());
    while (derniere > 0 && !lignes[derniere - 1].aGarder())
        --derniere;
    return derniere;
}

// Puts the rows of the document's lines (`rs`, on its index by code and line
// number) on line `numLig`: edited when stored, else added with its keys.
void EditeLigne(dao::Recordset& rs, const QString& code, int numLig);

} // namespace purchasing
