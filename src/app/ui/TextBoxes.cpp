/*
 * Helpers that give a QLineEdit its behaviour by wiring signals to lambdas that capture the box,
 * so each helper is called once per box after the box is created. makeNameBox and limitLength keep
 * acting for the box's whole life. completeHospitalNumber acts once, when the caller asks, and
 * reads its result back from the box.
 */
#include "TextBoxes.h"

#include "app/KeyFilters.h"
#include "app/NameText.h"
#include "app/NumberFormat.h"
#include "db/DbError.h"

#include <QLineEdit>
#include <QToolTip>

namespace opd::app {

void makeNameBox(QLineEdit* box, const KeyFilterEventFilter::Filter& filter) {
    KeyFilterEventFilter::install(box, filter);
    QObject::connect(box, &QLineEdit::textEdited, box, [box, filter](const QString& text) {
        const QString kept = FilterText(normaliseName(text), filter);
        if (kept == text)
            return;
        // The cursor stays after what was before it.
        const int cursor = int(FilterText(normaliseName(text.left(box->cursorPosition())), filter).size());
        box->setText(kept);
        box->setCursorPosition(qMin(cursor, int(kept.size())));
    });
}

QString completeHospitalNumber(QLineEdit* box, db::Connection* connection) {
    const QString typed = box->text();
    if (!connection || typed.trimmed().isEmpty())
        return typed;
    try {
        const QString complete = NumberFormat::completeHospitalNumber(*connection, typed);
        if (complete != typed.trimmed())
            box->setText(complete);
    } catch (const db::DbError&) {
    }
    return box->text();
}

QString lengthTip(const QString& fieldName, int length) {
    return QStringLiteral("%1 holds at most %2 characters; the rest was left out.")
        .arg(fieldName)
        .arg(length);
}

void limitLength(QLineEdit* box, int length, const QString& fieldName) {
    if (length <= 0)
        return;
    box->setMaxLength(length);
    QObject::connect(box, &QLineEdit::inputRejected, box, [box, length, fieldName] {
        if (box->text().size() < length)
            return; // refused for another reason than its length
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), lengthTip(fieldName, length), box);
    });
}

} // namespace opd::app
