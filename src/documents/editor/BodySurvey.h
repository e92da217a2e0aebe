#pragma once

#include <QString>

class QWidget;

namespace body {

// The quantity survey object the body keeps for the surveys of its lines;
// the survey layer makes it.
class BodySurvey {
public:
    virtual ~BodySurvey() = default;
    virtual void InitFormules(bool initLoc, bool initGlob) = 0;
    // The caller's name, under which the survey window keeps its place.
    virtual void setNomParent(const QString& nom) { Q_UNUSED(nom); }
    // The quantity decimals that Qtt rounds to.
    virtual void DecQtt(int decimals) = 0;
    // Computes a survey text; `premierAppel` runs it a second time so that
    // the quantity zone sees its own result.
    virtual void Calcule(const QString& formule, bool initFirstVar, bool premierAppel) = 0;
    // Writes a quantity into a survey text and computes it.
    virtual void ForceQuantite(const QString& formule, double qte) = 0;

    // The survey window on a survey text (F8 on a line, Ctrl+F8 for the
    // document); true when the user validated, the survey then read through
    // Formules, Resultats and Qtt. Without a window it is never validated.
    virtual bool Saisie(QWidget* parent, const QString& formule, bool pvVisible, bool desigVisible, bool general,
                        bool disabled)
    {
        Q_UNUSED(parent);
        Q_UNUSED(formule);
        Q_UNUSED(pvVisible);
        Q_UNUSED(desigVisible);
        Q_UNUSED(general);
        Q_UNUSED(disabled);
        return false;
    }
    virtual QString Formules() const { return {}; }
    virtual QString Resultats() const { return {}; }
    virtual double Qtt() const { return 1.0; }
};

} // namespace body
