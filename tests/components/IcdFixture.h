/*
 * Writes a twelve-row, tab-separated ICD-10 code list with a header row into a temporary directory
 * when constructed. load passes that file's path to ICDCodeSearch::ensureLoaded. The file lasts as
 * long as the fixture, since the directory and its contents go with dir_.
 */
#pragma once

#include "components/icd/ICDCodeSearch.h"

#include <QFile>
#include <QTemporaryDir>

namespace opd::test {

// A few real ICD-10 rows in the format of the shipped code list, loaded into a test database.
class IcdFixture {
  public:
    IcdFixture() {
        file_ = dir_.filePath(QStringLiteral("icd10cm_codes.tsv"));
        QFile f(file_);
        f.open(QIODevice::WriteOnly);
        // Columns are code, description and billable. Billable is 0 only for the three-character
        // category rows E11 and J20, and 1 for every longer code.
        f.write("code\tdescription\tbillable\n"
                "A09\tInfectious gastroenteritis and colitis, unspecified\t1\n"
                "B950\tStreptococcus, group A, causing diseases classd elswhr\t1\n"
                "E11\tType 2 diabetes mellitus\t0\n"
                "E119\tType 2 diabetes mellitus without complications\t1\n"
                "J20\tAcute bronchitis\t0\n"
                "J200\tAcute bronchitis due to Mycoplasma pneumoniae\t1\n"
                "J209\tAcute bronchitis, unspecified\t1\n"
                "J40\tBronchitis, not specified as acute or chronic\t1\n"
                "J9801\tAcute bronchospasm\t1\n"
                "N400\tBenign prostatic hyperplasia without lower urinry tract symp\t1\n"
                "O80\tEncounter for full-term uncomplicated delivery\t1\n"
                "R509\tFever, unspecified\t1\n");
    }
    QString file() const { return file_; }
    void load(components::ICDCodeSearch& search) const { search.ensureLoaded(file_); }

  private:
    QTemporaryDir dir_;
    QString file_;
};

} // namespace opd::test
