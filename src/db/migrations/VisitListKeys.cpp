// Step 5: the patient's search key on each visit, and the indexes of the out-patient list built on it.
//
// The list searches visits by the patient's last name and locale and keeps the newest ones. With the
// patient's upper-case last name and zip code kept on the visit row, "the newest visits of this name,
// locale or service" is one index range read that ends in the consultation time, whatever the
// planner knows of the value. The database keeps the copy right by itself, in the transaction that
// writes either table, so it holds whichever program of the hospital writes tbMaster or tbOutPatient:
//  - ListLastName is UPPER(LastName) of the visit's patient, ListZipCode is COALESCE(ZipCode, ''),
//    both NULL when the patient's record is missing (such a visit matches no name or locale, as
//    when the list joined the patient's record);
//  - a visit written or moved to another patient takes its patient's key, whatever the writer gave;
//  - a patient's new name or zip code goes to all of the patient's visits.
#include "../Schema.h"

namespace opd::db {

namespace {

// Visits the active list shows: not discharged, not revoked. A small share of all visits, so each
// index over them stays small. Every list index also holds the columns the list tests (state, emergency
// room number, status), so that the search reads no visit row.
const QString activeVisits = QStringLiteral(" WHERE DcrDate IS NULL AND OPDStatus <> 'R'");

// An index for the list, led by a searched column (or none) and ending in the consultation time, with
// every column the list shows of a visit, so that the list reads its visits from the index alone.
QString listIndex(const QString& name, const QString& leading, const QString& condition) {
    QStringList columns;
    if (!leading.isEmpty())
        columns << leading;
    columns << QStringLiteral("AdmDate") << QStringLiteral("IDNum") << QStringLiteral("ERNum")
            << QStringLiteral("DcrDate") << QStringLiteral("OPDStatus");
    for (const char* shown :
         {"HospNum", "BillingDate", "ExpirationDate", "ServiceID1", "UserID", "HostName", "RegistrationType"})
        if (!columns.contains(QLatin1String(shown)))
            columns << QLatin1String(shown);
    return QStringLiteral("CREATE INDEX %1 ON patient_data.tbOutPatient (%2)%3")
        .arg(name, columns.join(QStringLiteral(", ")), condition);
}

// The same over the active visits, which are few.
QString activeIndex(const QString& name, const QString& leading, const QString& extraCondition = QString()) {
    return listIndex(name, leading, activeVisits + extraCondition);
}

QStringList keyColumns(Backend backend) {
    // PostgreSQL compares the name in code-point order, as the list's prefix ranges expect; SQLite's
    // binary order already is.
    const QString codePoints = backend == Backend::Postgres ? QStringLiteral(" COLLATE \"C\"") : QString();
    return {QStringLiteral("ALTER TABLE patient_data.tbOutPatient ADD COLUMN ListLastName VARCHAR(60)%1")
                .arg(codePoints),
            QStringLiteral("ALTER TABLE patient_data.tbOutPatient ADD COLUMN ListZipCode VARCHAR(10)%1")
                .arg(codePoints)};
}

// SQLite: triggers live in the file of their table and name the tables of that file without schema.
QStringList sqliteTriggers() {
    const QString patientName =
        QStringLiteral("(SELECT UPPER(m.LastName) FROM tbMaster m WHERE m.HospNum = NEW.HospNum)");
    const QString patientZip =
        QStringLiteral("(SELECT COALESCE(m.ZipCode, '') FROM tbMaster m WHERE m.HospNum = NEW.HospNum)");
    // A visit whose key differs from its patient's takes the patient's; a writer that gives the right
    // key costs two look-ups and no update.
    const QString visitKey =
        QStringLiteral(" ON tbOutPatient"
                       " WHEN NEW.ListLastName IS NOT %1 OR NEW.ListZipCode IS NOT %2"
                       " BEGIN UPDATE tbOutPatient SET ListLastName = %1, ListZipCode = %2"
                       " WHERE IDNum = NEW.IDNum; END")
            .arg(patientName, patientZip);
    const QString toVisits = QStringLiteral(
        " BEGIN UPDATE tbOutPatient SET ListLastName = UPPER(NEW.LastName),"
        " ListZipCode = COALESCE(NEW.ZipCode, '') WHERE HospNum = NEW.HospNum"
        " AND (ListLastName IS NOT UPPER(NEW.LastName) OR ListZipCode IS NOT COALESCE(NEW.ZipCode, ''));");
    const QString orphaned = QStringLiteral(" UPDATE tbOutPatient SET ListLastName = NULL, ListZipCode = NULL"
                                            " WHERE HospNum = OLD.HospNum");
    return {QStringLiteral("CREATE TRIGGER patient_data.tbOutPatient_list_key_insert AFTER INSERT") +
                visitKey,
            QStringLiteral("CREATE TRIGGER patient_data.tbOutPatient_list_key_update"
                           " AFTER UPDATE OF HospNum, ListLastName, ListZipCode") +
                visitKey,
            QStringLiteral("CREATE TRIGGER patient_data.tbMaster_list_key_insert AFTER INSERT ON tbMaster") +
                toVisits + QStringLiteral(" END"),
            QStringLiteral("CREATE TRIGGER patient_data.tbMaster_list_key_update"
                           " AFTER UPDATE OF HospNum, LastName, ZipCode ON tbMaster") +
                toVisits + orphaned + QStringLiteral(" AND OLD.HospNum IS NOT NEW.HospNum; END"),
            QStringLiteral(
                "CREATE TRIGGER patient_data.tbMaster_list_key_delete AFTER DELETE ON tbMaster BEGIN") +
                orphaned + QStringLiteral("; END")};
}

// PostgreSQL: the visit's key is set before the row is written. The patient's record is read with a
// share lock, so that a name being changed by another transaction is waited for and its new value
// read: the rename's own update of the visits cannot see a visit not yet committed.
QStringList postgresTriggers() {
    return {
        QStringLiteral(
            "CREATE FUNCTION patient_data.tbOutPatient_list_key() RETURNS trigger LANGUAGE plpgsql AS $$\n"
            "BEGIN\n"
            "  SELECT UPPER(m.LastName), COALESCE(m.ZipCode, '') INTO NEW.ListLastName, NEW.ListZipCode\n"
            "    FROM patient_data.tbMaster m WHERE m.HospNum = NEW.HospNum FOR SHARE;\n"
            "  RETURN NEW;\n"
            "END $$"),
        QStringLiteral(
            "CREATE TRIGGER tbOutPatient_list_key BEFORE INSERT OR UPDATE OF HospNum, ListLastName,"
            " ListZipCode ON patient_data.tbOutPatient FOR EACH ROW"
            " EXECUTE FUNCTION patient_data.tbOutPatient_list_key()"),
        QStringLiteral(
            "CREATE FUNCTION patient_data.tbMaster_list_key() RETURNS trigger LANGUAGE plpgsql AS $$\n"
            "BEGIN\n"
            "  IF TG_OP IN ('UPDATE', 'DELETE') THEN\n"
            "    UPDATE patient_data.tbOutPatient SET ListLastName = NULL, ListZipCode = NULL\n"
            "      WHERE HospNum = OLD.HospNum AND (TG_OP = 'DELETE' OR OLD.HospNum <> NEW.HospNum);\n"
            "  END IF;\n"
            "  IF TG_OP IN ('INSERT', 'UPDATE') THEN\n"
            "    UPDATE patient_data.tbOutPatient SET ListLastName = UPPER(NEW.LastName),\n"
            "        ListZipCode = COALESCE(NEW.ZipCode, '')\n"
            "      WHERE HospNum = NEW.HospNum AND (ListLastName IS DISTINCT FROM UPPER(NEW.LastName)\n"
            "        OR ListZipCode IS DISTINCT FROM COALESCE(NEW.ZipCode, ''));\n"
            "  END IF;\n"
            "  RETURN NULL;\n"
            "END $$"),
        QStringLiteral(
            "CREATE TRIGGER tbMaster_list_key AFTER INSERT OR DELETE OR UPDATE OF HospNum, LastName,"
            " ZipCode ON patient_data.tbMaster FOR EACH ROW"
            " EXECUTE FUNCTION patient_data.tbMaster_list_key()")};
}

void addVisitListKeys(Connection& c) {
    const Backend backend = c.backend();
    QStringList ddl = keyColumns(backend);
    // The visits written so far take their patients' keys.
    ddl << QStringLiteral("UPDATE patient_data.tbOutPatient SET"
                          " ListLastName = (SELECT UPPER(m.LastName) FROM patient_data.tbMaster m"
                          " WHERE m.HospNum = tbOutPatient.HospNum),"
                          " ListZipCode = (SELECT COALESCE(m.ZipCode, '') FROM patient_data.tbMaster m"
                          " WHERE m.HospNum = tbOutPatient.HospNum)");
    ddl << (backend == Backend::Postgres ? postgresTriggers() : sqliteTriggers());

    ddl << QStringList{
        // The state's newest visits: the active ones on their own, and every visit with what tells
        // the states and halves apart, so that a walk from the newest reads the index alone. These
        // replace step 3's index led by the discharge date, whose order serves the active visits only.
        QStringLiteral("DROP INDEX patient_data.ix_tbOutPatient_list"),
        QStringLiteral("DROP INDEX patient_data.ix_tbOutPatient_er_list"),
        activeIndex(QStringLiteral("ix_tbOutPatient_active"), QString()),
        activeIndex(QStringLiteral("ix_tbOutPatient_active_er"), QString(),
                    QStringLiteral(" AND ERNum <> ''")),
        listIndex(QStringLiteral("ix_tbOutPatient_newest"), QString(), QString()),
        listIndex(QStringLiteral("ix_tbOutPatient_er"), QString(), QStringLiteral(" WHERE ERNum <> ''")),
        // Active visits of a name, a locale or a first or second service, newest last in each value: a
        // name prefix reads only the active visits of its names, a locale or a service reads back from
        // the newest and stops when the list is full.
        activeIndex(QStringLiteral("ix_tbOutPatient_active_name"), QStringLiteral("ListLastName")),
        activeIndex(QStringLiteral("ix_tbOutPatient_active_zip"), QStringLiteral("ListZipCode")),
        activeIndex(QStringLiteral("ix_tbOutPatient_active_service1"), QStringLiteral("ServiceID1")),
        activeIndex(QStringLiteral("ix_tbOutPatient_active_service2"), QStringLiteral("ServiceID2"),
                    QStringLiteral(" AND ServiceID2 IS NOT NULL")),
        // Every visit of a name or a locale, for the discharged list, most of all visits.
        QStringLiteral("CREATE INDEX ix_tbOutPatient_name ON patient_data.tbOutPatient"
                       " (ListLastName, AdmDate, IDNum, ERNum, DcrDate, OPDStatus)"),
        QStringLiteral("CREATE INDEX ix_tbOutPatient_zip ON patient_data.tbOutPatient"
                       " (ListZipCode, AdmDate, IDNum, ERNum, DcrDate, OPDStatus)"),
        // Every visit of a service, newest last, for the discharged list; the other service columns
        // are mostly empty, so their indexes hold the filled ones only. They serve every search of one
        // service as the one-column indexes did, which they replace.
        QStringLiteral("DROP INDEX patient_data.ix_tbOutPatient_ServiceID1"),
        QStringLiteral("CREATE INDEX ix_tbOutPatient_service1 ON patient_data.tbOutPatient"
                       " (ServiceID1, AdmDate, IDNum, ERNum, DcrDate, OPDStatus)"),
    };
    for (int column = 2; column <= 5; ++column)
        ddl << QStringLiteral("DROP INDEX patient_data.ix_tbOutPatient_ServiceID%1").arg(column)
            << QStringLiteral("CREATE INDEX ix_tbOutPatient_service%1 ON patient_data.tbOutPatient"
                              " (ServiceID%1, AdmDate, IDNum, ERNum, DcrDate, OPDStatus)"
                              " WHERE ServiceID%1 IS NOT NULL")
                   .arg(column);
    ddl << QStringList{
        // Discharged visits by discharge date. Active visits have none, so the index holds the others
        // only: a test for an active visit then has no index of discharge dates to mistake for a
        // narrow one (without a sample of values, SQLite takes "no discharge date" for one date).
        QStringLiteral("DROP INDEX patient_data.ix_tbOutPatient_DcrDate"),
        QStringLiteral("CREATE INDEX ix_tbOutPatient_DcrDate ON patient_data.tbOutPatient (DcrDate)"
                       " WHERE DcrDate IS NOT NULL"),
        // The list tells each visit's vital signs complete or not: with the four readings in the
        // index, a visit's test reads the index alone.
        QStringLiteral("CREATE INDEX ix_tbNurseVitalSigns_list ON station.tbNurseVitalSigns"
                       " (Idnum, BP, Temperature, PulseRate, RespRate)"),
        // Revoked visits of a name, for the search of revoked registrations.
        QStringLiteral("CREATE INDEX ix_tbOutPatient_revoked_name ON patient_data.tbOutPatient"
                       " (ListLastName, AdmDate, IDNum) WHERE OPDStatus = 'R'"),
    };
    applyDdl(c, ddl);
}

} // namespace

std::vector<Migration> visitListKeyMigrations() {
    return {{5, QStringLiteral("patients' search keys on their visits"), &addVisitListKeys}};
}

} // namespace opd::db
