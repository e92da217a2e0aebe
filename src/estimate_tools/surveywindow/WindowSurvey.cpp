/*
 * Runs every survey on one engine which the window borrows, so the figures read after a survey
 * come from the engine it was edited on.
 */
#include "estimate_tools/surveywindow/WindowSurvey.h"

#include "estimate_tools/surveywindow/frmMetre.h"

WindowSurvey::WindowSurvey() = default;
// Defined here because unique_ptr needs the complete frmMetre to delete it.
WindowSurvey::~WindowSurvey() = default;

void WindowSurvey::Calcule(const QString& formule, bool initFirstVar, bool premierAppel)
{
    survey::CalculeOptions o;
    o.initFirstVar = initFirstVar;
    o.premierAppel = premierAppel;
    engine_.Calcule(formule, o);
}

bool WindowSurvey::Saisie(QWidget* parent, const QString& formule, bool pvVisible, bool desigVisible, bool general,
                          bool disabled)
{
    if (!window_)
        window_ = std::make_unique<frmMetre>(&engine_);
    window_->setNomParent(!nomParent_.isEmpty() ? nomParent_ : parent ? parent->objectName() : QString());
    return window_->Saisie(parent, formule, false, pvVisible, desigVisible, general, disabled);
}
