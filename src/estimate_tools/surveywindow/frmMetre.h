#pragma once

#include "estimate_tools/surveyentry/SurveyTemplates.h"
#include "lists/launcher/ListFollower.h"
#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QLayout;
class ResultColumn;
class SurveyZone;

namespace survey {
class SurveyEngine;
}

// The quantity survey window: the three zones of a survey with the results
// of each quantity line beside it. It shows the survey object it is given
// (the body keeps one for all its surveys) and, opened from the templates
// list, edits the templates of `MetreType` with a survey object of its own.
class frmMetre : public QWidget, public lists::ListOwner, public lists::ListFollower {
    Q_OBJECT
public:
    explicit frmMetre(survey::SurveyEngine* engine = nullptr, QWidget* parent = nullptr);
    ~frmMetre() override;

    // The template list ("METTYP") of the menu, owned by a new window that
    // goes with the list.
    static void OuvreListe(QWidget* parent, const QString& mode);

    // Shows the survey and waits until the window is closed; true when the
    // user validated. Formules, Resultats and Qtt then give the survey.
    bool Saisie(QWidget* FParent, const QString& Formule, bool MetreType = false, bool PVVisible = true,
                bool DesigVisible = true, bool MetreGeneral = false, bool MetreDisabled = false);
    void setNomParent(const QString& nom) { nomParent_ = nom.toUpper(); }
    QString NomParent() const { return nomParent_; }

    // Follows the caret of a zone; recomputes and redraws when its line,
    // its line count or its text changed, or when forced.
    void TestChangeLigne(int Index, bool FlagForce = false, bool FlagNoCalc = false);
    // From the variables window: 0 inserts the variable, 1 only gives the
    // focus back to the zone.
    void FromVariables(int Action, const QString& NomVariable);
    void FromZUVListe(lists::frmZUVListe* FListe, const QString& TypeListe, int indexBouton) override;
    QWidget* ownerForm() override { return this; }
    Q_INVOKABLE void Bouton_Click(int Index);
    void RazVarLoc();

    // Shows the extra zones of a display mode and keeps it for the workstation.
    void applyDisplayMode(int mode);
    int displayMode() const { return displayMode_; }

    QString Formules() const;
    QString Resultats() const;
    double Qtt() const;
    survey::SurveyEngine& engine() { return *engine_; }

    std::array<SurveyZone*, 3> saisMult{};
    std::array<ResultColumn*, 3> picRes{};
    std::array<QLabel*, 3> Titre{};
    std::array<QLabel*, 3> lblRes{};
    QLabel* lblResultat = nullptr;
    QLabel* LblResPU = nullptr;
    std::array<QLabel*, 2> zoneCaption{};
    std::array<ctl::StdSais*, 2> Sais{};
    std::array<QLabel*, 2> Texte{};
    ctl::StdBout* Note = nullptr;
    // Indexes 0, 1, 2 and 4; 3 is no button.
    std::array<ctl::StdBout*, 5> Bouton{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    enum class TemplateAction { Create, Modify, Copy };
    struct ZoneState {
        int caretLine = -1;
        int lastLine = -1;
        int firstVisible = -1;
        QString computed;
    };

    void build();
    QWidget* buildTemplateRow();
    QWidget* buildZones();
    QLayout* buildButtons();
    void prepare(const QString& formule, bool metreType, bool pvVisible, bool desigVisible, bool general,
                 bool disabled);
    void load();
    void unload();
    void leave(bool validated);
    void showZones(const QString& formule);
    void syncZones();
    QString surveyText() const;
    void compute(const QString& formule);
    void showFigures();
    void drawColumns();
    bool valide();
    void openVariables();
    void openTemplateList();
    void takeTemplate(lists::frmZUVListe* liste);

    void templateAction(lists::frmZUVListe* liste, TemplateAction action);
    bool startTemplate(TemplateAction action, const QString& code);
    bool saveTemplate();
    bool saveUnderProposal(surveyentry::SurveyTemplates* store, const QString& propose);
    void afterSave();
    void deleteTemplates(lists::frmZUVListe* liste);
    void openNote();
    void proposeFirstFreeCode();
    surveyentry::SurveyTemplates* templates();
    template <class Body>
    void templateGuard(Body&& body);

    void zoneEntered(int index);
    void zoneLeft(int index);
    void markModified();
    void setTitle(const QString& title);

    survey::SurveyEngine* engine_ = nullptr;
    std::unique_ptr<survey::SurveyEngine> ownEngine_;
    std::unique_ptr<surveyentry::SurveyTemplates> templates_;
    std::array<ZoneState, 3> zones_{};
    QWidget* templateRow_ = nullptr;

    bool loaded_ = false;
    bool firstCallDone_ = false;
    bool templateMode_ = false;
    bool newTemplate_ = false;
    bool copy_ = false;
    bool modified_ = false;
    bool loading_ = false;
    bool validated_ = false;
    bool unloading_ = false;
    bool unitPriceEnabled_ = true;
    bool designationEnabled_ = true;
    bool general_ = false;
    bool locked_ = false;
    int displayMode_ = 0;
    int lastZone_ = 0;
    int lastCaret_ = 0;
    QString note_;
    QString nomParent_;
    QString modifiedCode_;
    QString proposedCode_;  // the code last proposed to a new template
    QPointer<lists::frmZUVListe> templateList_;
};
