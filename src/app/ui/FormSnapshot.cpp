/*
 * Walks every descendant widget of root and records one entry per value the user can change, then
 * joins them with the 0x1F separator into a single string. Two snapshots can then be compared as
 * plain text.
 */
#include "FormSnapshot.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace opd::app {

QString formSnapshot(const QWidget* root) {
    QStringList parts;
    // The order is findChildren's, so two snapshots match only when they come from the same widget
    // tree.
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
            if (!line->isReadOnly())
                parts << line->text();
        } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
            if (!plain->isReadOnly())
                parts << plain->toPlainText();
        } else if (const auto* rich = qobject_cast<const QTextEdit*>(w)) {
            if (!rich->isReadOnly())
                parts << rich->toPlainText();
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            // Both the index and the text are kept, so choosing another item with the same text
            // still changes the snapshot.
            parts << QString::number(combo->currentIndex()) + QLatin1Char(':') + combo->currentText();
        } else if (const auto* date = qobject_cast<const QDateTimeEdit*>(w)) {
            parts << date->dateTime().toString(Qt::ISODate);
        } else if (const auto* check = qobject_cast<const QAbstractButton*>(w)) {
            // Only checkable buttons add an entry; plain push buttons hold no value.
            if (check->isCheckable())
                parts << (check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    return parts.join(QChar(0x1f));
}

} // namespace opd::app
