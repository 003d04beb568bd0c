/*
 * Reads a template file into a ReportTemplate and checks it while reading. read opens the file and
 * expands a pattern document through TemplatePattern; parse builds the DOM and passes the <report>
 * root to Reader. Reader walks the elements in document order, checks each element's attributes
 * against an allowed list, and throws ReportError through fail with the element's line on any bad
 * value. Checks look up what was already read, so parameters must come before the data sets that
 * use them, and data sets before the header and sections that name them. Sub-reports are read by
 * the same report method and stored in the parent's subreports map.
 */
#include "TemplateReader.h"

#include "BoundStatement.h"
#include "ReportError.h"
#include "TemplatePattern.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace opd::reports {

namespace {

// "80x150": a paper of 80 by 150 millimetres; an empty size when the text is not one (or is absurd).
QSizeF customPaper(const QString& text) {
    // Splits on lowercase x only, so "80X150" is refused. Width must be 20 to 1000 and height 20
    // to 2000: "80x150" gives 80 × 150, while "10x150" gives an empty size.
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return {};
    bool widthOk = false;
    bool heightOk = false;
    const double width = parts[0].trimmed().toDouble(&widthOk);
    const double height = parts[1].trimmed().toDouble(&heightOk);
    if (!widthOk || !heightOk || width < 20 || height < 20 || width > 1000 || height > 2000)
        return {};
    return {width, height};
}

// Reads one file; every complaint names the file and the line of the element at fault.
class Reader {
  public:
    explicit Reader(QString path) : path_(std::move(path)) {}

    // Never returns, which is why flag and align can end in fail with no return after it.
    [[noreturn]] void fail(const QDomNode& at, const QString& what) const {
        throw ReportError(QStringLiteral("The report template %1 is not valid (line %2): %3")
                              .arg(path_)
                              .arg(at.lineNumber())
                              .arg(what));
    }

    // Misspelt attributes must not pass silently: a template is checked when it is read.
    void allow(const QDomElement& e, const QStringList& names) const {
        // An attribute missing from names throws; an empty list means the element takes no
        // attributes.
        const QDomNamedNodeMap attributes = e.attributes();
        for (int i = 0; i < attributes.count(); ++i) {
            const QString name = attributes.item(i).nodeName();
            if (!names.contains(name))
                fail(e, QStringLiteral("<%1> has no attribute \"%2\".").arg(e.tagName(), name));
        }
    }

    QString required(const QDomElement& e, const QString& name) const {
        // An attribute holding only spaces counts as missing; the value returned is trimmed.
        if (!e.hasAttribute(name) || e.attribute(name).trimmed().isEmpty())
            fail(e, QStringLiteral("<%1> needs the attribute \"%2\".").arg(e.tagName(), name));
        return e.attribute(name).trimmed();
    }

    // A missing attribute gives the fallback; text that is not a number, or a negative value,
    // throws, while zero is accepted.
    double number(const QDomElement& e, const QString& name, double fallback) const {
        if (!e.hasAttribute(name))
            return fallback;
        bool ok = false;
        const double n = e.attribute(name).toDouble(&ok);
        if (!ok || n < 0)
            fail(e, QStringLiteral("\"%1\" must be a number, not \"%2\".").arg(name, e.attribute(name)));
        return n;
    }

    // Accepts exactly "true" or "false"; "True" or "1" throws.
    bool flag(const QDomElement& e, const QString& name, bool fallback) const {
        if (!e.hasAttribute(name))
            return fallback;
        const QString v = e.attribute(name);
        if (v == QLatin1String("true"))
            return true;
        if (v == QLatin1String("false"))
            return false;
        fail(e, QStringLiteral("\"%1\" must be true or false.").arg(name));
    }

    Align align(const QDomElement& e, Align fallback) const {
        const QString v = e.attribute(QStringLiteral("align"));
        // An empty align attribute counts as missing.
        if (v.isEmpty())
            return fallback;
        if (v == QLatin1String("left"))
            return Align::Left;
        if (v == QLatin1String("center"))
            return Align::Center;
        if (v == QLatin1String("right"))
            return Align::Right;
        fail(e, QStringLiteral("align must be left, center or right."));
    }

    // Starts from the caller's defaults and overrides only the attributes present.
    TextStyle style(const QDomElement& e, TextStyle fallback) const {
        fallback.size = number(e, QStringLiteral("size"), fallback.size);
        fallback.bold = flag(e, QStringLiteral("bold"), fallback.bold);
        fallback.italic = flag(e, QStringLiteral("italic"), fallback.italic);
        return fallback;
    }

    static QString text(const QDomElement& e) {
        // Line breaks and indentation of the file are not part of a caption.
        return e.text().simplified();
    }

    static QList<QDomElement> children(const QDomElement& e) {
        QList<QDomElement> list;
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            list << c;
        return list;
    }

    // Reads a <report> or <subreport> element. A sub-report takes only a name and no page
    // settings, and its header or footer falls to the final branch as unexpected.
    std::shared_ptr<ReportTemplate> report(const QDomElement& root, bool isSubreport) {
        auto t = std::make_shared<ReportTemplate>();
        t->path = path_;
        t->name = required(root, QStringLiteral("name"));
        if (isSubreport) {
            allow(root, {QStringLiteral("name")});
        } else {
            allow(root, {QStringLiteral("name"), QStringLiteral("paper"), QStringLiteral("orientation"),
                         QStringLiteral("margin")});
            // Letter is the default; named sizes are tried before a custom size.
            const QString paper = root.attribute(QStringLiteral("paper"), QStringLiteral("Letter"));
            if (paper == QLatin1String("Letter"))
                t->page.size = QPageSize::Letter;
            else if (paper == QLatin1String("A4"))
                t->page.size = QPageSize::A4;
            else if (paper == QLatin1String("Legal"))
                t->page.size = QPageSize::Legal;
            else if (const QSizeF custom = customPaper(paper); !custom.isEmpty())
                t->page.customMm = custom;
            else
                fail(root, QStringLiteral("paper must be Letter, A4, Legal or a size in millimetres such "
                                          "as 80x150."));
            const QString orientation =
                root.attribute(QStringLiteral("orientation"), QStringLiteral("portrait"));
            if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
                fail(root, QStringLiteral("orientation must be portrait or landscape."));
            t->page.landscape = orientation == QLatin1String("landscape");
            t->page.marginMm = number(root, QStringLiteral("margin"), t->page.marginMm);
        }

        for (const QDomElement& e : children(root)) {
            const QString tag = e.tagName();
            if (tag == QLatin1String("parameters")) {
                parameters(e, *t, isSubreport);
            } else if (tag == QLatin1String("dataset")) {
                allow(e, {QStringLiteral("name")});
                // The SQL is the element's trimmed text.
                DataSet d{required(e, QStringLiteral("name")), e.text().trimmed()};
                if (d.sql.isEmpty())
                    fail(e, QStringLiteral("the data set %1 has no SQL.").arg(d.name));
                // Names compare without case, so "Visits" and "visits" clash.
                if (t->dataset(d.name))
                    fail(e, QStringLiteral("the data set %1 is declared twice.").arg(d.name));
                QStringList used;
                try {
                    // A parse error in the SQL is thrown again with this element's line.
                    used = BoundStatement::parameterNames(d.sql);
                } catch (const ReportError& error) {
                    fail(e, error.message());
                }
                // Each :Name must already be declared; the lookup ignores case.
                for (const QString& name : used)
                    if (t->parameterIndex(name) < 0)
                        fail(e,
                             QStringLiteral("the data set %1 names the unknown parameter :%2 (parameters are "
                                            "declared before the data sets).")
                                 .arg(d.name, name));
                t->datasets << d;
            } else if (tag == QLatin1String("header") && !isSubreport) {
                header(e, *t);
            } else if (tag == QLatin1String("footer") && !isSubreport) {
                allow(e, {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")});
                t->footer.left = e.attribute(QStringLiteral("left"));
                t->footer.center = e.attribute(QStringLiteral("center"));
                // With no right attribute the default page text stays; right="" clears it, which
                // makes the footer empty when left and center are also absent.
                t->footer.right = e.attribute(QStringLiteral("right"), t->footer.right);
            } else if (tag == QLatin1String("body")) {
                allow(e, {});
                for (const QDomElement& s : children(e))
                    t->body << section(s, *t);
            } else {
                fail(e, QStringLiteral("unexpected element <%1>.").arg(tag));
            }
        }
        return t;
    }

    void parameters(const QDomElement& e, ReportTemplate& t, bool isSubreport) {
        allow(e, {});
        for (const QDomElement& p : children(e)) {
            if (p.tagName() != QLatin1String("parameter"))
                fail(p, QStringLiteral("<parameters> holds only <parameter> elements."));
            // Only a sub-report's parameters may take a link.
            allow(p, isSubreport ? QStringList{QStringLiteral("name"), QStringLiteral("type"),
                                               QStringLiteral("default"), QStringLiteral("link")}
                                 : QStringList{QStringLiteral("name"), QStringLiteral("type"),
                                               QStringLiteral("default")});
            ParameterField f;
            f.name = required(p, QStringLiteral("name"));
            const QString type = p.attribute(QStringLiteral("type"), QStringLiteral("text"));
            if (type == QLatin1String("text"))
                f.type = ParameterType::Text;
            else if (type == QLatin1String("date"))
                f.type = ParameterType::Date;
            else if (type == QLatin1String("number"))
                f.type = ParameterType::Number;
            else
                fail(p, QStringLiteral("a parameter's type is text, date or number."));
            // The default is kept as the attribute's text, whatever the type.
            if (p.hasAttribute(QStringLiteral("default")))
                f.defaultValue = p.attribute(QStringLiteral("default"));
            f.link = p.attribute(QStringLiteral("link"));
            // Duplicate names are found without regard to case.
            if (t.parameterIndex(f.name) >= 0)
                fail(p, QStringLiteral("the parameter %1 is declared twice.").arg(f.name));
            t.parameters << f;
        }
    }

    void header(const QDomElement& e, ReportTemplate& t) {
        allow(e, {QStringLiteral("hospital"), QStringLiteral("logo"), QStringLiteral("space"),
                  QStringLiteral("dataset")});
        t.header.dataset = e.attribute(QStringLiteral("dataset"));
        // The header's data set must already be declared.
        requireDataset(e, t, t.header.dataset);
        t.header.hospital = flag(e, QStringLiteral("hospital"), true);
        t.header.logo = flag(e, QStringLiteral("logo"), true);
        t.header.spaceMm = number(e, QStringLiteral("space"), 0);
        for (const QDomElement& c : children(e)) {
            allow(c, {});
            if (c.tagName() == QLatin1String("title"))
                t.header.title = text(c);
            else if (c.tagName() == QLatin1String("subtitle"))
                t.header.subtitles << text(c);
            else
                fail(c, QStringLiteral("<header> holds <title> and <subtitle> only."));
        }
    }

    void requireDataset(const QDomElement& e, const ReportTemplate& t, const QString& name) const {
        // An empty name always passes.
        if (!name.isEmpty() && !t.dataset(name))
            fail(e, QStringLiteral("there is no data set named %1 (data sets are declared before the body).")
                        .arg(name));
    }

    Section section(const QDomElement& e, ReportTemplate& t) {
        Section s;
        const QString tag = e.tagName();
        // The dataset attribute is checked for every kind, but kinds whose allowed list lacks it
        // then throw in allow.
        s.dataset = e.attribute(QStringLiteral("dataset"));
        requireDataset(e, t, s.dataset);
        const QStringList textAttributes = {QStringLiteral("dataset"), QStringLiteral("size"),
                                            QStringLiteral("bold"), QStringLiteral("italic"),
                                            QStringLiteral("align")};
        if (tag == QLatin1String("title") || tag == QLatin1String("text")) {
            allow(e, textAttributes);
            s.kind = tag == QLatin1String("title") ? Section::Kind::Title : Section::Kind::Text;
            const bool title = s.kind == Section::Kind::Title;
            // Titles default to 13 pt bold and centred, text to 10 pt and left.
            s.style = style(e, title ? TextStyle{13, true, false} : TextStyle{10, false, false});
            s.align = align(e, title ? Align::Center : Align::Left);
            s.text = text(e);
        } else if (tag == QLatin1String("fields")) {
            allow(e, {QStringLiteral("dataset"), QStringLiteral("columns"), QStringLiteral("size")});
            s.kind = Section::Kind::Fields;
            // A fraction is cut by the cast and anything below 1 becomes 1: 2.7 gives 2 and 0
            // gives 1.
            s.columns = std::max(1, static_cast<int>(number(e, QStringLiteral("columns"), 2)));
            s.style = style(e, TextStyle{9, false, false});
            for (const QDomElement& f : children(e)) {
                allow(f, {QStringLiteral("label")});
                if (f.tagName() != QLatin1String("field"))
                    fail(f, QStringLiteral("<fields> holds only <field> elements."));
                // A missing label is empty.
                s.fields << FieldItem{f.attribute(QStringLiteral("label")), text(f)};
            }
        } else if (tag == QLatin1String("table")) {
            allow(e, {QStringLiteral("dataset"), QStringLiteral("highlight-field"),
                      QStringLiteral("highlight-value"), QStringLiteral("size")});
            s.kind = Section::Kind::Table;
            if (s.dataset.isEmpty())
                fail(e, QStringLiteral("a <table> needs a dataset."));
            s.style = style(e, TextStyle{8, false, false});
            s.table.highlightField = e.attribute(QStringLiteral("highlight-field"));
            s.table.highlightValue = e.attribute(QStringLiteral("highlight-value"));
            table(e, s.table);
        } else if (tag == QLatin1String("chart")) {
            allow(e, {QStringLiteral("dataset"), QStringLiteral("title"), QStringLiteral("category"),
                      QStringLiteral("value"), QStringLiteral("kind")});
            s.kind = Section::Kind::Chart;
            if (s.dataset.isEmpty())
                fail(e, QStringLiteral("a <chart> needs a dataset."));
            const QString kind = e.attribute(QStringLiteral("kind"), QStringLiteral("bar"));
            if (kind != QLatin1String("bar") && kind != QLatin1String("pie"))
                fail(e, QStringLiteral("a chart's kind is bar or pie."));
            // ChartLayout takes title, category, value and kind in this order.
            s.chart =
                ChartLayout{e.attribute(QStringLiteral("title")), required(e, QStringLiteral("category")),
                            required(e, QStringLiteral("value")),
                            kind == QLatin1String("pie") ? ChartLayout::Kind::Pie : ChartLayout::Kind::Bar};
        } else if (tag == QLatin1String("barcode")) {
            allow(e, {QStringLiteral("dataset"), QStringLiteral("value"), QStringLiteral("width"),
                      QStringLiteral("height"), QStringLiteral("align")});
            s.kind = Section::Kind::Barcode;
            s.text = required(e, QStringLiteral("value"));
            // Barcodes default to 50 by 12 millimetres, aligned right.
            s.width = number(e, QStringLiteral("width"), 50);
            s.height = number(e, QStringLiteral("height"), 12);
            s.align = align(e, Align::Right);
        } else if (tag == QLatin1String("spacer")) {
            allow(e, {QStringLiteral("height")});
            s.kind = Section::Kind::Spacer;
            s.height = number(e, QStringLiteral("height"), 5);
        } else if (tag == QLatin1String("line")) {
            allow(e, {});
            s.kind = Section::Kind::Line;
        } else if (tag == QLatin1String("pagebreak")) {
            allow(e, {});
            s.kind = Section::Kind::PageBreak;
        } else if (tag == QLatin1String("signatures")) {
            allow(e, {QStringLiteral("dataset")});
            s.kind = Section::Kind::Signatures;
            for (const QDomElement& g : children(e)) {
                allow(g, {QStringLiteral("name"), QStringLiteral("label")});
                if (g.tagName() != QLatin1String("signature"))
                    fail(g, QStringLiteral("<signatures> holds only <signature> elements."));
                s.signatures << Signature{g.attribute(QStringLiteral("name")),
                                          g.attribute(QStringLiteral("label"))};
            }
        } else if (tag == QLatin1String("subreport")) {
            s.kind = Section::Kind::Subreport;
            // The element's attributes are checked by report, which allows only a name.
            auto sub = report(e, true);
            // A link must name a parameter of this template that has already been read.
            for (const ParameterField& f : sub->parameters)
                if (!f.link.isEmpty() && t.parameterIndex(f.link) < 0)
                    fail(e, QStringLiteral("the sub-report's parameter %1 links to the unknown parameter %2.")
                                .arg(f.name, f.link));
            // Sub-report names are QMap keys, so they must match exactly, case included.
            if (t.subreports.contains(sub->name))
                fail(e, QStringLiteral("the sub-report %1 is declared twice.").arg(sub->name));
            s.subreport = sub->name;
            t.subreports.insert(sub->name, sub);
        } else {
            fail(e, QStringLiteral("unexpected element <%1> in the body.").arg(tag));
        }
        return s;
    }

    void table(const QDomElement& e, TableLayout& layout) {
        for (const QDomElement& c : children(e)) {
            const QString tag = c.tagName();
            if (tag == QLatin1String("column")) {
                allow(c, {QStringLiteral("field"), QStringLiteral("heading"), QStringLiteral("width"),
                          QStringLiteral("type"), QStringLiteral("format"), QStringLiteral("align"),
                          QStringLiteral("aggregate"), QStringLiteral("wrap")});
                Column col;
                col.field = required(c, QStringLiteral("field"));
                col.heading = c.attribute(QStringLiteral("heading"));
                col.width = number(c, QStringLiteral("width"), 1);
                const QString type = c.attribute(QStringLiteral("type"), QStringLiteral("text"));
                // Number columns default to right alignment and all other types to left.
                static const QHash<QString, ColumnType> types = {
                    {QStringLiteral("text"), ColumnType::Text},
                    {QStringLiteral("number"), ColumnType::Number},
                    {QStringLiteral("date"), ColumnType::Date},
                    {QStringLiteral("datetime"), ColumnType::DateTime},
                    {QStringLiteral("time"), ColumnType::Time}};
                if (!types.contains(type))
                    fail(c, QStringLiteral("a column's type is text, number, date, datetime or time."));
                col.type = types.value(type);
                col.format = c.attribute(QStringLiteral("format"));
                col.align = align(c, col.type == ColumnType::Number ? Align::Right : Align::Left);
                col.aggregate = c.attribute(QStringLiteral("aggregate"));
                if (!col.aggregate.isEmpty() && col.aggregate != QLatin1String("count") &&
                    col.aggregate != QLatin1String("sum"))
                    fail(c, QStringLiteral("aggregate is count or sum."));
                // Sums need number columns; count works on any type.
                if (col.aggregate == QLatin1String("sum") && col.type != ColumnType::Number)
                    fail(c, QStringLiteral("only a number column can be summed."));
                col.wrap = flag(c, QStringLiteral("wrap"), false);
                layout.columns << col;
            } else if (tag == QLatin1String("group")) {
                allow(c, {QStringLiteral("field"), QStringLiteral("header"), QStringLiteral("footer")});
                if (!layout.groupField.isEmpty())
                    fail(c, QStringLiteral("a table has one group."));
                layout.groupField = required(c, QStringLiteral("field"));
                layout.groupHeader =
                    c.attribute(QStringLiteral("header"), QStringLiteral("{%1}").arg(layout.groupField));
                layout.groupFooter = c.attribute(QStringLiteral("footer"));
            } else if (tag == QLatin1String("total")) {
                allow(c, {QStringLiteral("label")});
                layout.totalLabel = required(c, QStringLiteral("label"));
            } else if (tag == QLatin1String("empty")) {
                allow(c, {});
                layout.emptyText = text(c);
            } else {
                fail(c, QStringLiteral("unexpected element <%1> in a table.").arg(tag));
            }
        }
        // A table with no column is refused after all its children are read.
        if (layout.columns.isEmpty())
            fail(e, QStringLiteral("a table needs at least one column."));
    }

  private:
    QString path_;
};

} // namespace

std::shared_ptr<const ReportTemplate> TemplateReader::read(const QString& path) {
    QFile file(path);
    // A missing file and one that cannot be opened give separate messages.
    if (!QFileInfo::exists(path))
        throw ReportError(
            QStringLiteral("The report template %1 cannot be found.").arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report template %1 cannot be read: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray xml = file.readAll();
    // A pattern is expanded and parsed as if it were the file, and errors still name the pattern's
    // path.
    if (TemplatePattern::isPattern(xml))
        return parse(TemplatePattern::expand(xml, path), path);
    return parse(xml, path);
}

std::shared_ptr<const ReportTemplate> TemplateReader::parse(const QByteArray& xml, const QString& path) {
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(xml, &error, &line, &column))
        throw ReportError(QStringLiteral("The report template %1 is not valid (line %2): %3")
                              .arg(path)
                              .arg(line)
                              .arg(error));
    const QDomElement root = document.documentElement();
    Reader reader(path);
    // Any root element other than <report> is refused, with the root's line.
    if (root.tagName() != QLatin1String("report"))
        reader.fail(root, QStringLiteral("the root element is <report>."));
    return reader.report(root, false);
}

} // namespace opd::reports
