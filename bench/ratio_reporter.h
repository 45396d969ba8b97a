/*
 * Prints benchmark results as the console table does and keeps each benchmark's wall and CPU time
 * by name, so that one can be set against another afterwards. The library feeds the reporter runs
 * while it works. The print methods then look up that store, so they have something to say only
 * once the benchmarks have run. A name that was filtered out or mistyped yields no line instead of
 * an error.
 */
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

// The table as usual, then one benchmark's wall and CPU time over another's (a client over its bare
// baseline), from the medians when repeated.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string bare, std::string client, std::string label)
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular), m_bare(std::move(bare)),
          m_client(std::move(client)), m_label(std::move(label)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions, the single runs are passed over and their median aggregate is
            // kept; without them the lone iteration run counts.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single) {
                const Times times{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
                // The bare name holds the last argument reported: after X/0 and X/1, "X" has the
                // times of X/1, while "X/0" keeps its own.
                m_times[run.run_name.function_name] = times;
                // With arguments, also under "name/args".
                if (!run.run_name.args.empty())
                    m_times[run.run_name.function_name + "/" + run.run_name.args] = times;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio() const { printRatio(m_bare, m_client, m_label); }

    // The same for another pair of the benchmarks run.
    void printRatio(const std::string& bareName, const std::string& clientName,
                    const std::string& label) const {
        const auto bare = m_times.find(bareName);
        const auto client = m_times.find(clientName);
        // The divisors must be above zero. Times are in each benchmark's own unit, so a pair must
        // share one: 5 ms over 2 ms prints 2.50.
        if (bare == m_times.end() || client == m_times.end() || bare->second.wall <= 0 ||
            bare->second.cpu <= 0)
            return;
        char line[160];
        std::snprintf(line, sizeof line, "%s: wall %.2f, CPU %.2f\n", label.c_str(),
                      client->second.wall / bare->second.wall, client->second.cpu / bare->second.cpu);
        GetOutputStream() << line << std::flush;
    }

    // A client over the sum of two baselines: what it must do at least is both of theirs.
    void printRatioOverSum(const std::string& firstName, const std::string& secondName, const std::string& clientName,
                           const std::string& label) const {
        const auto first = m_times.find(firstName);
        const auto second = m_times.find(secondName);
        const auto client = m_times.find(clientName);
        if (first == m_times.end() || second == m_times.end() || client == m_times.end())
            return;
        // Baselines of 2 and 3 ms under a client of 10 ms print 2.00.
        const double wall = first->second.wall + second->second.wall;
        const double cpu = first->second.cpu + second->second.cpu;
        if (wall <= 0 || cpu <= 0)
            return;
        char line[200];
        std::snprintf(line, sizeof line, "%s: wall %.2f, CPU %.2f\n", label.c_str(), client->second.wall / wall,
                      client->second.cpu / cpu);
        GetOutputStream() << line << std::flush;
    }

private:
    struct Times {
        double wall = 0;
        double cpu = 0;
    };
    std::string m_bare;
    std::string m_client;
    std::string m_label;
    std::map<std::string, Times> m_times;
};

} // namespace bench
