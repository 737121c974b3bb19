/*
 * Turns an item count into pages and steps the current page round them. The steps are computed in
 * 64 bits, so they cannot overflow an int, and a page size or page count below 1 is taken as 1.
 */
#include "app/maps/ListPaging.h"

#include <algorithm>

int ListPaging::PageCount(std::int64_t count) const {
    const std::int64_t size = std::max(PageSize, 1);
    // With ten per page, 10 items give 1 page and 11 give 2.
    const std::int64_t pages = count <= 0 ? 1 : (count - 1) / size + 1;
    return static_cast<int>(std::min<std::int64_t>(pages, INT32_MAX));
}

void ListPaging::Next(int pageCount) {
    pageCount = std::max(pageCount, 1);
    CurrentPage = static_cast<int>((static_cast<std::int64_t>(CurrentPage) + 1) % pageCount);
}

void ListPaging::Prev(int pageCount) {
    pageCount = std::max(pageCount, 1);
    // Adding the page count first avoids a negative remainder: from page 0 of 7, (0 + 7 - 1) % 7 =
    // 6.
    CurrentPage = static_cast<int>((static_cast<std::int64_t>(CurrentPage) + pageCount - 1) % pageCount);
}

std::string ListPaging::Text(int pageCount) const {
    return std::to_string(CurrentPage + 1) + " / " + std::to_string(pageCount);
}
