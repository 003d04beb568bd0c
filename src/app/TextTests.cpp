/*
 * String helpers that treat only the space character as blank, so tabs and newlines survive,
 * unlike QString::trimmed.
 */
#include "TextTests.h"

namespace opd::app {

QString TrimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

bool IsBlank(const QString& text) {
    return TrimBlanks(text).isEmpty();
}

int TrimmedLength(const QString& text) {
    return int(TrimBlanks(text).size());
}

QString LeftCut(const QString& text, int length) {
    // A negative length gives an empty string; text longer than length is cut to it, and shorter
    // text comes back whole.
    if (length < 0)
        return {};
    return text.size() > length ? text.left(length) : text;
}

} // namespace opd::app
