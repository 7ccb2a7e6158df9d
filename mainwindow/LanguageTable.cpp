/*
 * Finds a text by looking up its key in a case-folded index, built once, and returning the line
 * after it.
 */
#include "LanguageTable.h"

namespace {
// Keys are ASCII; folding only ASCII letters leaves UTF-8 texts untouched.
std::string FoldCase(std::string_view s)
{
    std::string folded(s);
    for (char& c : folded) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return folded;
}
}

LLanguageTable::LLanguageTable(std::span<const std::string_view> lines)
    : lines_(lines.begin(), lines.end())
{
    firstIndex_.reserve(lines_.size());
    // try_emplace keeps the index already stored, so the first of several equal lines wins.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        firstIndex_.try_emplace(FoldCase(lines_[i]), i);
}

std::string_view LLanguageTable::Text(std::string_view key) const
{
    if (lines_.empty())
        return {};
    const auto it = firstIndex_.find(FoldCase(key));
    if (it == firstIndex_.end() || it->second + 1 >= lines_.size())
        return lines_.front();
    return lines_[it->second + 1];
}
