#pragma once

#include "core/forms/ToolWindow.h"
#include "platform/ctl/Forward.h"

#include <QColor>

#include <array>

class QScrollBar;

// "ZuvKyb - Conversion rubriques": builds the headings file of the print
// engine from the makers' keyword source, a maintenance tool of the
// developer window.
class frmConvRubr : public forms::ToolWindow {
    Q_OBJECT
public:
    explicit frmConvRubr(QWidget* parent = nullptr);

    // Shown over `parent` with the two files in its fields.
    static frmConvRubr* Ouvre(QWidget* parent, const QString& source, const QString& dictionnaire);

    // The colour of cell (`i`, `j`) of the pattern for the scroll value `v`.
    static QColor couleurMotif(int v, int i, int j);

    // 0 the source file, 1 the headings file.
    std::array<ctl::StdSais*, 2> Sais{};
    // 0 "&Annuler", 1 "&Convertir", 2 the source, 3 the headings file.
    std::array<ctl::StdBout*, 4> Bouton{};
    QScrollBar* VScroll = nullptr;
    QWidget* PicMotif = nullptr;

private:
    void Bouton_Click(int index);
    void convertit();
    void choisitSource();
    void choisitDictionnaire();
};
