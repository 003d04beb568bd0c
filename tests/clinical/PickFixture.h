/*
 * Extends the order hospital with an examination for each department table, department names, more
 * nurse-side departments and VA rates of 111, so that pick windows have something in every
 * section. TestDesk plays the nurse's order section. It owns an OrderPicking wired back to itself,
 * answers remarks questions from a set value, and records every orders-changed call and every
 * uncheck request. Tests read those fields afterwards. fillPickHospital must run on the connection
 * before a TestDesk's picking queries it.
 */
#pragma once

// The order hospital with every department's examinations: one or two in each examination department's own
// table, the women's centre, eye care and neurology among the other revenues, their department names, VA
// rates of 111 for the VA account, and a desk that stands in for the nurse's order section.
#include "OrderFixture.h"
#include "clinical/OrderDesk.h"

namespace opd::test {

// Runs fillOrderHospital first, so the visit, laboratory, X-ray and ultrasound rows are all there
// too.
inline void fillPickHospital(db::Connection& c) {
    fillOrderHospital(c);
    // Each entry is table, id column, name column, code, name and RateA; RateH is RateA plus 100,
    // so PT01 at 250 gets RateH 350.
    const QList<QStringList> exams = {
        {"tbCoPTExam", "PTExamID", "PTExam", "PT01", "GAIT TRAINING", "250"},
        {"tbCoPTExam", "PTExamID", "PTExam", "PT02", "ULTRASOUND THERAPY", "300"},
        {"tbCoCTExam", "CTExamID", "ctExam", "CT01", "CT BRAIN PLAIN", "3000"},
        {"tbCoNuclearExam", "NuclearExamID", "nuclearExam", "NU01", "THYROID SCAN", "2500"},
        {"tbCoHSExam", "HSExamID", "hsExam", "HS01", "ECG 12 LEADS", "350"},
        {"tbCoAudioExam", "AudioExamID", "AudioExam", "AU01", "PURE TONE AUDIOMETRY", "950"},
    };
    // Table and column names are spliced into the SQL by arg, while the code, name and rates are
    // bound as parameters.
    for (const QStringList& e : exams)
        c.execute(QStringLiteral("INSERT INTO build_file.%1 (%2, %3, RateA, RateH) VALUES (?, ?, ?, ?)")
                      .arg(e[0], e[1], e[2]),
                  {e[3], e[4], e[5].toDouble(), e[5].toDouble() + 100});
    c.execute(QStringLiteral(
        "INSERT INTO build_file.tbCoRTSExam (RTSExamID, RtsExam, OtherSectionID, RateA, RateH) "
        "VALUES ('PA01', 'SPIROMETRY', 'PA', 800, 900)"));
    // Neurology has two items here, NE01 and NE02, and the women's centre and eye care one each.
    c.execute(QStringLiteral(
        "INSERT INTO build_file.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, RateA, "
        "RateH) VALUES "
        "('WC01', 'PAP SMEAR', 'WC', 450, 550), ('LR01', 'TONOMETRY', 'LR', 350, 450), "
        "('NE01', 'EEG ROUTINE', 'NE', 3500, 3600), ('NE02', 'ELECTROMYOGRAPHY', 'NE', 5500, 5600)"));
    // The doubled quote is SQL's escape for an apostrophe; this table spells WC "CENTER" while
    // tbNurseOtherExams below spells it "CENTRE".
    c.execute(
        QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName) VALUES "
                       "('LB', 'LABORATORY'), ('XR', 'X-RAY'), ('US', 'ULTRASOUND'), ('CT', 'CT SCAN'), "
                       "('NE', 'NEUROLOGY'), ('WC', 'WOMEN''S CENTER')"));
    // These add to the PT, CT and NE rows that fillOrderHospital already put into
    // tbNurseOtherExams.
    c.execute(QStringLiteral("INSERT INTO station.tbNurseOtherExams (RevenueID, ItemName) VALUES "
                             "('PA', 'PULMONARY'), ('NU', 'NUCLEAR MEDICINE'), ('HS', 'HEART STATION'), "
                             "('AU', 'AUDIOMETRY'), ('WC', 'WOMEN''S CENTRE'), ('LR', 'EYE CARE')"));
    // The first two letters of each code give its revenue id, so PT01 becomes revenue PT item
    // PT01; PT02 and NE02 get no VA rate.
    for (const char* code : {"PT01", "CT01", "PA01", "NU01", "HS01", "AU01", "WC01", "LR01", "NE01"})
        c.execute(
            QStringLiteral("INSERT INTO patient_data.tbVARate (AccountNum, RevenueID, ItemID, LocationID, "
                           "VARate) VALUES ('VA1', ?, ?, '', 111)"),
            {QString::fromLatin1(code).left(2), QString::fromLatin1(code)});
}

// The nurse's order section as the pick windows and the request entry see it.
class TestDesk : public clinical::OrderDesk {
  public:
    // The picking object gets the desk itself as its desk and a two-string predicate that always
    // answers false.
    TestDesk(db::Connection& c, const app::SiteSettings& settings, const charges::TimeRateRules& rules,
             app::Messages& messages)
        : picking_(c, settings, rules, messages, *this,
                   [](const QString&, const QString&) { return false; }) {}

    // answer is returned by askRemarks, asked logs "dept code" per question, removed gathers the
    // lines of every ordersChanged call, unchecked logs items passed to uncheckOtherDepartment,
    // and changes counts ordersChanged calls.
    clinical::OrderRemarks answer;
    QStringList asked; // "dept code"
    QList<clinical::OrderLine> removed;
    QStringList unchecked;
    int changes = 0;

    clinical::OrderPicking& picking() override { return picking_; }
    clinical::OrderRemarks askRemarks(const QString& examId, const QString& deptId) override {
        asked << deptId + QLatin1Char(' ') + examId;
        return answer;
    }
    // Counting calls as well as gathering lines lets a test tell one call with two lines from two
    // calls with one each.
    void ordersChanged(const QList<clinical::OrderLine>& lines) override {
        removed += lines;
        ++changes;
    }
    void uncheckOtherDepartment(const QString& item) override { unchecked << item; }

  private:
    clinical::OrderPicking picking_;
};

} // namespace opd::test
