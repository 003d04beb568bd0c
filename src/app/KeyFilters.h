#pragma once

#include <QString>
#include <functional>

// Keystroke filters of the entry fields. Each takes the character code of a key press and returns the
// code to let through; 0 means the key is swallowed.
namespace opd::app {

inline const QString lettersKeySet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00D1.");
// The name editor's boxes: letters, blank, full stop and hyphen.
inline const QString nameEditorKeySet = lettersKeySet + QStringLiteral(" -");
inline const QString digitsKeySet = QStringLiteral("1234567890");

inline constexpr char16_t backspaceKey = 8;
inline constexpr char16_t tabKey = 9;
inline constexpr char16_t enterKey = 13;
inline constexpr char16_t escapeKey = 27;

// a to z become capitals first; the key passes when it is in allowed or is Backspace, Tab, Enter or
// Escape.
char16_t AllowOnlyKeys(const QString& allowed, char16_t key);

// Name fields: the letter folded as names keep it (NameText.h: É -> E, ñ -> Ñ) passes when it is A to
// Z, Ñ, comma, hyphen or space; control keys (below 32) pass unchanged.
char16_t NameKeyFilter(char16_t key);

// a to z become capitals and the apostrophe becomes a back-quote; everything else passes.
char16_t SafeQuoteKey(char16_t key);

// The name editor's boxes: the letter folded as names keep it, then the name editor's set.
char16_t NameEditorKeyFilter(char16_t key);

// Every letter typed as a capital (a to z, and letters beyond ASCII by their own upper case).
char16_t AllUppers(char16_t key);

// A pasted text as the filter lets it be typed: each character filtered, control characters dropped.
QString FilterText(const QString& text, const std::function<char16_t(char16_t)>& filter);

} // namespace opd::app
