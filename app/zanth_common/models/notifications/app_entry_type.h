#pragma once

#include <QString>

namespace zanth {

// The app section a notification or notice setting belongs to; the JSON text is the name.
enum class AppEntryType {
    all,
    feedback,
    events,
    information,
    dmsInsurance,
    library,
    about,
    news,
    quizes,
    calendar,
    tasks,
    requests,
    forHomies,
    messenger,
    orgstructure,
    cms,
    centralnotification,
    profile,
    volunteering,
    corporateSport,
    pensionProgram,
    needHelp,
    promotional,
    stories,
    materialAid,
    yourIdeas,
    ideas,
    motivation,
    mindBox,
    unknown,
    claims,
    calendarLocalReminder,
    checkcode
};

struct AppEntryTypeName {
    static QString name(AppEntryType type);
    // unknown for any other text.
    static AppEntryType fromName(const QString& name);
};

} // namespace zanth
