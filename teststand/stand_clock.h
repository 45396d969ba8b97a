#pragma once

#include <boost/json/object.hpp>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <optional>
#include <string>
#include <string_view>

namespace teststand {

// The stand's day and zone, shared by every module whose fixtures hold dates (tasks, calendar, mail):
// those are written as offsets from today, so a test pins the day (PUT /_stand/clock) and gets the
// same data whatever the machine's date. Without a setting it is the machine's date and zone, taken
// when the stand starts or resets, so data seeded at 23:59 does not drift a day under a running test.
class StandClock {
public:
    StandClock();

    QDate today() const { return today_; }
    const QTimeZone& zone() const { return zone_; }

    // `days` after today at the local time of day, in the stand's zone.
    QDateTime at(int days, QTime time) const;
    // The machine's time of day on the stand's day: what a change done "now" is stamped with.
    QDateTime now() const;

    // A fixture's date: "today", "today+N" or "today-N", then optionally " HH:MM" or " HH:MM:SS"
    // (midnight without). Nothing for any other text.
    std::optional<QDateTime> resolve(std::string_view text) const;

    // {"today": "YYYY-MM-DD", "zone": IANA name}.
    boost::json::object toJson() const;
    // Takes a body of that shape; a member left out keeps its value, null puts the machine's back.
    // On a bad body returns the reason and changes nothing.
    std::optional<std::string> set(const boost::json::value& body);
    void useMachine();
    // What was set rather than taken from the machine, in set()'s shape (null: the machine's), so
    // that a restarted stand over the same state folder keeps the pinned day and zone but follows
    // the machine where nothing was pinned.
    boost::json::object pinned() const;

private:
    QDate today_;
    QTimeZone zone_;
    bool todayPinned_ = false;
    bool zonePinned_ = false;
};

} // namespace teststand
