/*
 * Supplies the behaviour behind small interface values: a settings switch that runs its handler,
 * the names and display times of enumerators, and the fixed list of reactions.
 */
#include "ui_value_models.h"

#include <array>

namespace zanth {

// `show` assigns the value in its destructor, that is after the handler has returned or thrown. A
// handler that reads isEnabled() during the call therefore still gets the old state.
void SettingData::triggerEnabled(bool value, bool sendToBackend) {
    // The switch shows the value even when the handler fails at once.
    struct ShowValue {
        QProperty<bool>& shown;
        bool value;
        ~ShowValue() { shown = value; }
    } show{m_isEnabled, value};
    // Calling an empty std::function would throw, so a row without a handler just changes its
    // switch.
    if (m_onChanged)
        m_onChanged(value, sendToBackend);
}

QString SettingData::toString() const {
    return QStringLiteral("isEnabled: ") + (m_isEnabled ? QStringLiteral("true") : QStringLiteral("false"));
}

QString toString(ScreenStatisticActionType type) {
    // Indexed by the enumerator's number, so the names must stay in the order of the enumeration:
    // bottomNavBarHomeOpen is 3 and takes the fourth name. A new enumerator needs its name here,
    // or the index runs past the array.
    static const std::array<const char*, 8> kNames = {
        "allInstructions",          "missionAndValues",          "ourDevelopmentHistory",
        "bottomNavBarHomeOpen",     "bottomNavBarMessengerOpen", "bottomNavBarCalendarOpen",
        "bottomNavBarContactsOpen", "bottomNavBarServicesOpen"};
    return QStringLiteral("ScreenStatisticActionType.") +
           QString::fromLatin1(kNames[static_cast<std::size_t>(type)]);
}

QString toString(SnackbarDuration duration) {
    return duration == SnackbarDuration::primary ? QStringLiteral("SnackbarDuration.primary")
                                                 : QStringLiteral("SnackbarDuration.debugMode");
}

std::chrono::seconds showTime(SnackbarDuration duration) {
    return duration == SnackbarDuration::primary ? std::chrono::seconds(2) : std::chrono::seconds(4);
}

const QStringList& availableReactions() {
    // Built once, on the first call; later calls return the same list.
    static const QStringList kReactions = [] {
        // Held as whole strings because a reaction can take several code points: U+1F468, U+200D
        // and U+1F33E join into one entry. Splitting them would show separate pictures.
        const std::array<std::u32string, 14> points = {U"\U0001F44D",
                                                       U"\U0001F44E",
                                                       U"\u2764\uFE0F",
                                                       U"\U0001F525",
                                                       U"\U0001F602",
                                                       U"\U0001F60A",
                                                       U"\U0001F60E",
                                                       U"\U0001F4AA",
                                                       U"\U0001F973",
                                                       U"\U0001F609",
                                                       U"\U0001F621",
                                                       U"\U0001F614",
                                                       U"\U0001F468\u200D\U0001F33E",
                                                       U"\U0001F33E"};
        QStringList list;
        for (const std::u32string& text : points)
            list << QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
        return list;
    }();
    return kReactions;
}

} // namespace zanth
