/*
 * Maps AppEntryType values to their JSON names and back through a single table. The enum value is
 * the table index in both directions: name() uses it directly, and fromName() searches the table
 * and turns the index it finds back into a value.
 */
#include "app_entry_type.h"

#include <array>

namespace zanth {

namespace {

// The order must match the declaration order of the enum, as nothing else ties a name to its
// value: AppEntryType::calendar is 9, and "calendar" stands at index 9. A value inserted in the
// enum needs its name at the same place here and a larger array size. A size raised without a new
// name still compiles and leaves a null pointer at the end.
constexpr std::array<const char*, 33> kNames = {"all",
                                                "feedback",
                                                "events",
                                                "information",
                                                "dmsInsurance",
                                                "library",
                                                "about",
                                                "news",
                                                "quizes",
                                                "calendar",
                                                "tasks",
                                                "requests",
                                                "forHomies",
                                                "messenger",
                                                "orgstructure",
                                                "cms",
                                                "centralnotification",
                                                "profile",
                                                "volunteering",
                                                "corporateSport",
                                                "pensionProgram",
                                                "needHelp",
                                                "promotional",
                                                "stories",
                                                "materialAid",
                                                "yourIdeas",
                                                "ideas",
                                                "motivation",
                                                "mindBox",
                                                "unknown",
                                                "claims",
                                                "calendarLocalReminder",
                                                "checkcode"};

} // namespace

QString AppEntryTypeName::name(AppEntryType type) {
    // The index is not checked, so the value must be a declared enumerator, 0 to 32.
    return QString::fromLatin1(kNames[static_cast<std::size_t>(type)]);
}

AppEntryType AppEntryTypeName::fromName(const QString& name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        // The match is exact and case-sensitive: "Calendar" finds nothing and ends as unknown.
        if (name == QLatin1String(kNames[i]))
            return static_cast<AppEntryType>(i);
    }
    return AppEntryType::unknown;
}

} // namespace zanth
