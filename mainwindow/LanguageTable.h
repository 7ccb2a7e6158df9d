#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One text table: a list of lines in which a key line is followed by the line
// of its text. Lookup compares whole lines without regard to letter case and
// searches every line, comments and texts included, so a text that happens to
// equal the key yields the line after that text.
class LLanguageTable {
public:
    explicit LLanguageTable(std::span<const std::string_view> lines);

    // The line after the first line equal to key. When no line matches, or
    // the match is the last line, the table's first line, so that a control
    // shows a visible marker instead of an empty caption. An empty table
    // yields an empty text.
    std::string_view Text(std::string_view key) const;

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    // Case-folded line -> index of its first occurrence.
    std::unordered_map<std::string, std::size_t> firstIndex_;
};
