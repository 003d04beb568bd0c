#pragma once

#include "app/Money.h"
#include "charges/PricingService.h"
#include "db/DbError.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace opd::app {
class EntryLines;
class Messages;
struct SiteSettings;
} // namespace opd::app

namespace opd::db {
class Connection;
}

namespace opd::clinical {

// The columns of a pharmacy or central-supply request line. The unit price is kept beside the line so
// that its amount is always its own quantity times its own price.
enum SupplyColumn {
    SupplyNumberColumn = 0,
    SupplyCodeColumn,
    SupplyDescriptionColumn,
    SupplyDosageColumn,
    SupplyQuantityColumn,
    SupplyAmountColumn,
    SupplyRemarksColumn,
    SupplyGenericColumn,   // hidden: "1" a generic medicine, "0" a brand, empty otherwise
    SupplyUnitPriceColumn, // hidden
    SupplyColumnCount
};

enum class SupplyDesk { Pharmacy, CentralSupply };

// A dosage picked from the dosage list: its code and how many a day.
struct DosagePick {
    QString code;
    QString frequency;
};

// The lists the nurse picks from, handed over by the window (or a test).
struct SupplyPickers {
    // The location's item list opened on a name: the code picked, empty when nothing was.
    std::function<QString(const QString& text, const QString& locationId)> drugList;
    // The dosage list opened on a code or name, or on every dosage when nothing was typed: nothing when
    // nothing was picked.
    std::function<std::optional<DosagePick>(const QString& text)> dosage;
};

// The visit the request is for.
struct SupplyVisit {
    QString idNum;
    QString hospNum;
    QString accountNumber;
    QString doctorId; // the attending doctor
};

// What a save wrote.
struct SavedSupplyRequest {
    qint64 transNum = 0;     // 0 when there was no complete line to save
    QStringList requestNums; // one per saved line
};

// A save refused before anything was written; the message tells the nurse why.
class SupplyRequestRefused : public db::DbError {
  public:
    using db::DbError::DbError;
};

// Requesting medicines from the pharmacy and supplies from the central supply for one visit: the line's
// item found by its code or picked from the location's list (or a generic medicine, or a free item "00"
// described by the nurse at the pharmacy), its stock tested when the site requires it, its dosage and
// quantity, and the save of every complete line into the nursing log book in one transaction.
//
// The accept* members are the checks of Enter in a column: true when the cell takes `text` (which they
// may rewrite), false when it does not; each refusal tells the nurse why through the messages.
class SupplyRequest {
  public:
    static const QString codeNotFound;
    static const QString inactiveItem;
    static const QString sameMedicine;
    static const QString sameSupply;
    static const QString dosageNotFound;
    static const QString quantityNotPositive;
    static const QString quantityTooLarge;
    static const QString freeItemCode; // "00"

    static constexpr int maxTyped = 10; // characters the entry box takes in a code or number column
    static constexpr int maxRemarks = 2000; // a line's remarks, as the log book keeps them

    SupplyRequest(db::Connection& connection, const app::SiteSettings& settings, app::Messages& messages,
                  SupplyDesk desk, SupplyPickers pickers);

    SupplyDesk desk() const { return desk_; }
    bool isPharmacy() const { return desk_ == SupplyDesk::Pharmacy; }
    QString revenueId() const; // "PH" or "CS"
    QString caption() const;   // the window's caption
    // The stock location of the department; "20" (pharmacy) or "21" (central supply) when the
    // department names none.
    QString location() const { return location_; }
    // The site prescribes by generic name (tbHospitalInfo.Bygeneric, read when the request opens).
    bool byGeneric() const { return byGeneric_; }

    // The same columns for both desks; the central supply keys no dosage.
    static QStringList headers();
    // Complete: Code, Quantity and Amount (and at the pharmacy, Dosage) hold more than blanks.
    static bool isComplete(const app::EntryLines& lines, int line, SupplyDesk desk);
    static bool isFreeLine(const app::EntryLines& lines, int line);
    static QString money(const app::Money& amount) { return amount.plain(); }

    bool acceptCode(app::EntryLines& lines, int line, QString& text, const SupplyVisit& visit);
    bool acceptDosage(app::EntryLines& lines, int line, QString& text);
    bool acceptQuantity(app::EntryLines& lines, int line, QString& text);

    // Writes every complete line into the nursing log book under one new transaction number, with
    // request numbers "<transaction>-<n>": all lines or none. Throws SupplyRequestRefused (a line that
    // cannot be saved as it stands, such as stock that ran out meanwhile) or db::DbError; then nothing
    // was written and the lines are as they were.
    SavedSupplyRequest save(const app::EntryLines& lines, const SupplyVisit& visit,
                            const QString& employeeCode, const QString& stationCode);

  private:
    struct Item {
        QString code;
        QString name;
        bool active = false;
        app::Money priceIn;
        app::Money priceOut;
    };
    struct Generic {
        QString code;
        QString name;
        QString classification;
    };

    std::optional<Item> findItem(const QString& code) const;
    std::optional<Generic> findGeneric(const QString& code) const;
    charges::PriceQuote priceOf(const Item& item, const SupplyVisit& visit) const;
    bool isDuplicate(const app::EntryLines& lines, int line, const QString& code) const;
    bool takeItem(app::EntryLines& lines, int line, QString& text, const Item& item, const SupplyVisit& visit,
                  bool prescribedAsNeeded);
    bool takeGeneric(app::EntryLines& lines, int line, QString& text, const Generic& generic);
    QString stockRefusal(const QString& code, const QString& name, const app::Quantity& quantity) const;
    static QString stockMessage(const QString& name, double onHand);
    void reprice(app::EntryLines& lines, int line) const;

    db::Connection& connection_;
    const app::SiteSettings& settings_;
    app::Messages& messages_;
    SupplyDesk desk_;
    SupplyPickers pickers_;
    QString location_;
    bool byGeneric_ = false;
    charges::TimeRateRules rules_;
    charges::PricingService pricing_;
};

} // namespace opd::clinical
