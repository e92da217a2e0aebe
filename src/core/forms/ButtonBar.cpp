/*
 * Builds a row of indexed buttons from captions; the caller's array needs room for one pointer per
 * caption.
 */
#include "core/forms/ButtonBar.h"

#include "platform/ctl/StdBout.h"

#include <QBoxLayout>

#include <vector>

namespace forms {

void addButtonBar(QWidget* form, QBoxLayout* layout, std::initializer_list<const char*> captions,
                  ctl::StdBout** buttons, const std::function<void(int)>& click)
{
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    const std::vector<const char*> texts(captions);
    // Three captions are added as 2, 1, 0, so button 0 ends the row.
    for (int i = int(texts.size()) - 1; i >= 0; --i) {
        buttons[i] = ctl::boutonIndexe(QString::fromUtf8(texts[size_t(i)]), i, form, click);
        bar->addWidget(buttons[i]);
    }
    layout->addLayout(bar);
}

} // namespace forms
