#pragma once

#include "app/Money.h"

#include "db/Connection.h"

#include <QDateTime>

// The server procedures of the laboratory database (LABORATORY) that posting charges calls.
namespace opd::db::laboratory {

struct LabRequest {
    QString hospNum;
    QString idNum;
    QString itemId;
    app::Money amount;
    QString userId;
    QString refNum;
    app::Quantity quantity = app::Quantity::units(1);
    QDateTime transDate;
    QString specimenId;
};

// An examination asked of the laboratory by the out-patient department, new ("N").
void lab_appendlabmaster(Connection& c, const LabRequest& request);
// The barcode prefix of a laboratory section ("" when the section has none).
QString Lab_Barcode_GetPrefix(Connection& c, const QString& sectionId);
// The barcode of one specimen of a slip (kept once however many examinations share it).
void Lab_Barcode_Update(Connection& c, const QString& barcode, const QString& refNum,
                        const QString& specimenId, const QString& sectionId);
// Which examination of which visit the barcode labels.
void Lab_Barcode_SaveMaster(Connection& c, const QString& refNum, const QString& idNum,
                            const QString& hospNum, const QString& barcode, const QString& itemId,
                            const QString& specimenId, const QString& sectionId);

} // namespace opd::db::laboratory
