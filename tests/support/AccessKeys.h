#pragma once

// The access keys (Alt + letter) of a window: every label, button, group box and tab title that
// carries one. Two controls of one window with the same key send Alt to the wrong one.
#include <QAbstractButton>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QStringList>
#include <QTabWidget>

namespace opd::test {

// The keys used more than once among the controls shown together, each with the texts that use it, as
// "X: text, text"; empty when every key is unique. A control on a tab page not shown has no key until
// its page is shown: try each page.
inline QStringList duplicateAccessKeys(const QWidget* window) {
    QHash<QChar, QStringList> owners;
    static const QRegularExpression key(QStringLiteral("&([^&])"));
    const auto note = [&](const QWidget* w, const QString& text) {
        if (!w->isVisibleTo(window))
            return;
        const auto m = key.match(text);
        if (m.hasMatch())
            owners[m.captured(1).at(0).toUpper()] << text;
    };
    for (const QLabel* label : window->findChildren<QLabel*>())
        note(label, label->text());
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        note(button, button->text());
    for (const QGroupBox* box : window->findChildren<QGroupBox*>())
        note(box, box->title());
    for (const QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                note(tabs, tabs->tabText(i));
    QStringList duplicates;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            duplicates << QString(it.key()) + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    duplicates.sort();
    return duplicates;
}

} // namespace opd::test
