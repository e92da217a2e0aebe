#pragma once

#include "IncludeScan.h"

#include <filesystem>
#include <string>
#include <vector>

// The include rules of the tree: no include climbs the layer order or steps
// sideways to another top folder of its layer, folders include each other
// without a cycle, and logic folders reach no window header. Each check
// returns one line per fault, empty when the tree keeps the rule.
namespace layers {

struct Rules {
    std::vector<std::vector<std::string>> order;
    std::vector<std::string> logicFolders; // "x/*" stands for every folder below x
    std::vector<std::string> windowModules;
    std::filesystem::path qtHeaders; // holds QtCore/, QtWidgets/, ...
};

// The project's rules (LayerRules.h) over the Qt headers of the build.
Rules projectRules(const std::filesystem::path& qtHeaders);

std::vector<std::string> climbingIncludes(const SourceTree& tree, const Rules& rules);
std::vector<std::string> folderCycles(const SourceTree& tree);
std::vector<std::string> windowIncludes(const SourceTree& tree, const Rules& rules);

// The three together.
std::vector<std::string> checkTree(const SourceTree& tree, const Rules& rules);

} // namespace layers
