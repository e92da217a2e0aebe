#include "LayerRules.h"

namespace layers {

const std::vector<std::vector<std::string>>& layerOrder()
{
    static const std::vector<std::vector<std::string>> order{
        {"platform"},
        {"schema"},
        {"core"},
        {"company"},
        {"dialogs"},
        {"grid"},
        {"printing"},
        {"lists"},
        {"security", "library", "parties", "taxes"},
        {"documents"},
        {"estimate_tools", "purchasing", "jobs", "links", "catalogues", "distributor", "fax", "exchange", "utilities"},
        {"shell"},
        {"app"},
    };
    return order;
}

const std::vector<std::string>& logicFolders()
{
    // The same folders are declared LOGIC in their CMakeLists.txt, where the
    // configuration refuses them any window library.
    static const std::vector<std::string> folders{
        "platform/runtime", "platform/files", "platform/profile", "platform/dao", "platform/dao/*",
        "platform/entry", "schema", "schema/*", "core/errors", "core/format", "core/messages", "core/settings",
        "core/startup", "core/system", "core/tables", "core/taskfile", "company/files", "company/lifecycle",
        "company/services", "company/settings", "printing/values", "lists/sql", "lists/views", "lists/engine",
        "documents/engine",
    };
    return folders;
}

const std::vector<std::string>& windowModules()
{
    static const std::vector<std::string> modules{"QtGui", "QtWidgets", "QtPrintSupport", "QtOpenGL",
                                                  "QtOpenGLWidgets"};
    return modules;
}

} // namespace layers
