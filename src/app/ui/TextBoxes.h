#pragma once

#include "KeyFilterEventFilter.h"

#include <QString>

class QLineEdit;

namespace opd::db {
class Connection;
}

namespace opd::app {

// A name box: typed keys pass the filter (KeyFilters.h); a pasted text is given the one spelling of
// names (NameText.h) and then the same filter, so that typing and pasting keep the same name.
void makeNameBox(QLineEdit* box, const KeyFilterEventFilter::Filter& filter);

// The box holds at most `length` characters (its column's size); typing or pasting past it shows a tip
// naming the field and its length, rather than cutting the text without a word.
void limitLength(QLineEdit* box, int length, const QString& fieldName);

// A hospital-number box: a number typed without its leading zeros is completed in the box by the
// site's format (NumberFormat::completeTyped); returns the box's text. A database that cannot be read
// leaves the text as typed (the search that follows reports the failure).
QString completeHospitalNumber(QLineEdit* box, db::Connection* connection);

// The tip limitLength shows.
QString lengthTip(const QString& fieldName, int length);

} // namespace opd::app
