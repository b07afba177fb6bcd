/*
 * Finds the listed name nearest to a mistyped one by computing the edit distance to each candidate
 * and keeping the smallest that passes a length-based limit.
 */
#include "core/closest_name.h"

#include <algorithm>
#include <cctype>

namespace core {

namespace {

char Folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits between the two, a swap of neighbours counted as one (the optimal string alignment distance).
std::size_t Edits(std::string_view a, std::string_view b) {
    const std::size_t columns = b.size() + 1;
    // Cell (i, j) holds the edits between the first i letters of a and the first j of b; the first
    // row and column are pure insertions and deletions.
    std::vector<std::size_t> d((a.size() + 1) * columns);
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * columns + j]; };
    for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = Folded(a[i - 1]) == Folded(b[j - 1]) ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + replace});
            if (i > 1 && j > 1 && Folded(a[i - 1]) == Folded(b[j - 2]) && Folded(a[i - 2]) == Folded(b[j - 1])) {
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
            }
        }
    }
    return at(a.size(), b.size());
}

}  // namespace

std::optional<std::string> ClosestName(std::string_view typed, const std::vector<std::string>& names) {
    std::optional<std::string> closest;
    std::size_t fewest = 0;
    for (const std::string& name : names) {
        const std::size_t edits = Edits(typed, name);
        // For "lsit" and "list" one swap gives 3 against 4 and passes. Two-letter words allow no
        // edit at all, since 3 exceeds 2.
        if (edits * 3 > std::max(typed.size(), name.size())) continue;
        // Strictly fewer, so that an earlier name wins a tie.
        if (!closest || edits < fewest) {
            closest = name;
            fewest = edits;
        }
    }
    return closest;
}

}  // namespace core
