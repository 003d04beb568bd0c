#pragma once

#include <QString>

// The one spelling of a patient's name, whichever way it reaches the program: typed into any name box,
// pasted, saved by the registration service or read from an import file.
namespace opd::app {

// One letter as a name keeps it: a capital without accents (É -> E, ç -> C), Ñ kept as Ñ (ñ -> Ñ).
// Anything that is not a letter comes back unchanged.
QChar foldNameLetter(QChar ch);

// A whole name: letters folded as above; the apostrophe (and its typographic forms) left out, as other
// modules read these names; each run of tabs and line breaks (with blanks beside it) becomes one blank;
// other control characters removed. Blanks at the ends are kept, so that a box being typed into is not
// disturbed; the service trims them.
QString normaliseName(const QString& text);

} // namespace opd::app
