#pragma once

#include <cstdint>
#include <string>

// Page arithmetic of a catalogue panel: a zero-based current page over pages of PageSize items
// that wraps at both ends.
struct ListPaging {
    int CurrentPage = 0;
    int PageSize = 10;

    // (count - 1) / PageSize + 1, truncating: at least one page, also for a count of 0.
    int PageCount(std::int64_t count) const;
    int Offset() const { return CurrentPage * PageSize; }
    void Next(int pageCount);
    void Prev(int pageCount);
    // "3 / 7": the current page counted from 1, then the page count.
    std::string Text(int pageCount) const;
};
