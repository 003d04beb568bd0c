/*
 * Collects the text items of the laid-out pages in layout order, skipping lines, boxes and images;
 * a page out of range gives an empty list, and allTexts joins every page in turn.
 */
#include "PageDocument.h"

namespace opd::reports {

QStringList PageDocument::texts(int page) const {
    QStringList list;
    if (page < 0 || page >= pageCount())
        return list;
    for (const PageItem& item : pages[static_cast<size_t>(page)].items)
        if (const auto* t = std::get_if<PageText>(&item))
            list << t->text;
    return list;
}

QStringList PageDocument::allTexts() const {
    QStringList list;
    for (int p = 0; p < pageCount(); ++p)
        list << texts(p);
    return list;
}

} // namespace opd::reports
