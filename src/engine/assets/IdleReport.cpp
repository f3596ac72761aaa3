/*
 * Compares what `FindIdle` reports as unreached with the names read from the page, and reports the
 * differences in both directions. The loops over idle files and types report what no name covers,
 * and set `Matched` on the names that do cover something. The last loop must therefore come after
 * both, when a name still unmatched is out of date.
 */
#include "engine/assets/IdleReport.h"

#include <algorithm>
#include <map>

namespace greenhold {
namespace {

struct Waiting {
    std::string Name;
    int Line = 0;
    bool Matched = false;
};

// The backticked names on the list's lines.
std::vector<Waiting> ReadWaitingList(std::string_view page) {
    std::vector<Waiting> names;
    bool inList = false;
    int line = 0;
    for (std::size_t start = 0; start < page.size();) {
        const std::size_t end = std::min(page.find('\n', start), page.size());
        const std::string_view text = page.substr(start, end - start);
        start = end + 1;
        ++line;
        // Any line that starts with `#` opens or closes the list, so even a `###` heading inside
        // the section ends it.
        if (text.starts_with("#")) inList = text == "## Waiting" || text == "## Only for the tools";
        if (!inList) continue;
        for (std::size_t open = text.find('`'); open != text.npos; open = text.find('`', open)) {
            const std::size_t close = text.find('`', open + 1);
            // Backticks pair up within one line; an odd one at the end names nothing.
            if (close == text.npos) break;
            names.push_back({std::string(text.substr(open + 1, close - open - 1)), line});
            open = close + 1;
        }
    }
    return names;
}

// With its closing slash `templates/raiders/` covers `templates/raiders/a.yaml` but not
// `templates/raiders2.yaml`.
bool Covers(const std::string& name, const std::string& file) {
    return name.ends_with('/') ? file.starts_with(name) : file == name;
}

} // namespace

std::vector<std::string> ReportIdle(Content& content, std::string_view page, const std::string& pageName) {
    std::vector<Waiting> waiting = ReadWaitingList(page);
    const Content::Idle idle = content.FindIdle();
    const std::string folder = content.Folder().filename().string();
    std::vector<std::string> report;

    for (const std::string& file : idle.Files) {
        bool listed = false;
        // Goes on after a match: a file under both `a/` and `a/b/` must mark the two names, or the
        // last loop would report one of them.
        for (Waiting& name : waiting)
            if (name.Name.find('/') != std::string::npos && Covers(name.Name, file)) listed = name.Matched = true;
        if (!listed) report.push_back(fmt::format("{}/{}: nothing that the game needs leads here", folder, file));
    }
    for (const std::type_info* type : idle.Types) {
        const TypeId id(*type);
        bool listed = false;
        for (Waiting& name : waiting)
            if (name.Name == id.Name() || name.Name == id.QualifiedName()) listed = name.Matched = true;
        if (!listed) report.push_back(fmt::format("{}: no content that the game needs makes it", id.QualifiedName()));
    }
    for (const Waiting& name : waiting) {
        if (!name.Matched)
            report.push_back(fmt::format("{}:{}: '{}' is listed as idle, but it is reached or no longer there",
                                         pageName, name.Line, name.Name));
    }
    return report;
}

} // namespace greenhold
