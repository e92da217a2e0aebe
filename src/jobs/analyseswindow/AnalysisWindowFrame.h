#pragma once

#include "lists/window/ListOwner.h"
#include "platform/ctl/Forward.h"
#include "printing/editionwindow/EditionWindowFrame.h"
#include "printing/engine/EditionCaller.h"

#include <QStringList>

#include <array>

// What the analysis windows add to the edition frame: "Valider" runs the
// analysis and the other button closes, F4 in a criterion searches as its
// icon, and the edition is printed the one way they all print it.
class AnalysisWindowFrame : public printing::EditionWindowFrame, public printing::PrintCallback {
    Q_OBJECT
public:
    using printing::EditionWindowFrame::EditionWindowFrame;

    void Bouton_Click(int Index);

    std::array<ctl::StdBout*, 2> Bouton{};

protected:
    // A window that loaded (`loaded`) is marked so and takes its saved
    // position; gives `loaded`.
    bool placeLoaded(bool loaded);

    // What "Valider" runs.
    virtual void valide() = 0;

    // F4 typed in one of `fields`, as its search icon.
    template <std::size_t N>
    void searchIn(const std::array<ctl::StdSais*, N>& fields, QWidget* focus)
    {
        for (std::size_t i = 0; i < N; ++i)
            if (fields[i] && fields[i] == focus)
                criterionSearched(int(i));
    }

    // Says the edition runs, then prints one copy of `type` with the layout
    // chosen, to the output `output` names (`again` when the engine prints
    // again, `whenEmpty` when the field is empty), the window answering it.
    void printEdition(const QString& type, const QString& title, const ctl::StdSais* output, QChar again,
                      QChar whenEmpty = QLatin1Char('E'));
};

// An analysis window whose codes are chosen in a list it opens.
class AnalysisListWindow : public AnalysisWindowFrame, public lists::ListOwner {
    Q_OBJECT
public:
    using AnalysisWindowFrame::AnalysisWindowFrame;

    QWidget* ownerForm() override { return this; }
};

// The codes chosen in a list: those marked, else the current one.
QStringList chosenCodes(lists::frmZUVListe* liste);
