/*
 * Checks a scanned source tree against the include rules and words each breach as one line of
 * text. Three checks work on the same SourceTree: one compares the ranks of top folders, one looks
 * for cycles in a graph of folders, and one follows quoted includes from logic files down to Qt
 * headers. checkTree joins their results. Includes without a target play no part in the first two
 * checks, and the third looks at bracketed ones only to find their Qt module.
 */
#include "LayerCheck.h"
#include "LayerRules.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace layers {

namespace {

std::string where(const std::string& file, const Include& inc)
{
    const std::string quoted = inc.quoted ? "\"" + inc.text + "\"" : "<" + inc.text + ">";
    return file + ":" + std::to_string(inc.line) + " includes " + quoted;
}

// The index is the height of the layer, 0 being the lowest; folders of one layer share it. No
// value means that no layer lists the folder.
std::optional<size_t> rankOf(const Rules& rules, const std::string& top)
{
    for (size_t i = 0; i < rules.order.size(); ++i)
        if (std::find(rules.order[i].begin(), rules.order[i].end(), top) != rules.order[i].end())
            return i;
    return std::nullopt;
}

bool isLogic(const Rules& rules, const std::string& folder)
{
    for (const std::string& entry : rules.logicFolders) {
        if (entry.size() > 2 && entry.compare(entry.size() - 2, 2, "/*") == 0) {
            const std::string parent = entry.substr(0, entry.size() - 1);
            if (folder.compare(0, parent.size(), parent) == 0)
                return true;
        } else if (folder == entry) {
            return true;
        }
    }
    return false;
}

// The Qt module a bracketed header belongs to; empty when it is no Qt header.
std::string qtModuleOf(const Rules& rules, const std::string& header)
{
    const auto slash = header.find('/');
    // The part before the slash is the module: "QtCore/QDate" gives "QtCore", while "sys/stat.h"
    // gives an empty string.
    if (slash != std::string::npos)
        return header.compare(0, 2, "Qt") == 0 ? header.substr(0, slash) : std::string();
    std::error_code ignored; // a missing Qt folder only means: not a Qt header
    // Covers a header named like its module, as <QtWidgets>, which stands for the whole module.
    if (header.compare(0, 2, "Qt") == 0 && fs::is_directory(rules.qtHeaders / header, ignored))
        return header;
    // Other names, such as <vector>, leave here without a search through the module folders.
    if (header.empty() || header[0] != 'Q')
        return {};
    // QtCore is tried first, which spares its headers the walk over the modules.
    if (fs::exists(rules.qtHeaders / "QtCore" / header, ignored))
        return "QtCore";
    for (const auto& module : fs::directory_iterator(rules.qtHeaders, ignored))
        if (fs::exists(module.path() / header, ignored))
            return module.path().filename().string();
    return {};
}

// Folder graph: for each folder the folders its files include, with the
// first include that says so.
using Graph = std::map<std::string, std::map<std::string, std::string>>;

Graph folderGraph(const SourceTree& tree)
{
    Graph graph;
    for (const auto& [file, includes] : tree.files) {
        const std::string from = folderOf(file);
        for (const Include& inc : includes) {
            if (inc.target.empty())
                continue;
            const std::string to = folderOf(inc.target);
            // Includes within one folder make no edge, so no folder points to itself. emplace
            // keeps the first reason found for a pair. A folder that includes no other folder gets
            // no key of its own, only a place among the targets of others.
            if (to != from)
                graph[from].emplace(to, where(file, inc));
        }
    }
    return graph;
}

// Strongly connected components of more than one folder (Tarjan).
std::vector<std::vector<std::string>> cyclicGroups(const Graph& graph)
{
    // index numbers the folders in the order they are first visited; low is the smallest index
    // known to be reachable through folders still on the stack.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> groups;
    int next = 0;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        const auto edges = graph.find(v);
        // A folder that is only included by others has no entry in the graph and so no edges to
        // follow.
        if (edges != graph.end()) {
            for (const auto& [w, why] : edges->second) {
                if (!index.count(w)) {
                    visit(w);
                    // With a -> b -> c -> a the indexes are 0, 1 and 2. The edge from c back to a
                    // sets low[c] to 0, and this line hands the 0 up to b and then a.
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        }
        // Only the first visited folder of a group keeps low equal to index. The others stay on
        // the stack until that one takes them off, down to itself.
        if (low[v] != index[v])
            return;
        std::vector<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.push_back(w);
        } while (w != v);
        // A group of one is no cycle, since the graph has no edge from a folder to itself.
        if (group.size() > 1)
            groups.push_back(group);
    };
    for (const auto& [v, edges] : graph)
        if (!index.count(v))
            visit(v);
    return groups;
}

// The shortest way round from `start` back to itself inside its group.
std::vector<std::string> loopThrough(const Graph& graph, const std::vector<std::string>& group)
{
    const std::set<std::string> members(group.begin(), group.end());
    // The set is sorted, so the loop starts at the smallest name whatever order the group was
    // found in, and the message stays the same from run to run.
    const std::string start = *members.begin();
    std::map<std::string, std::string> cameFrom;
    // Breadth-first search: the queue is read by index while it grows, so nearer folders come
    // first and the first way back to start is a shortest one.
    std::vector<std::string> queue{start};
    for (size_t i = 0; i < queue.size(); ++i) {
        // A copy, because push_back below may move the strings of the queue.
        const std::string v = queue[i];
        // at() finds v, since each member of a group of two or more includes another member.
        for (const auto& [w, why] : graph.at(v)) {
            if (!members.count(w))
                continue;
            if (w == start) {
                std::vector<std::string> loop{start};
                // Goes back from v to start, inserting each folder right after start so that the
                // order comes out forwards. For a -> b -> c -> a, v is c: the loop grows from a to
                // a, c, then a, b, c, and start is added at the end.
                for (std::string u = v; u != start; u = cameFrom[u])
                    loop.insert(loop.begin() + 1, u);
                loop.push_back(start);
                return loop;
            }
            // The first way to reach a folder is a shortest one, so later ones do not replace it.
            if (!cameFrom.count(w)) {
                cameFrom[w] = v;
                queue.push_back(w);
            }
        }
    }
    return {start};
}

} // namespace

Rules projectRules(const fs::path& qtHeaders)
{
    return Rules{layerOrder(), logicFolders(), windowModules(), qtHeaders};
}

std::vector<std::string> climbingIncludes(const SourceTree& tree, const Rules& rules)
{
    std::vector<std::string> faults;
    // A set, so that a top folder in no layer is named once, however many files or includes
    // mention it.
    std::set<std::string> unknown;
    for (const auto& [file, includes] : tree.files) {
        const std::string from = topOf(folderOf(file));
        const auto fromRank = rankOf(rules, from);
        if (!fromRank) {
            unknown.insert(from);
            // Without a rank for the includer there is nothing to compare, so its includes are
            // skipped.
            continue;
        }
        for (const Include& inc : includes) {
            if (inc.target.empty())
                continue;
            const std::string to = topOf(folderOf(inc.target));
            const auto toRank = rankOf(rules, to);
            if (!toRank)
                unknown.insert(to);
            else if (*toRank > *fromRank)
                faults.push_back("climb: " + where(file, inc) + " (" + from + " sits below " + to + ")");
            else if (*toRank == *fromRank && to != from)
                faults.push_back("side step: " + where(file, inc) + " (" + from + " and " + to
                                 + " sit side by side)");
        }
    }
    for (const std::string& top : unknown)
        faults.push_back("unknown layer: " + (top.empty() ? std::string("(root)") : top)
                         + " is in no layer of the order");
    return faults;
}

std::vector<std::string> folderCycles(const SourceTree& tree)
{
    const Graph graph = folderGraph(tree);
    std::vector<std::string> faults;
    for (const auto& group : cyclicGroups(graph)) {
        const std::vector<std::string> loop = loopThrough(graph, group);
        std::string path, why;
        // The loop names its first folder at both ends, so n + 1 entries hold n includes, and each
        // step looks up the include that made that edge.
        for (size_t i = 0; i + 1 < loop.size(); ++i) {
            path += loop[i] + " -> ";
            why += (i ? "; " : "") + graph.at(loop[i]).at(loop[i + 1]);
        }
        faults.push_back("cycle: " + path + loop.back() + " (" + why + ")");
    }
    // Puts the lines in order of their text instead of the order in which the search closed the
    // groups.
    std::sort(faults.begin(), faults.end());
    return faults;
}

std::vector<std::string> windowIncludes(const SourceTree& tree, const Rules& rules)
{
    std::vector<std::string> faults;
    for (const auto& [file, includes] : tree.files) {
        if (!isLogic(rules, folderOf(file)))
            continue;
        // Through our own headers, each reached once.
        std::set<std::string> seen{file};
        std::set<std::string> reported;
        // `firstLine` is the include in the logic file where the path began, and `through` the
        // headers passed since. Both are empty at the top level. The fault thus points at the line
        // to change in the logic file, not at the header deep below it.
        std::function<void(const std::string&, const std::string&, const std::string&)> walk =
            [&](const std::string& current, const std::string& firstLine, const std::string& through) {
                for (const Include& inc : tree.files.at(current)) {
                    const std::string line = firstLine.empty() ? where(file, inc) : firstLine;
                    if (!inc.quoted) {
                        const std::string module = qtModuleOf(rules, inc.text);
                        const bool window = std::find(rules.windowModules.begin(), rules.windowModules.end(),
                                                      module) != rules.windowModules.end();
                        // A window header is reported once per logic file, even when several paths
                        // lead to it.
                        if (window && reported.insert(inc.text).second)
                            faults.push_back("window header: " + line
                                             + (through.empty() ? "" : ", which reaches <" + inc.text + "> through "
                                                                           + through)
                                             + " (" + module + ")");
                    } else if (!inc.target.empty() && tree.files.count(inc.target)
                               && seen.insert(inc.target).second) {
                        // `seen` lets each file be entered once, which also ends the walk when
                        // headers include each other.
                        walk(inc.target, line, through.empty() ? inc.target : through + " -> " + inc.target);
                    }
                }
            };
        walk(file, std::string(), std::string());
    }
    return faults;
}

std::vector<std::string> checkTree(const SourceTree& tree, const Rules& rules)
{
    std::vector<std::string> faults = climbingIncludes(tree, rules);
    // Keeps the order of the checks: layers first, then cycles, then window headers.
    for (auto more : {folderCycles(tree), windowIncludes(tree, rules)})
        faults.insert(faults.end(), more.begin(), more.end());
    return faults;
}

} // namespace layers
