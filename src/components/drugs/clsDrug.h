#pragma once

#include "components/Component.h"

namespace opd::components {

class ComponentRegistry;

// The drug module: finds a medicine or supply by its code at a stock location and tells its name,
// prices, stock there and generic name. Stock cards are written where charges are posted.
class clsDrug : public Component {
    Q_OBJECT
  public:
    static const QString programIdentifier; // "prjDrugDLL.clsDrug"

    // The item last found. Everything is empty or 0 until a search finds one, and again after a search
    // that finds none.
    class DrugItem {
      public:
        struct Stock {
            double SellingPriceIn = 0;
            double SellingPriceOut = 0;
            double StockOnHand = 0; // at the location searched
        };
        struct GenericDrug {
            QString GenericName;
            QString ClassificationName;
        };

        // True when the location keeps the active item with exactly this code (trimmed, regardless of
        // case). Throws DbError without a connection.
        bool SearchDrug(const QString& code, const QString& locationId);

        QString DrugCode;
        QString DrugName;
        bool Status = false; // an active item: only active items are found
        QString Unit;
        QString DrugsORCSR; // "D" a medicine, "S" a supply
        QString LocationID;
        Stock Invent;
        GenericDrug Generic;

      private:
        friend class clsDrug;
        db::Connection* connection_ = nullptr;
    };

    explicit clsDrug(QObject* parent = nullptr);
    static void addTo(ComponentRegistry& registry);

    // Hands over the connection; false without one.
    bool InitConnect(db::Connection* connection) { return InitConnection(connection); }
    bool InitConnection(db::Connection* connection) override;

    DrugItem Drug;
};

} // namespace opd::components
