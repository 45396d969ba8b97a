#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

namespace zanth {
class CacheMemoryState;
class CalendarNoticeSettingsState;
class PlacesState;
class KitContext;
class LogsState;
class SentrySettingsState;
class StorageSettings;
class ThemeState;
class UserServiceSettingsState;
} // namespace zanth

namespace zanth::settings {

class NoticesSettingsState;

// What the settings pages use; the module fills it from the program, a test by hand.
struct SettingsPagesContext {
    KitContext* kit = nullptr;
    bool isVesk = false;
    LogsState* logs = nullptr;
    UserServiceSettingsState* service = nullptr;
    ThemeState* theme = nullptr;
    // What the message views of the text-size preview read.
    QString serverId;
    // The stored PIN and the count of wrong old ones.
    StorageSettings* storage = nullptr;
    // Made for each settings list and each memory page, which own them.
    std::function<SentrySettingsState*()> makeSentry;
    std::function<CacheMemoryState*()> makeCacheMemory;
    // The notification page's store, made for each page; the calendar's app-wide stores.
    std::function<NoticesSettingsState*()> makeNotices;
    CalendarNoticeSettingsState* calendarNotices = nullptr;
    PlacesState* places = nullptr;

    std::function<void()> close;
    std::function<void()> openCheckOldPin;
    std::function<void()> openLogs;
    std::function<void()> openMessengerScale;
    std::function<void()> openCalendarViewSettings;
    // The PIN change: its second step, and both steps closed back to the list.
    std::function<void()> openSetNewPin;
    std::function<void()> closePinChange;
    // The notification page's tab in the address, replacing the location.
    std::function<void(QString tabKey)> replaceNoticesTab;
    // The page stays when the address names another of its tabs: this calls show with the
    // address's tab key for as long as the page lives.
    std::function<void(QObject* page, std::function<void(QString tabKey)> show)> followNoticesTab;
    // "Отключение всех уведомлений"; done when it has closed.
    std::function<QCoro::Task<void>()> showAllOffWarning;
    std::function<void()> showTooLateWarning;
    // An information alert with "Понятно" and no title.
    std::function<void(QString text)> showInfo;
    // "Произошла ошибка" with the text and the request id to copy.
    std::function<QCoro::Task<void>(QString error, QString requestId)> showError;
};

} // namespace zanth::settings
