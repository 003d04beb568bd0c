#pragma once

#include <QString>

// Small text tests shared by the entry screens. "Blanks" are spaces, as the screens trim them.
namespace opd::app {

// The text without the spaces at either end.
QString TrimBlanks(const QString& text);
// True when the text holds nothing but spaces.
bool IsBlank(const QString& text);
// The length of the text without the spaces at either end.
int TrimmedLength(const QString& text);
// The first length characters when the text is longer, else the text (a negative length gives "").
QString LeftCut(const QString& text, int length);

} // namespace opd::app
