#pragma once

#include "documents/editor/BodySurvey.h"
#include "estimate_tools/survey/SurveyEngine.h"

#include <memory>

class frmMetre;

// The body's survey object over the survey engine; its window is made at
// the first survey shown and kept, with the engine, for the next ones.
class WindowSurvey : public body::BodySurvey {
public:
    WindowSurvey();
    ~WindowSurvey() override;

    void InitFormules(bool initLoc, bool initGlob) override { engine_.InitFormules(initLoc, initGlob); }
    void setNomParent(const QString& nom) override { nomParent_ = nom; }
    void DecQtt(int decimals) override { engine_.DecQtt(decimals); }
    void Calcule(const QString& formule, bool initFirstVar, bool premierAppel) override;
    void ForceQuantite(const QString& formule, double qte) override { engine_.ForceQuantite(formule, qte); }
    bool Saisie(QWidget* parent, const QString& formule, bool pvVisible, bool desigVisible, bool general,
                bool disabled) override;
    QString Formules() const override { return engine_.Formules(); }
    QString Resultats() const override { return engine_.Resultats(); }
    double Qtt() const override { return engine_.Qtt(); }

    // The window, once a survey was shown.
    frmMetre* window() const { return window_.get(); }

private:
    survey::SurveyEngine engine_;
    std::unique_ptr<frmMetre> window_;
    QString nomParent_;
};
