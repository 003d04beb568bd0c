#pragma once

#include "components/Component.h"
#include "db/ResultSet.h"

#include <functional>

namespace opd::components {

class ComponentRegistry;

// What a drug list is opened for.
struct DrugListRequest {
    QString text;       // the beginning of the names listed
    QString locationId; // the stock location whose items are listed
    QString kind;       // "D" medicines, "S" supplies, empty both
    bool byGeneric = false;
    bool inStockOnly = false;
};

// The list of a location's medicines and supplies to pick one from, by brand name (clsListDrugs) or by
// generic name (clsListGeneric). ShowList returns the code picked, empty when nothing was:
// - the text is exactly the code of an item the location keeps: that code, at once;
// - no item's name begins with the text: empty, and no list is shown;
// - otherwise the list opens on the names that begin with the text, with their stock and price.
class clsListDrugs : public Component {
    Q_OBJECT
    Q_PROPERTY(QString DrugsORCSR MEMBER DrugsORCSR)
  public:
    static const QString programIdentifier; // "prjListDrugs.clsListDrugs"

    // Shows the list for a request and returns the code picked, empty when the user cancels.
    using Picker = std::function<QString(db::Connection&, const DrugListRequest&)>;

    explicit clsListDrugs(Picker picker = {}, QObject* parent = nullptr);
    static void addTo(ComponentRegistry& registry, const Picker& picker);

    // "D": medicines only; "S": supplies only; empty: both.
    QString DrugsORCSR;

    // inStockOnly: list only items with stock on hand (otherwise every item the location keeps).
    // Throws DbError without a connection.
    QString ShowList(const QString& text, bool inStockOnly, const QString& locationId);

    // The first limit rows of a request, by name (generic name for the generic list).
    static db::ResultSet rows(db::Connection& connection, const DrugListRequest& request, int limit);

  protected:
    clsListDrugs(const QString& programId, bool byGeneric, Picker picker, QObject* parent);

  private:
    bool byGeneric_;
    Picker picker_;
};

// The same list by generic name, for sites that prescribe by generic.
class clsListGeneric : public clsListDrugs {
    Q_OBJECT
  public:
    static const QString programIdentifier; // "prjListDrugsByGeneric.clsListGeneric"

    explicit clsListGeneric(Picker picker = {}, QObject* parent = nullptr);
    static void addTo(ComponentRegistry& registry, const Picker& picker);
};

} // namespace opd::components
