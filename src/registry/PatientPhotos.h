#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::registry {

// The patients' photos that the webcam stores: patient_data.tbPatientPhoto (HospNum, Photo as an
// image file's bytes). Until a database has that table, no patient has a photo.
class PatientPhotos {
  public:
    explicit PatientPhotos(db::Connection& connection) : connection_(connection) {}

    // A null image when the patient has none or it cannot be read as a picture.
    QImage photoOf(const QString& hospNum);

  private:
    bool tableExists();

    db::Connection& connection_;
    std::optional<bool> tableExists_;
};

} // namespace opd::registry
