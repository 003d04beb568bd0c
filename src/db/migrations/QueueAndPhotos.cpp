// Step 13: the patients' photos taken at the desk, and the queue numbers of the day with the number
// each visit was given.
#include "../Schema.h"

namespace opd::db {

namespace {

void createQueueAndPhotos(Connection& c) {
    applyDdl(c,
             {QStringLiteral("CREATE TABLE patient_data.tbPatientPhoto (\n"
                             "  HospNum VARCHAR(20) NOT NULL PRIMARY KEY,\n"
                             "  Photo {BLOB} NOT NULL,\n"
                             "  TakenAt {TIMESTAMP} NOT NULL,\n"
                             "  TakenBy VARCHAR(20)\n"
                             ")"),
              // One row a day: the last queue number given that day.
              QStringLiteral("CREATE TABLE patient_data.tbOPDQueueCounter (\n"
                             "  QueueDate VARCHAR(10) NOT NULL PRIMARY KEY,\n"
                             "  LastNumber INTEGER NOT NULL\n"
                             ")"),
              // A visit keeps its number: a slip printed again shows the same one.
              QStringLiteral("CREATE TABLE patient_data.tbOPDQueueNumber (\n"
                             "  IDNum VARCHAR(20) NOT NULL PRIMARY KEY,\n"
                             "  QueueDate VARCHAR(10) NOT NULL,\n"
                             "  QueueNo INTEGER NOT NULL,\n"
                             "  TakenAt {TIMESTAMP} NOT NULL\n"
                             ")"),
              QStringLiteral("CREATE UNIQUE INDEX ix_tbOPDQueueNumber_day ON patient_data.tbOPDQueueNumber "
                             "(QueueDate, QueueNo)")});
}

} // namespace

std::vector<Migration> queueAndPhotoMigrations() {
    return {{13, QStringLiteral("queue numbers and patient photos"), &createQueueAndPhotos}};
}

} // namespace opd::db
