#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <vector>

namespace opd::db {
class Connection;
}

namespace opd::clinical {

// A nurse's note of a shift.
struct NurseNote {
    qint64 id = 0;
    QDateTime written;
    QString shift;
    QString text;
    QString userId;
};

// One group of check boxes of the patient profile: its captions, the code each stores and how many
// may be checked.
struct ProfileGroup {
    QString title;
    QStringList captions;
    QStringList codes;
    int limit = 0;
    QString limitText; // "Choose only Five"
};

// The nursing profile of a visit: the patient's allergies (kept with the patient), the checked codes
// of past, family and social history, the brief history and the physical examination.
struct NurseProfile {
    enum Group { Allergies, PastHistory, FamilyHistory, SocialHistory, GroupCount };
    enum Text {
        BriefHistory,
        Skin,
        HeadNeck,
        Thorax,
        Abdomen,
        Extremities,
        LymphNodes,
        Genitalia,
        Rectal,
        Neurological,
        TextCount
    };
    QStringList codes[GroupCount]; // checked codes, in the order of the group
    QString texts[TextCount];
};

// A shift of the station's nurses, and the time of day it starts (not valid: not said).
struct NurseShift {
    QString name;
    QTime starts;
};

// The nurses' notes and the nursing profile of a visit, as the nurse's window keeps them.
class NursingRecord {
  public:
    static constexpr int maxNoteLength = 30000;

    explicit NursingRecord(db::Connection& connection) : c_(connection) {}

    // The profile's groups, in the order of NurseProfile::Group.
    static const std::vector<ProfileGroup>& groups();
    // The caption of each text of NurseProfile::Text and the column that keeps it.
    static QString textCaption(NurseProfile::Text text);
    static QString textColumn(NurseProfile::Text text);
    // The shifts the station works (the table of shifts, those in use), in the order of their start.
    QList<NurseShift> shifts();
    // The shift a time of day falls in: the last one started by then, else the last one of the day
    // before (a night shift). Empty when no shift says when it starts.
    static QString shiftAt(const QList<NurseShift>& shifts, const QTime& time);

    // Newest first.
    QList<NurseNote> notes(const QString& idNum);
    // One note of the visit; nothing when it is not (or no longer) there.
    std::optional<NurseNote> note(const QString& idNum, qint64 id);
    // Saves a note at the server's time, kept exactly as typed; the note's id. An empty or overlong
    // note throws DbError with the reason.
    qint64 saveNote(const QString& idNum, const QString& text, const QString& shift, const QString& employee,
                    const QString& station);

    // The profile: allergies of the patient, the rest of the visit. Codes not in a group are left out.
    NurseProfile profile(const QString& hospNum, const QString& idNum);
    // Saves allergies and profile in one transaction. More codes than a group allows throw DbError.
    void saveProfile(const QString& hospNum, const QString& idNum, const NurseProfile& profile,
                     const QString& employee);

  private:
    db::Connection& c_;
};

} // namespace opd::clinical
