#pragma once

namespace zanth {
class ContactsState;
class DazezNotesState;
class KitContext;
class LocalAuthService;
class Settings;
class ZanthModals;
class ZanthRouter;
} // namespace zanth

namespace zanth::calendar {

class DazezCalendarRepository;
class DazezCalendarState;

// What the calendar's pages and dialogs work with, filled by the calendar's module when one opens.
// A null member: the program has no such service (a page without it shows or sends nothing of it).
// Copied into what runs later: the pointers outlive every page.
struct CalendarServices {
    KitContext* kit = nullptr;
    ZanthModals* modals = nullptr;
    ZanthRouter* router = nullptr;
    Settings* settings = nullptr;
    DazezCalendarState* calendar = nullptr;
    DazezCalendarRepository* repository = nullptr;
    DazezNotesState* notes = nullptr;
    ContactsState* contacts = nullptr;
    LocalAuthService* localAuth = nullptr;
};

} // namespace zanth::calendar
