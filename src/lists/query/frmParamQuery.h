#pragma once

#include "lists/sql/ListDefinition.h"
#include "lists/sql/ParamDefCatalogue.h"
#include "lists/sql/QueryParameters.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "printing/language/ParameterForm.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QGridLayout;
class QLabel;
class QPushButton;

namespace lists {

// The default, search and check of a parameter with a definition number,
// when the linked form does not answer them itself; the program installs
// the company's one.
using ParamDefHook = std::function<bool(int numero, ctl::StdSais* champ, int action)>;
void setParamDefDefault(ParamDefHook hook);

// One parameter handed to the dialog. With the types given, the type is
// the edit field's, with its format and the argument of its list.
struct ParamEntry {
    QString name;
    int type = 10;
    QVariant value;
    QString format;
    QString listArgument;
};

// "Paramètres": asks the values of a query's parameters, with the captions,
// formats and lists of the data directory's predefined parameters. A linked
// form answers them itself with the invokable members
// `bool ZUVListe_ParamDef(int numero, QWidget* champ, int action)` and
// `QString ZUVListe_ParamDef_Recherche(int numero, const QString& valeur)`.
class frmParamQuery : public QDialog, public ListOwner {
    Q_OBJECT
public:
    explicit frmParamQuery(QWidget* parent = nullptr);
    ~frmParamQuery() override;

    void AddParam(const QList<ParamEntry>& parametres, bool typesDonnes = false, bool garderValeurs = false);
    bool SaisieNecessaire() const;
    void setFeuilleLiee(QObject* feuille) { linked_ = feuille; }
    // Validated: the typed values (dates and numbers converted), in order.
    QList<QVariant> values() const;
    bool Tag() const { return tag_; }

    bool ParamDef(int mode, ctl::StdSais* champ);
    QString ParamDef_Recherche(int numero, const QString& valeur);
    void FromZUVListe(frmZUVListe* liste, const QString& typeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }

    ctl::StdSais* field(int index) const;
    QLabel* label(int index) const;
    QPushButton* validateButton() const { return valider_; }

    // Shows the dialog for a query's parameters; nothing when cancelled.
    static ParamQueryRequest::Answer ask(const ParamQueryRequest& request);
    // The parameter form of a layout script, its defaults shown.
    static printing::language::EditionParameterRequest::Answer askEdition(
        const printing::language::EditionParameterRequest& request);
    static void installWindow();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    struct Row {
        ParamEntry entry;
        ParamDefinition definition;
        QString caption;
        DefListe liste;
        QLabel* label = nullptr;
        ctl::StdSais* field = nullptr;
        bool shown = true;
    };
    void search(int index);
    void validate();
    void cancel();
    int rowOf(const QObject* field) const;
    // The engine type of a row's value: 8 date, 10 text, others numeric.
    int valueType(const Row& row) const;
    // The text kept for the next run, and its proposal in a new row.
    QString keptText(const Row& row) const;
    void propose(Row& row, const QVariant& value) const;

    std::unique_ptr<ParamDefCatalogue> catalogue_;
    QList<Row> rows_;
    bool typesGiven_ = false;
    bool tag_ = false;
    int searching_ = -1;
    QPointer<QObject> linked_;
    QGridLayout* grid_ = nullptr;
    QPushButton* valider_ = nullptr;
    QPushButton* annuler_ = nullptr;
};

} // namespace lists
