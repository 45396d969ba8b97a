#pragma once

#include <boost/json.hpp>

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <QProperty>

#include <chrono>
#include <functional>
#include <optional>

namespace zanth {

// One settings row with its switch; the switch shows the new state before the handler finishes.
class SettingData {
public:
    using ChangeHandler = std::function<void(bool value, bool sendToBackend)>;

    SettingData(QString icon, QString title, ChangeHandler onChanged, bool isEnabled)
        : icon(std::move(icon)), title(std::move(title)), m_onChanged(std::move(onChanged)),
          m_isEnabled(isEnabled) {}

    QString icon;
    QString title;

    bool isEnabled() const { return m_isEnabled.value(); }
    // Observable, so that a row reading it inside a binding follows it.
    QBindable<bool> bindableIsEnabled() { return &m_isEnabled; }
    // Starts the handler without waiting for it, then shows the value.
    void triggerEnabled(bool value, bool sendToBackend = true);
    QString toString() const;

private:
    ChangeHandler m_onChanged;
    QProperty<bool> m_isEnabled{false};
};

inline constexpr quint32 kActionCloseColor = 0xFFF23030;

// One entry of the actions pop-up.
struct ActionData {
    std::function<void()> onTap; // run after the pop-up has closed
    QString title;
    std::optional<QColor> color;
    std::optional<QString> icon;
    std::optional<QString> semanticLabel;
};

struct ButtonData {
    QString title;
    QString text;
    bool operator==(const ButtonData&) const = default;
};

enum class ScreenStatisticActionType {
    allInstructions,
    missionAndValues,
    ourDevelopmentHistory,
    bottomNavBarHomeOpen,
    bottomNavBarMessengerOpen,
    bottomNavBarCalendarOpen,
    bottomNavBarContactsOpen,
    bottomNavBarServicesOpen
};

QString toString(ScreenStatisticActionType type);

struct ScreenStatisticInitData {
    ScreenStatisticActionType actionType = ScreenStatisticActionType::allInstructions;
    int id = 0;
    QString route;

    static ScreenStatisticInitData missionAndValues() {
        return {ScreenStatisticActionType::missionAndValues, 58, "company_mission"};
    }
    static ScreenStatisticInitData ourDevelopmentHistory() {
        return {ScreenStatisticActionType::ourDevelopmentHistory, 57, "company_history"};
    }
    static ScreenStatisticInitData allInstructions() {
        return {ScreenStatisticActionType::allInstructions, 139, "instructions_page"};
    }
};

struct PrettyJsonPageInit {
    static constexpr const char* route = "pretty_json_page";
    QString title;
    boost::json::value data;
};

struct ZanthDropdownOption {
    std::optional<QString> key;
    QString title;
    bool operator==(const ZanthDropdownOption&) const = default;
};

enum class SnackbarDuration { primary, debugMode };

QString toString(SnackbarDuration duration);
// 2 s for primary, 4 s for any other.
std::chrono::seconds showTime(SnackbarDuration duration);

struct VoiceRecordResult {
    QByteArray bytes;
    QString fileName;
    std::chrono::milliseconds duration{0};
    QList<double> waveform;
    QString text;

    bool operator==(const VoiceRecordResult&) const = default;
};

// The quick reactions in offer order; a collapsed bar shows the first five.
const QStringList& availableReactions();
inline constexpr int kCollapsedReactionCount = 5;

} // namespace zanth
