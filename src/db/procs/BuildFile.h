#pragma once

#include "db/Connection.h"

#include <QString>

// The server procedures of the code-table database (BUILD_FILE) that this module calls, under the
// names the other modules of the hospital system know them by.
namespace opd::db::build_file {

// Search kinds of the shared code search that the registry uses.
inline constexpr int addressSearchKind = 7;
inline constexpr int serviceSearchKind = 3;

// Kind 7: every address as "Town, Province" (column Address) with its ZipCode, ordered by Address;
// a non-empty text keeps the addresses that begin with it, regardless of case. Other kinds throw DbError.
ResultSet global_SearchAddress(Connection& c, const QString& text, int kind);

// Kind 3: the active services (columns Service, serviceid) ordered by Service; a non-empty text keeps
// those that begin with it, regardless of case. Other kinds throw DbError.
ResultSet global_SearchService(Connection& c, const QString& text, int kind);

// Today's holidays on the server clock (columns HolidayName, HolidayGreeting): a holiday dated today, or
// a fixed holiday whose month and day are today's. No row on an ordinary day.
ResultSet Build_GetHolidayToday(Connection& c);

// A row when the company account has its own list of items and rates.
ResultSet spBuild_CanAddItems(Connection& c, const QString& accountNumber);

// The company's own rate of an item (column RateA); no row when it has none.
ResultSet spBuild_GetItemRate(Connection& c, const QString& accountNumber, const QString& revenueCode,
                              const QString& itemCode);

// --- examinations, services and what prices them ------------------------------------------------

// The code search's examination and service listings (numbers as in catalogue::examTables: 18
// laboratory, 29 X-ray, 20 nuclear medicine, 14 CT, 27 ultrasound, 17 heart station, 23 physical
// therapy, 25 respiratory, 12 audiometry, 21 other revenues). Columns of the pick record: ResultCode,
// the listing's description column (LabExam, XrayExam, ...), RateA .. RateI, RateSA, RateF, RateG (NULL
// when the item has no price for that class), and LabSectionID (18), OtherSectionID (21, 25), Fixrate
// (21). Only active items. A non-empty sectionId keeps the items of that department (listings 21 and
// 25). Other listing numbers throw DbError.
//
// The active items whose name begins with text (regardless of case; a prefix, not a pattern), by name,
// at most limit rows; an empty text lists from the beginning.
ResultSet global_SearchExam(Connection& c, int listing, const QString& text, const QString& sectionId,
                            int limit);
// The active item with exactly this code (no row when there is none).
ResultSet global_FindExam(Connection& c, int listing, const QString& code, const QString& sectionId);

// Every active examination and service of every department whose name begins with text (not empty),
// by name, at most limit rows: RevenueID, ResultCode, Description and the rate columns.
ResultSet global_SearchCatalogue(Connection& c, const QString& text, int limit);

// The laboratory section of an examination (column LabSectionID, trimmed, empty when it has none);
// no row for an unknown examination.
ResultSet GetLabSectionID(Connection& c, const QString& labExamId);
// Whether the laboratory examination is marked up automatically (column Automarkup, "Y" or "N");
// no row for an unknown examination.
ResultSet spBuild_ValidateLabAutoMarkUp(Connection& c, const QString& labExamId);
// Whether the laboratory examination is special (column isSpecial): no discount applies to it.
ResultSet LabExamIsSpecial(Connection& c, const QString& labExamId);
// The specimens of a laboratory examination (columns SpecimenID, Specimen), by specimen.
ResultSet LabSpecimensOfExam(Connection& c, const QString& labExamId);

// Whether the code is an OPD-active revenue (department) code.
bool CheckDepartment(Connection& c, const QString& revenueId);
// Whether the department sells packages (its lines may carry package components).
bool IsPackageDepartment(Connection& c, const QString& revenueId);

// The stock location of a department (column LocationID, empty when it keeps no stock); no row for an
// unknown department.
ResultSet Check_LocationID(Connection& c, const QString& revenueId);
// The revenue code a stock-card line of the department carries (StockCardRevenueID), for a department
// that keeps stock (has a location); empty otherwise. Issues and their returns write the same code.
QString StockCardRevenueID(Connection& c, const QString& revenueId);
// The components of a package that are taken from a stock location, when the department sells packages:
// RevenueID, SummaryCode, ItemID, Quantity, Amount (0 when none), LocationID, PackageID. No row otherwise.
ResultSet Check_If_Package(Connection& c, const QString& revenueId, const QString& packageId);

// The discount percentage of a discount type for a department (column Rate); no row when none.
ResultSet DiscountRate(Connection& c, const QString& discountType, const QString& revenueId);
// The discount types whose type or description begins with text: DiscountType, Description.
ResultSet DiscountTypes(Connection& c, const QString& text);
// The discount types: the credit revenue codes of the discount group (columns RevenueID, ItemDesc), by
// name; a non-empty text keeps those whose code or name begins with it.
ResultSet DiscountTypeCodes(Connection& c, const QString& text);
// The doctor's active fees (columns Description, Amount) by description.
ResultSet DoctorFees(Connection& c, const QString& doctorId);
// The doctor of the code: columns LastName, FirstName, MiddleName (trimmed, never NULL); no row for an
// unknown or empty code.
ResultSet Doctor(Connection& c, const QString& doctorId);

} // namespace opd::db::build_file
