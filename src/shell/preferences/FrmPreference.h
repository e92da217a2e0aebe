#pragma once

#include "company/preferences/PreferenceCatalogue.h"
#include "company/preferences/PreferenceSheet.h"
#include "company/preferences/PreferenceStore.h"
#include "grid/model/GridHost.h"
#include "grid/model/Scroll.h"
#include "grid/view/EmbeddedGrid.h"
#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

class QLabel;

// "Préférences": the preference items of one section of the catalogue in a
// grid, their values read from and written to the company's store. The
// caller given to `Affiche` is told of a validation through its invokable
// `InitPreferences`, when it has one.
class FrmPreference : public QWidget, public grid::GridHost {
    Q_OBJECT
public:
    explicit FrmPreference(QWidget* parent = nullptr);
    ~FrmPreference() override;

    // Shows the window not modal over the caller, for that section.
    void Affiche(QWidget* FParent, const QString& Section = QString());
    // The section to show, upper-cased.
    void setSection(const QString& section) { section_ = section.toUpper(); }
    QString section() const { return section_; }

    // The next record of the catalogue: `Dejaouvert` false reads it from the
    // start and is set true; at its end it is set false and false returned.
    bool FicPref_GetSecNiv(bool& Dejaouvert, QString& ID, QString& Section, int& Niv, QString& Nom);

    static QString GetPref(const QString& ID) { return ::GetPref(ID); }
    static void PutPref(const QString& ID, const QString& v) { ::PutPref(ID, v); }

    // Grid callbacks.
    bool DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& ident) override;
    void SetFormatCol(const QString& nomScroll, int ligne, grid::Colonne& c) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    bool CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;

    void Bouton_Click(int index);

    ctl::StdSais* Saisie1 = nullptr;
    grid::GridPicture* Picture1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QWidget* PanelBoutons = nullptr;
    // 0 "&Quitter", 1 "&Valider", 2 "Valeur &Défaut".
    std::array<ctl::StdBout*, 3> Bouton{};
    QLabel* information = nullptr;

    grid::Scroll& grille() { return grid_; }
    grid::ImageCanvas* canvas() const { return embedded_.canvas(); }
    const preferences::PreferenceSheet& sheet() const { return sheet_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void prepareGrid();
    void fillGrid();
    template <class Body>
    bool guard(const char* tag, Body&& body);
    // The line under the grid's cursor, or nullptr.
    preferences::SheetLine* currentLine();
    void valueChanged(int index);
    void defaultValue();
    void validate();
    bool keyPressed(QKeyEvent* e);
    QString read(const QString& id, std::optional<bool> parPoste) const;

    preferences::PreferenceSheet sheet_;
    QList<preferences::PreferenceItem> reading_;
    int readAt_ = 0;
    QString section_;
    QPointer<QWidget> caller_;
    QString valueOnEntry_;
    grid::EmbeddedGrid embedded_;
    grid::Scroll grid_;
    bool filled_ = false;
    bool closing_ = false;
};
