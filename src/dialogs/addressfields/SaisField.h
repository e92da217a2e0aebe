#pragma once

#include "dialogs/address/EntryField.h"
#include "platform/ctl/StdSais.h"

#include <QPointer>

namespace address {

// The control library's edit field as the completions see it.
class SaisField : public EntryField {
public:
    explicit SaisField(ctl::StdSais* field) : field_(field) {}

    QString text() const override;
    void setText(const QString& text) override;
    QString valueOnFocus() const override;
    void select(int start, int end) override;
    void selectAllLater() override;

private:
    QPointer<ctl::StdSais> field_;
};

} // namespace address
