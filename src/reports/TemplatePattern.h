#pragma once

#include <QByteArray>
#include <QString>

namespace opd::reports {

// Reports that share a shape share one template: a report's own file names the shared one and fills
// its slots.
//
//   <pattern file="_VisitStatistics.xml">
//     <parameters>...</parameters>
//     <set name="Title">MONTHLY REPORT BY GENDER</set>
//     <set name="GroupExpr"><![CDATA[CASE m.Sex WHEN 'M' THEN 'MALE' ELSE 'FEMALE' END]]></set>
//   </pattern>
//
// In the shared file {{Name}} takes the slot's text escaped for XML, {{sql:Name}} its text as it is
// (inside a CDATA section), and {{xml:Name}} the slot's child elements; {{xml:parameters}} is the
// report's <parameters> element and {{ReportName}} the report's file name without its extension.
// Every slot the shared file uses must be set; a slot set but never used is refused as well, so a
// misspelt name cannot pass.
class TemplatePattern {
  public:
    // True when the document's root element is <pattern>.
    static bool isPattern(const QByteArray& xml);
    // The shared template filled in; throws ReportError naming the file at fault.
    static QByteArray expand(const QByteArray& xml, const QString& path);
};

} // namespace opd::reports
