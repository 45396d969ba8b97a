// The mailbox, drawn offscreen at 1280x720, and the reading of a page of letters:
//   BM_MailboxScrollFrame/100 and /1000: the inbox's list over that many loaded letters scrolls on
//   by about two rows and the page is drawn, once per iteration (goal: 1,000 within 1.2 times 100,
//   both under 16.7 ms).
//   BM_MailPageParse: the Boost.JSON parse of a 100-letter page alone;
//   BM_MailPageIntoStore: the same page parsed, read into letters and taken into the folder store,
//   the inbox's recent list and unread count following (goal: within 4 times the parse alone).
// After the run lines give both ratios. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/models/mail/mailbox.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_mail/pages/mailbox_page.h"
#include "zanth_mail/stores/dazez_mail_state.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <memory>
#include <string>

using namespace zanth;
using namespace zanth::mail;

namespace {

// A page of `count` letters as the mail service sends it, newest first, every eighth unread.
std::string pageText(int count, int first = 0) {
    static const char* const senders[] = {"Соколова Анна Викторовна", "Кузнецов Дмитрий Сергеевич",
                                          "Морозова Елена Игоревна", "Волков Артём Павлович"};
    boost::json::array letters;
    for (int i = first; i < first + count; ++i) {
        char date[40];
        std::snprintf(date, sizeof date, "2025-03-%02dT%02d:%02d:00+03:00", 5 - (i / 300) % 5, 18 - (i / 20) % 10, i % 60);
        const char* sender = senders[i % 4];
        boost::json::object letter{
            {"subject", "Согласование графика отпусков на второй квартал, версия " + std::to_string(i)},
            {"href", "notes://ivan.petrov/inbox/" + std::to_string(100000 + i)},
            {"date", date},
            {"from", boost::json::object{{"displayName", sender},
                                         {"email", "colleague" + std::to_string(i % 4) + "@go.lumo.test"},
                                         {"distinguishedName", "CN=Colleague/O=Lumo"},
                                         {"homeServer", "notes01/Lumo"}}},
            {"to", boost::json::object{{"displayName", "Петров Иван"}, {"email", "ivan.petrov@go.lumo.test"}}},
            {"read", i % 8 != 0},
        };
        letters.push_back(std::move(letter));
    }
    return boost::json::serialize(boost::json::object{
        {"success", true}, {"errors", boost::json::array()}, {"page", first / 100}, {"total", count}, {"data", std::move(letters)}});
}

QList<MailboxMessage> readPage(const std::string& text) {
    const boost::json::value parsed = boost::json::parse(text);
    return MailboxMessagesResponse::fromJson(&parsed).data;
}

const MailboxLink kInbox{MailboxLinkType::inbox, QStringLiteral("notes://ivan.petrov/inbox")};

// No client: nothing loads by itself; the bench gives the store its pages.
DazezMailState::Collaborators offline() { return {[]() -> DazezMailRepository* { return nullptr; }, {}}; }

void BM_MailboxScrollFrame(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    DazezMailState mail(offline());
    MailboxPage page(kit, mail, {});
    page.resize(1280, 720);
    page.show();
    QCoreApplication::processEvents();
    mail.mailboxState().selectFolder(kInbox);
    QCoreApplication::processEvents();
    const int count = static_cast<int>(state.range(0));
    for (int first = 0; first < count; first += 100)
        mail.mailboxState().takePage(readPage(pageText(std::min(100, count - first), first)));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QScrollBar* bar = page.list()->verticalScrollBar();
    bench::renderScrollFrames(state, page, bar);
    state.counters["letters"] = static_cast<double>(page.list()->rowCount());
    state.counters["range"] = page.list()->isVisible() ? bar->maximum() : 0;
}
BENCHMARK(BM_MailboxScrollFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MailPageParse(benchmark::State& state) {
    const std::string text = pageText(100);
    for (auto _ : state) {
        boost::json::value parsed = boost::json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_MailPageParse)->Unit(benchmark::kMicrosecond);

void BM_MailPageIntoStore(benchmark::State& state) {
    const std::string text = pageText(100);
    for (auto _ : state) {
        state.PauseTiming();
        auto mail = std::make_unique<DazezMailState>(offline());
        mail->mailboxState().selectFolder(kInbox);
        state.ResumeTiming();
        mail->mailboxState().takePage(readPage(text));
        if (mail->mailboxState().inboxMostRecentMessages().size() != 100)
            state.SkipWithError("the page did not reach the inbox's list");
        benchmark::DoNotOptimize(mail->mailboxState().inboxUnreadCount());
        state.PauseTiming();
        mail.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MailPageIntoStore)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_MailboxScrollFrame/100", "BM_MailboxScrollFrame/1000",
                                  "scroll frame, 1,000 letters over 100 (goal: within 1.2)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_MailPageParse", "BM_MailPageIntoStore",
                        "a 100-letter page into the store over its parse alone (goal: within 4)");
    return code;
}
