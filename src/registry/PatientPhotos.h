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
// A patient has one photo; a new one replaces it.
class PatientPhotos {
  public:
    explicit PatientPhotos(db::Connection& connection) : connection_(connection) {}

    // A null image when the patient has none or it cannot be read as a picture.
    QImage photoOf(const QString& hospNum);
    // Keeps the picture as the patient's photo, made no larger than the panel and the printouts
    // need (largestSide pixels) and stored as JPEG. Throws DbError, or when the picture is empty.
    void store(const QString& hospNum, const QImage& picture, const QString& takenBy);

    static constexpr int largestSide = 480;

  private:
    bool tableExists();

    db::Connection& connection_;
    std::optional<bool> tableExists_;
};

} // namespace opd::registry
