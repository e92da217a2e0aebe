#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

class QWidget;

// The windows of later subsystems that the menus open, by name: each
// subsystem registers its entry point ("frmTVA", "frmDFEntete.CodeAGerer",
// "OuvreListe", ...) when it arrives; the menus call them by that name.
namespace menus {

struct EntryCall {
    QWidget* parent = nullptr;  // the main window
    QVariantList arguments;
};
using EntryPoint = std::function<void(const EntryCall&)>;

void registerEntryPoint(const QString& name, EntryPoint entry);
void unregisterEntryPoint(const QString& name);
bool hasEntryPoint(const QString& name);
// False when nobody registered the name yet.
bool callEntryPoint(const QString& name, const EntryCall& call);

} // namespace menus
