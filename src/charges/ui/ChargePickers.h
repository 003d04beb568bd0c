#pragma once

#include "charges/ItemLookup.h"

namespace opd::components {
class clsCodeSearch;
class clsListDrugs;
} // namespace opd::components

namespace opd::charges {

// The product family's pick lists and the charge dialogs, as the item lookup asks for them: one code
// search for the item listings, another for the doctors, the location's drug list, the specimen dialog
// and the doctors' fee dialog.
class ChargePickers : public LookupPickers {
  public:
    ChargePickers(db::Connection& connection, components::clsCodeSearch& items,
                  components::clsCodeSearch& doctors, components::clsListDrugs& drugs)
        : connection_(connection), items_(items), doctors_(doctors), drugs_(drugs) {}

    std::optional<ItemRecord> searchListing(int listing, const QString& text,
                                            const QString& sectionId) override;
    std::optional<DoctorPick> searchDoctor(const QString& text) override;
    std::optional<QString> showDrugList(const QString& text, const QString& locationId) override;
    QString pickSpecimen(const QString& labExamId) override;
    std::optional<app::Money> pickDoctorFee(const QString& doctorId, const QString& doctorName) override;

  private:
    db::Connection& connection_;
    components::clsCodeSearch& items_;
    components::clsCodeSearch& doctors_;
    components::clsListDrugs& drugs_;
};

} // namespace opd::charges
