// The task service's replies, chosen by the first byte (its value modulo 4), the rest being the
// reply: 0 a page of tasks, 1 one task, 2 the smart filters with their counts, 3 the projects. A
// reply may fail only with the readers' own errors (a read error, or the format and range errors
// of the date conversions); a filter or a project that reads must write JSON that reads back to
// the same JSON once settled, a task reads the same twice, and what the lists show of a task must
// not fail.
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/json.h"
#include "zanth_tasks/models/task.h"
#include "zanth_tasks/models/task_filter.h"
#include "zanth_tasks/models/task_project.h"

#include <boost/json/serialize.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace zanth;
using namespace zanth::tasks;

namespace {

// What a record writes reads back, and once settled writes the same.
template <typename Write, typename Read> void checkRoundTrip(Write write, Read read) {
    const boost::json::object written = write();
    boost::json::object settled;
    boost::json::object again;
    try {
        settled = read(written);
        again = read(settled);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "a written record does not read: %s\n%s\n", e.what(),
                     boost::json::serialize(written).c_str());
        std::abort();
    }
    if (settled != again) {
        std::fprintf(stderr, "round trip differs:\n%s\n%s\n", boost::json::serialize(settled).c_str(),
                     boost::json::serialize(again).c_str());
        std::abort();
    }
}

// A task is not written to be read again (its people go out as addresses, read back as records):
// two readings of one reply give the same tasks instead.
void checkTask(const TaskPtr& task, const TaskPtr& again) {
    if (!task || !again) {
        if (task || again) {
            std::fprintf(stderr, "a task read once only\n");
            std::abort();
        }
        return;
    }
    if (!(*task == *again) || task->toJson() != again->toJson()) {
        std::fprintf(stderr, "two readings differ:\n%s\n%s\n", boost::json::serialize(task->toJson()).c_str(),
                     boost::json::serialize(again->toJson()).c_str());
        std::abort();
    }
    (void)task->deadlineFormat();
    (void)task->deadlineDaysOn(1);
    (void)task->toJsonQuery();
}

template <typename Each> void read(Each each) {
    try {
        each();
    } catch (const json::ReadError&) {
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fixed clock: dates read relative to "now" must not move between two readings.
    static const bool frozen = [] {
        clock::setNow([] { return QDateTime(QDate(2026, 3, 2), QTime(10, 3), Qt::UTC); });
        return true;
    }();
    (void)frozen;
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const auto value = json::parse(bytes);
    if (!value)
        return 0;
    switch (data[0] % 4) {
    case 0:
        read([&] {
            const QList<TaskPtr> tasks = TasksResponse::fromJson(&*value).data;
            const QList<TaskPtr> again = TasksResponse::fromJson(&*value).data;
            if (tasks.size() != again.size())
                std::abort();
            for (qsizetype i = 0; i < tasks.size(); ++i)
                checkTask(tasks[i], again[i]);
        });
        break;
    case 1:
        read([&] { checkTask(TaskResponse::fromJson(&*value).data, TaskResponse::fromJson(&*value).data); });
        break;
    case 2:
        read([&] {
            for (const TaskFilterCountPtr& filter : SmartFilterListResponse::fromJson(&*value).data) {
                if (!filter)
                    continue;
                checkRoundTrip([&] { return filter->toJson(); },
                               [](const boost::json::object& o) { return TaskFilterCount::fromJson(o).toJson(); });
                if (const TaskFilterPtr own = filter->filter()) {
                    (void)own->toJsonQuery();
                    (void)own->toJsonAsFilterInfoDto();
                }
            }
        });
        break;
    default:
        read([&] {
            for (const TaskProject& project : TaskProjectsResponse::fromJson(&*value).data)
                checkRoundTrip([&] { return project.toJson(); },
                               [](const boost::json::object& o) { return TaskProject::fromJson(o).toJson(); });
        });
        break;
    }
    return 0;
}
