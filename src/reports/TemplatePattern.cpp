/*
 * Expands a <pattern> document into the full template text. The pattern's <parameters> element and
 * each <set> become named slots; the shared file beside the report is read, and each {{...}}
 * placeholder in it becomes a slot's escaped text, raw text or inner XML. Bad XML, a shared file
 * that cannot be read, an unknown slot and an unused slot each throw ReportError through fail,
 * naming the report's path and a line. The result returns as UTF-8 bytes for the template parser.
 */
#include "TemplatePattern.h"

#include "ReportError.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

namespace opd::reports {

namespace {

[[noreturn]] void fail(const QString& path, int line, const QString& what) {
    throw ReportError(QStringLiteral("The report template %1 is not valid (line %2): %3")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(line)
                          .arg(what));
}

// Writes each child node with no indentation, so the element's own tag is left out; this feeds
// {{xml:Name}}.
QString innerXml(const QDomElement& e) {
    QString text;
    QTextStream out(&text);
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
        n.save(out, 0);
    return text;
}

// {{Name}} text is escaped for &, <, > and " so it can stand in element text or attribute values.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

// A document that does not parse is not a pattern; it goes on to the ordinary parser, which
// reports the XML error.
bool TemplatePattern::isPattern(const QByteArray& xml) {
    QDomDocument document;
    return document.setContent(xml) && document.documentElement().tagName() == QLatin1String("pattern");
}

QByteArray TemplatePattern::expand(const QByteArray& xml, const QString& path) {
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(xml, &error, &line, &column))
        fail(path, line, error);
    const QDomElement root = document.documentElement();
    const QString shared = root.attribute(QStringLiteral("file")).trimmed();
    // The file attribute must be a bare name, so the shared file always lies in the report's own
    // folder.
    if (shared.isEmpty() || shared.contains(QLatin1Char('/')) || shared.contains(QLatin1Char('\\')))
        fail(path, root.lineNumber(), QStringLiteral("<pattern> needs a file beside it (file=\"...\")."));

    struct Slot {
        QString text;
        QString xml;
        int line = 0;
    };
    QHash<QString, Slot> slots;
    // ReportName is the file name without its last extension ("a.b.xml" gives "a.b"). It is marked
    // used at once, so a shared file that never uses it is not refused.
    slots.insert(QStringLiteral("ReportName"), {QFileInfo(path).completeBaseName(), {}, root.lineNumber()});
    QSet<QString> used{QStringLiteral("ReportName")};
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        QString name;
        // <parameters> is kept whole, its tag included, as the slot's xml; its text is empty, so
        // {{parameters}} inserts nothing.
        if (e.tagName() == QLatin1String("parameters")) {
            name = QStringLiteral("parameters");
            QString text;
            QTextStream out(&text);
            e.save(out, 0);
            slots.insert(name, {{}, text, e.lineNumber()});
            continue;
        }
        if (e.tagName() != QLatin1String("set"))
            fail(path, e.lineNumber(), QStringLiteral("<pattern> holds <parameters> and <set> only."));
        name = e.attribute(QStringLiteral("name")).trimmed();
        if (name.isEmpty())
            fail(path, e.lineNumber(), QStringLiteral("<set> needs a name."));
        // A set that repeats an existing slot name is refused, including the preset ReportName.
        if (slots.contains(name))
            fail(path, e.lineNumber(), QStringLiteral("the slot %1 is set twice.").arg(name));
        // Keeps the text for {{Name}} and {{sql:Name}} and the serialised children for
        // {{xml:Name}}.
        slots.insert(name, {e.text(), innerXml(e), e.lineNumber()});
    }

    const QString sharedPath = QFileInfo(path).dir().filePath(shared);
    QFile file(sharedPath);
    if (!file.open(QIODevice::ReadOnly))
        fail(path, root.lineNumber(),
             QStringLiteral("the shared template %1 cannot be read.")
                 .arg(QDir::toNativeSeparators(sharedPath)));
    const QString pattern = QString::fromUtf8(file.readAll());

    static const QRegularExpression placeholder(
        QStringLiteral("\\{\\{(?:(sql|xml):)?([A-Za-z][A-Za-z0-9_]*)\\}\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between the previous match and this one.
        out += QStringView(pattern).mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString kind = m.captured(1);
        const QString name = m.captured(2);
        const auto slot = slots.constFind(name);
        if (slot == slots.constEnd())
            fail(path, root.lineNumber(),
                 QStringLiteral("the shared template %1 needs the slot %2.").arg(shared, name));
        used.insert(name);
        if (kind == QLatin1String("xml"))
            out += slot->xml;
        else if (kind == QLatin1String("sql"))
            out += slot->text;
        else
            out += escaped(slot->text);
    }
    // Copies the text after the last placeholder.
    out += QStringView(pattern).mid(from);
    // A slot that is set but never used fails at the line of its <set>.
    for (auto it = slots.constBegin(); it != slots.constEnd(); ++it)
        if (!used.contains(it.key()))
            fail(path, it->line,
                 QStringLiteral("the shared template %1 has no slot %2.").arg(shared, it.key()));
    return out.toUtf8();
}

} // namespace opd::reports
