/*
 * Gives the survey language tests a common start and two shortcuts. evaluate passes the text
 * through Metre_Epure before Metre_Formule, and variable reads one back by name.
 */
#pragma once

#include "estimate_tools/survey/SurveyLanguage.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <QString>

// A language fresh from InitFormules, with every message recorded and
// answered by the given button.
struct Evaluation {
    survey::SurveyValue value;
    // Stays -1 if the evaluation leaves the line type unset.
    int typeLigne = -1;
};

inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

class SurveyLanguageTest : public ::testing::Test {
protected:
    SurveyLanguageTest() { language.InitFormules(true, true); }

    Evaluation evaluate(const QString& text, int zone = 0, double valPrec = 0.0)
    {
        Evaluation e;
        e.value = language.Metre_Formule(survey::SurveyLanguage::Metre_Epure(text), zone, e.typeLigne, valPrec);
        return e;
    }
    Evaluation evaluate(const char* text, int zone = 0, double valPrec = 0.0)
    {
        return evaluate(u8(text), zone, valPrec);
    }
    survey::SurveyValue variable(const char* name)
    {
        survey::SurveyValue v;
        // An unknown name fails the test without stopping it; the caller then gets a default
        // value.
        EXPECT_TRUE(language.Metre_GetVariable(u8(name), v)) << name;
        return v;
    }

    survey::SurveyLanguage language;
    MessageRecorder messages{1};
};
