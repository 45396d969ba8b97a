// A month's reply of 3,000 calendar events (participants, series, x-dazez parts) read into events,
// beside the Boost.JSON parse of the same text alone. The goals: the reading within 5 times the
// parse; the same events merged into the events store, indexed by day and collapsed for the day
// and the week views within 4 times the reading; one day page's layout of 200 overlapping events
// under 16.7 ms (a frame).
#include "ratio_reporter.h"

#include "zanth_calendar/layout/dazez_event_physical.h"
#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_schedule_state_local.h"
#include "zanth_common/utils/async/spawn.h"

#include <benchmark/benchmark.h>

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QLoggingCategory>

#include <string>

namespace bj = boost::json;

namespace {

// Built once, on the first call, and then handed out by reference, so the parsing, reading and
// merging benchmarks all work on the same bytes.
const std::string& replyText() {
    static const std::string text = [] {
        bj::array data;
        for (int i = 0; i < 3000; ++i) {
            // Days run from 1 to 28 and hours from 8 to 17, so the dates are valid and an event
            // starts and ends on the same UTC day. Event 29 falls on day 2 at 17:00. The pair
            // repeats after 140 events, which puts 21 or 22 events on one start time.
            const int day = 1 + i % 28;
            const int hour = 8 + i % 10;
            bj::array people;
            for (int p = 0; p < 6; ++p)
                people.push_back(bj::object{{"firstName", "Сотрудник"}, {"lastName", "Номер " + std::to_string(p)},
                                            {"userPrincipalName", "emp" + std::to_string(p) + "@go.lumo.test"},
                                            {"email", "emp" + std::to_string(p) + "@go.lumo.test"},
                                            {"role", p == 0 ? "chair" : "req-participant"}, {"status", "accepted"}});
            // The formatted time takes 24 characters and its terminator, so 32 bytes hold it
            // without truncation.
            char start[32];
            char end[32];
            std::snprintf(start, sizeof start, "2025-03-%02dT%02d:00:00.000Z", day, hour);
            std::snprintf(end, sizeof end, "2025-03-%02dT%02d:45:00.000Z", day, hour);
            // Adding i to 10000000 keeps the number eight digits long, up to 10002999, so the ids
            // are distinct and of equal length. The remainders of i vary the branches the reader
            // meets: a third of the events are transparent and a fifth have the notice type I. The
            // first participant, the chair, serves as the initiator too.
            bj::object event{{"eventID", "9F3A61C2B7E04D58A1C3E5F7" + std::to_string(10000000 + i)},
                             {"eventTopic", "Планёрка команды разработки №" + std::to_string(i)},
                             {"statusEvent", i % 3 ? "opaque" : "transparent"},
                             {"eventDescription", "Короткий синк команды: что сделано, что в планах, что мешает."},
                             {"organizer", "CN=Ольга Смирнова/O=Lumo"},
                             {"dateTimeEventStart", start},
                             {"dateTimeEventEnd", end},
                             {"eventParticipant", people},
                             {"eventInitiator", people.at(0)},
                             {"sequence", i % 4},
                             {"eventType", "MEETING"},
                             {"noticeType", i % 5 ? "A" : "I"},
                             {"eventLocation", "Переговорная 4.12 «Байкал»"},
                             {"eventHref", "https://notes.lumo.test/mail/calendar.nsf/0/" + std::to_string(i)},
                             {"modified", false}};
            // Odd events carry the series fields and the nested x-dazez-unid object, so 1,500 of
            // the 3,000 exercise that reading.
            if (i % 2) {
                event["seriesEventID"] = "20250305T070000Z";
                event["recurrenceId"] = "20250305T070000Z";
                event["recurrenceRule"] = "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;UNTIL=20251231T205959Z";
                event["x-dazez-unid"] = bj::object{{"data", "C1257F2A003B4E1D"}};
            }
            data.push_back(std::move(event));
        }
        return bj::serialize(bj::object{{"success", true}, {"errors", bj::array()}, {"data", std::move(data)}});
    }();
    return text;
}

void BM_BoostJsonParse(benchmark::State& state) {
    for (auto _ : state) {
        bj::value parsed = bj::parse(replyText());
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_BoostJsonParse)->Unit(benchmark::kMillisecond);

void BM_ReadPeriodReply(benchmark::State& state) {
    // The parse stays inside the timed loop, so this figure is parse plus reading. A 10 ms parse
    // and 30 ms of reading count as 40 ms, which is 4 times the parse alone.
    for (auto _ : state) {
        const bj::value parsed = bj::parse(replyText());
        const auto reply = zanth::calendar::DazezCalendarEventListResponse::fromJson(&parsed);
        // A reader that dropped events would look fast, so a wrong count marks the run as failed.
        if (reply.data.size() != 3000)
            state.SkipWithError("not every event was read");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(BM_ReadPeriodReply)->Unit(benchmark::kMillisecond);

const QList<zanth::DazezCalendarEvent>& replyEvents() {
    static const QList<zanth::DazezCalendarEvent> events = [] {
        const bj::value parsed = bj::parse(replyText());
        return zanth::calendar::DazezCalendarEventListResponse::fromJson(&parsed).data;
    }();
    return events;
}

void BM_MergeWindowIntoStore(benchmark::State& state) {
    using namespace zanth::calendar;
    // The window reaches past March on both sides, so turning the UTC times into local ones cannot
    // push an event out of it.
    const QDateTime since(QDate(2025, 2, 22), QTime(0, 0), Qt::LocalTime);
    const QDateTime before(QDate(2025, 4, 8), QTime(0, 0), Qt::LocalTime);
    for (auto _ : state) {
        state.PauseTiming();
        // The store is given this object's address, so it is declared first and the store is
        // destroyed before it goes out of scope.
        SelectedDayState selected;
        // A new store for each pass makes the merge start from empty instead of replacing the
        // events of the pass before.
        auto events = std::make_unique<DazezCalendarEventsState>(DazezCalendarEventsState::Collaborators{nullptr, {}, &selected});
        zanth::spawn(nullptr, events->initialize(), "bench: initialize");
        state.ResumeTiming();
        events->mergeWindow(replyEvents(), since, before);
        if (events->allEvents().size() != 3000)
            state.SkipWithError("not every event was merged");
        // Asking for the week's collapsed days within the timed part brings any work left until
        // that call into the figure.
        benchmark::DoNotOptimize(events->collapsedEventsByDaysForWeek().keyCount());
        state.PauseTiming();
        // The store is destroyed with the clock paused, so freeing 3,000 events is not charged to
        // the merge. The clock must run again before the pass ends, because the next one begins by
        // pausing it.
        events.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeWindowIntoStore)->Unit(benchmark::kMillisecond);

void BM_LayoutDayOf200Overlapping(benchmark::State& state) {
    using namespace zanth::calendar;
    SelectedDayState selected;
    const QDate day(2025, 3, 12);
    selected.set(QDateTime(day, QTime(9, 0), Qt::LocalTime));
    DazezCalendarEventsState events({nullptr, {}, &selected});
    DazezCalendarScheduleStateLocal schedule(events, 1, 23, selected);
    QList<zanth::DazezCalendarEvent> overlapping;
    for (int i = 0; i < 200; ++i) {
        // Starts are three minutes apart, from 08:00 to 17:57, and lengths run from 60 to 120
        // minutes. A 60-minute event thus overlaps the 19 after it while that many remain, and the
        // latest end is 19:45, within the same day.
        const QDateTime start(day, QTime(8, 0).addSecs(i * 180), Qt::LocalTime);
        zanth::DazezCalendarEvent e(start, start.addSecs(3600 + (i % 7) * 600));
        e.id = QString::number(i);
        overlapping << e;
    }
    const QDateTime page(day, QTime(0, 0), Qt::LocalTime);
    for (auto _ : state) {
        const QList<DayTile> tiles = layoutEvents(schedule, overlapping, page, 900);
        // The layout must give one tile per event; a collapsed or dropped one would make the
        // timing meaningless.
        if (tiles.size() != 200)
            state.SkipWithError("not every event was laid out");
        benchmark::DoNotOptimize(tiles);
    }
}
BENCHMARK(BM_LayoutDayOf200Overlapping)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Turns off the matching log categories, so writing messages does not count in the timings.
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.*=false"));
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter("BM_BoostJsonParse", "BM_ReadPeriodReply", "reading the period over its parse");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    // The names must match the registered benchmarks, and the ratios can be printed once the run
    // has gathered their times.
    reporter.printRatio("BM_ReadPeriodReply", "BM_MergeWindowIntoStore", "merging, indexing and collapsing over reading");
    benchmark::Shutdown();
    return 0;
}
