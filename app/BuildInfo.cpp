/*
 * Joins the name, the version and, when not empty, the commit into one line.
 */
#include "app/BuildInfo.h"

namespace kestra {

std::string BuildInfo::VersionLine() {
    std::string line = Name();
    line += ' ';
    line += Version();
    if (*Commit()) {
        line += " (commit ";
        line += Commit();
        line += ')';
    }
    return line;
}

}  // namespace kestra
