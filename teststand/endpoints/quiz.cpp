// The quiz service (fixtures/quiz/quizzes.json), /lumo-quiz/api/v1 (bearer):
//   POST /quiz-item/list                    body {quizType, status, pageInfo {page, size, sort}}: one page
//                                           of the caller's attempts, newest id first, as list entries
//   GET  /quiz-item/{id}                    one attempt with its quiz
//   GET  /quiz/{quizId}/quiz-item           the caller's attempt of a quiz
//   GET  /quiz/by-link/{uuid}/quiz-item     the caller's attempt behind a link
//   POST /quiz-item/save                    body {id, completed: "true" | "false", answerItems}: scores the
//                                           answers and answers the attempt with its summary
// Each login gets its own copy of the fixture at its first request, dated from the stand's day; the
// fixture's "fillers" adds that many one-question quizzes of both types and all three statuses. The
// stand scores by itself: an option's "correct" is left out of a definition until its attempt is
// completed, a sent "correct" is ignored, "completed" "false" only counts for a trial run ("test"
// true), and a completed attempt's second save answers the stored result without a second reward.
//
// Control (/_stand/quiz/): GET {login} answers the login's attempts and its saves; PUT items/{login}
// {"items": [attempt, ...]} replaces them (the fixture's form); PUT delay {"ms": n, "quizType":
// "TEST" | "QUESTIONAIRE" | null} delays the list replies of that type filter (null: all), "ms" 0
// ends it; DELETE {login} gives the login the fixture again.
#include "auth_tokens.h"
#include "endpoint_module.h"
#include "stand.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <set>
#include <string>

namespace teststand {

namespace {

namespace bj = boost::json;

constexpr std::string_view kBase = "/lumo-quiz/api/v1";

// A missing key and a value of another type both give the fallback, so callers can't tell the two
// apart.
std::string text(const bj::object& o, std::string_view key, std::string fallback = {}) {
    const bj::value* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : fallback;
}

// Reads whole numbers held as int64; 5.0 is a double in JSON and gives the fallback. A missing id
// therefore reads as 0.
std::int64_t number(const bj::object& o, std::string_view key, std::int64_t fallback = 0) {
    const bj::value* v = o.if_contains(key);
    return v && v->is_int64() ? v->get_int64() : fallback;
}

// True just for a JSON true. The text "true" counts as false, which is why save reads its
// "completed" with text() instead.
bool flag(const bj::object& o, std::string_view key) {
    const bj::value* v = o.if_contains(key);
    return v && v->is_bool() && v->get_bool();
}

// Returns a reference into o, or to one shared empty array, so callers can loop without a check.
// The reference is good as long as o lives and that member isn't changed.
const bj::array& listOf(const bj::object& o, std::string_view key) {
    static const bj::array none;
    const bj::value* v = o.if_contains(key);
    return v && v->is_array() ? v->get_array() : none;
}

// Creates both members together: the callers use as_object() on "logins" and "delays" without
// looking whether they exist, so every access to the quiz state has to come through here.
bj::object& serviceState(Stand& stand) {
    bj::value& slot = stand.state()["quiz"];
    if (!slot.is_object())
        slot = bj::object{{"logins", bj::object()}, {"delays", bj::object()}};
    return slot.as_object();
}

// Cuts the login at '@': "anna@host" and "anna" share one state. Without an '@', find gives npos
// and substr keeps the whole text. controlLogin cuts the same way, so the control routes reach the
// same entry.
std::string loginOf(const Request& request, Stand& stand) {
    const auto token = auth::bearerToken(request, stand);
    const std::string login = token ? token->login : std::string();
    return login.substr(0, login.find('@'));
}

std::string utcIso(const QDateTime& value) {
    // The closing Z in the pattern is plain text, not a computed zone, so the value has to be
    // converted to UTC first.
    return value.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

// A short quiz to fill the list: both types, the three statuses, some with a deadline.
bj::object filler(int index) {
    // Odd numbers are tests and even ones questionnaires, so the two types alternate through the
    // list.
    const bool test = index % 2 == 1;
    // Below the fixture's own ids: the list, newest first, opens on those.
    const std::int64_t id = index;
    std::string status = "ACTIVE";
    bool completed = false;
    // The order of the two checks matters where both fit: 33 leaves 3 by 5 and 5 by 7, and becomes
    // COMPLETED. The flag is set along with the status because attemptOf and shown go by the flag,
    // not by the status text.
    if (index % 5 == 3) {
        status = "COMPLETED";
        completed = true;
    } else if (index % 7 == 5) {
        status = "OUTDATED";
    }
    static const char* const names[] = {"Питание в офисе", "Основы продаж", "Корпоративный спорт", "Работа с клиентами",
                                        "Наставничество", "Новые продукты", "Волонтёрство", "Охрана труда",
                                        "Удалённая работа", "Этика общения", "Обратная связь", "Финансовая грамотность",
                                        "Мобильное приложение", "Команда года", "Кибергигиена", "Праздники",
                                        "Цифровые навыки", "Развитие карьеры", "Экология"};
    // There are 19 names, so they repeat: filler 1 and filler 20 both take the second one. Tell
    // fillers apart by id, not by name.
    const std::string name = names[index % (sizeof(names) / sizeof(names[0]))];
    // The ids are derived from the index: filler 7 has quiz 1007, question 3007 and options 300701
    // and 300702. Option ids must differ over a whole quiz, since correctOptions looks them up
    // without their question.
    const std::int64_t questionId = 3000 + index;
    bj::array options;
    options.push_back(bj::object{{"id", questionId * 100 + 1}, {"number", 1}, {"text", "Да"}, {"correct", true}});
    options.push_back(bj::object{{"id", questionId * 100 + 2}, {"number", 2}, {"text", "Нет"}});
    // The id is padded with zeros to the 12 digits of the uuid's last group: 7 ends in
    // 000000000007, 42 in 000000000042. byLink finds the filler by this text.
    bj::object item{{"id", id},
                    {"status", status},
                    {"completed", completed},
                    {"uuid", "00000000-0000-4000-8000-" + std::string(12 - std::to_string(id).size(), '0') +
                                 std::to_string(id)},
                    {"quiz", bj::object{{"id", 1000 + index},
                                        {"name", name},
                                        {"type", test ? "TEST" : "QUESTIONAIRE"},
                                        {"status", "ACTIVE"},
                                        {"description", index % 3 == 0 ? "" : "Несколько вопросов о теме «" + name + "»."},
                                        {"questions", bj::array{bj::object{{"id", questionId},
                                                                           {"number", 1},
                                                                           {"text", name + ": всё ли вам понятно?"},
                                                                           {"type", "SINGLE_ANSWER"},
                                                                           {"answerOptions", options}}}}}}};
    // The outer array has one entry a question, the inner one the ids chosen in it. The first
    // option is the right one, so a completed filler of type TEST scores 1 of 1.
    if (completed)
        item["answers"] = bj::array{bj::array{questionId * 100 + 1}};
    // Fillers 2, 6, 10 and so on get no deadline; filler 1 gets "today+11". It stays a relative
    // text here and attemptOf turns it into a date. The status above doesn't depend on it.
    if (index % 4 != 2)
        item["end"] = "today+" + std::to_string(10 + index);
    return item;
}

// The options of a quiz by id, over every question.
std::map<std::int64_t, bool> correctOptions(const bj::object& quiz) {
    // One flat map for the quiz: if two options had the same id, the later one would decide for
    // both.
    std::map<std::int64_t, bool> out;
    for (const bj::value& q : listOf(quiz, "questions"))
        if (q.is_object())
            for (const bj::value& o : listOf(q.get_object(), "answerOptions"))
                if (o.is_object())
                    out[number(o.get_object(), "id")] = flag(o.get_object(), "correct");
    return out;
}

// Scores answers [{questionId, answerOptions [{id, text}]}] against the quiz: a question counts
// when its chosen options are exactly its right ones.
bj::object scored(const bj::object& quiz, const bj::array& answers, bj::array& answerItems) {
    // Two passes: the first gathers the chosen option ids by question and writes answerItems, the
    // second walks the quiz's questions and compares. answerItems is cleared before answers is
    // read, so the two must not be the same array.
    const std::map<std::int64_t, bool> correct = correctOptions(quiz);
    std::map<std::int64_t, std::set<std::int64_t>> chosen;
    answerItems.clear();
    std::int64_t nextAnswerId = 1;
    for (const bj::value& a : answers) {
        if (!a.is_object())
            continue;
        const std::int64_t questionId = number(a.get_object(), "questionId");
        bj::array options;
        for (const bj::value& o : listOf(a.get_object(), "answerOptions")) {
            if (!o.is_object())
                continue;
            const std::int64_t id = number(o.get_object(), "id");
            // A set, so an option sent twice counts once. Two answers to the same question are
            // merged for the score, yet each keeps its own entry in answerItems.
            chosen[questionId].insert(id);
            // An option id the quiz doesn't have is echoed as not correct. It also stays in the
            // chosen set, so its question can't match any more.
            const auto found = correct.find(id);
            options.push_back(bj::object{{"id", id},
                                         {"text", text(o.get_object(), "text")},
                                         {"correct", found != correct.end() && found->second}});
        }
        answerItems.push_back(
            bj::object{{"id", nextAnswerId++}, {"questionId", questionId}, {"answerOptions", std::move(options)}});
    }
    std::int64_t right = 0;
    std::int64_t total = 0;
    for (const bj::value& q : listOf(quiz, "questions")) {
        if (!q.is_object())
            continue;
        ++total;
        // With right options {1, 3}, the choice {3, 1} counts, while {1} and {1, 2, 3} don't:
        // there is no part credit. A question without a right option raises the total but is never
        // counted as right.
        std::set<std::int64_t> want;
        for (const bj::value& o : listOf(q.get_object(), "answerOptions"))
            if (o.is_object() && flag(o.get_object(), "correct"))
                want.insert(number(o.get_object(), "id"));
        const auto it = chosen.find(number(q.get_object(), "id"));
        if (!want.empty() && it != chosen.end() && it->second == want)
            ++right;
    }
    const bool isTest = text(quiz, "type") == "TEST";
    const std::int64_t minPoints = number(quiz, "minPoints");
    // minPoints is compared with the number of right questions: with 2 asked for, 2 of 3 passes. A
    // missing or zero minPoints is raised to 1, so a test with nothing right fails. Any other type
    // succeeds whatever was answered, and reports 0 correct answers.
    return bj::object{{"success", isTest ? right >= std::max<std::int64_t>(minPoints, 1) : true},
                      {"totalAnswers", total},
                      {"correctAnswers", isTest ? right : 0}};
}

// A fixture entry made an attempt of the stand's day.
bj::object attemptOf(Stand& stand, const bj::object& entry) {
    // "end" and "answers" are the fixture's own shorthand: they are dropped from the copy and read
    // from entry below. The quiz is worked on as a separate copy and put back in the last step, so
    // a change made to item["quiz"] in between would be lost.
    bj::object item = entry;
    item.erase("end");
    item.erase("answers");
    bj::object quiz = item.contains("quiz") && item["quiz"].is_object() ? item["quiz"].as_object() : bj::object();
    // The deadline is the end of its day: "today+11" is resolved as "today+11 23:59" and stored in
    // UTC in both the attempt and its quiz. If the clock can't resolve the text, neither gets an
    // endDate.
    if (const std::string end = text(entry, "end"); !end.empty())
        if (const auto at = stand.clock().resolve(end + " 23:59")) {
            item["endDate"] = utcIso(*at);
            quiz["endDate"] = utcIso(*at);
        }
    if (!item.contains("completed"))
        item["completed"] = false;
    if (!item.contains("test"))
        item["test"] = false;
    // These fields are worked out from the quiz and overwrite what the entry carried under the
    // same names. An entry without a quiz gets id 0, no questions and no reward.
    item["quizId"] = number(quiz, "id");
    item["totalQuestions"] = std::int64_t(listOf(quiz, "questions").size());
    item["rewardPoints"] = number(quiz, "rewardPoints");
    item["receivedPoints"] = 0;
    item["updatedDate"] = utcIso(stand.clock().at(-1, QTime(9, 30)));
    // An attempt that starts out completed is put into the form of a sent save and run through
    // scored, so its summary follows the same rules as a real one.
    if (flag(item, "completed")) {
        bj::array given;
        const bj::array& questions = listOf(quiz, "questions");
        const bj::array& answers = listOf(entry, "answers");
        // Answers belong to questions by position: the first list is for the first question.
        // Whatever is left over on either side is ignored, and an entry that isn't a list becomes
        // an answer with no option chosen.
        for (std::size_t i = 0; i < questions.size() && i < answers.size(); ++i) {
            bj::array options;
            if (answers[i].is_array())
                for (const bj::value& id : answers[i].get_array())
                    options.push_back(bj::object{{"id", id}, {"text", ""}});
            given.push_back(bj::object{{"questionId", number(questions[i].as_object(), "id")}, {"answerOptions", options}});
        }
        bj::array answerItems;
        item["summary"] = scored(quiz, given, answerItems);
        item["answerItems"] = std::move(answerItems);
        // Needs the summary from two lines up: the reward is paid in full on success, else the
        // attempt gets 0.
        item["receivedPoints"] = flag(item["summary"].as_object(), "success") ? number(quiz, "rewardPoints") : 0;
    }
    item["quiz"] = std::move(quiz);
    return item;
}

bj::array fixtureItems(Stand& stand) {
    const auto read = stand.fixtures().readJson("quiz/quizzes.json");
    // This empty object must outlive the reference below, which points at it when the file can't
    // be read or isn't an object; the login then starts without attempts.
    const bj::object none;
    const bj::object& fixture = read && read->is_object() ? read->get_object() : none;
    bj::array items;
    for (const bj::value& e : listOf(fixture, "items"))
        if (e.is_object())
            items.push_back(attemptOf(stand, e.get_object()));
    const std::int64_t fillers = number(fixture, "fillers");
    // Counting starts at 1, so no filler has id 0, which is what number() gives for a missing id.
    // Fillers go after the fixture's own attempts, and findItem takes the first match, so on an
    // equal id the fixture's one is found.
    for (int i = 1; i <= fillers; ++i)
        items.push_back(attemptOf(stand, filler(i)));
    return items;
}

// Builds a login's attempts at first use, from a service route or a control route alike. The
// result points into the "logins" object, which may move its entries when another login is added,
// so take it afresh in each request. For the same reason fixtureItems must not touch the logins
// while slot is held.
bj::object& loginState(Stand& stand, const std::string& login) {
    bj::object& logins = serviceState(stand)["logins"].as_object();
    bj::value& slot = logins[login];
    if (!slot.is_object())
        slot = bj::object{{"items", fixtureItems(stand)}, {"saves", bj::array()}};
    return slot.as_object();
}

// Gives the first match as a pointer into the stored array, so writing through it changes the
// state. It holds until "items" is replaced or resized; null means no match.
bj::object* findItem(bj::object& login, const std::function<bool(const bj::object&)>& match) {
    for (bj::value& v : login["items"].as_array())
        if (v.is_object() && match(v.get_object()))
            return &v.as_object();
    return nullptr;
}

// Removes "correct" at every depth, in place, so it has to be given a copy: run on the stored
// quiz, it would leave scored with no right options to compare with.
void stripCorrect(bj::value& v) {
    if (v.is_object()) {
        bj::object& o = v.as_object();
        // Erased before the loop starts, since erasing a member while walking the object would
        // upset the iteration.
        o.erase("correct");
        for (auto& [key, value] : o)
            stripCorrect(value);
    } else if (v.is_array()) {
        for (bj::value& element : v.as_array())
            stripCorrect(element);
    }
}

// An attempt as the service shows it: the right options only once it is completed.
bj::object shown(const bj::object& item) {
    // Works on a copy, so the stored attempt keeps its uuid for byLink and its right options for
    // scoring. A trial's result arrives here marked completed, so its reply shows the right
    // options although the stored attempt is still open.
    bj::object out = item;
    out.erase("uuid");
    if (!flag(item, "completed") && out.contains("quiz"))
        stripCorrect(out["quiz"]);
    return out;
}

// The flat form for the list: questions and answers are left out. totalPoints isn't worked out
// anywhere here, so it is 0 unless the entry brought it. Dates are copied when present; an attempt
// without a deadline has no endDate key at all, rather than a null.
bj::object shortOf(const bj::object& item) {
    const bj::object quiz = item.contains("quiz") && item.at("quiz").is_object() ? item.at("quiz").get_object() : bj::object();
    bj::object out{{"id", number(item, "id")},
                   {"quizId", number(quiz, "id")},
                   {"quizType", text(quiz, "type", "QUESTIONAIRE")},
                   {"status", text(item, "status", "ACTIVE")},
                   {"name", text(quiz, "name")},
                   {"description", text(quiz, "description")},
                   {"receivedPoints", number(item, "receivedPoints")},
                   {"totalPoints", number(item, "totalPoints")},
                   {"rewardPoints", number(item, "rewardPoints")},
                   {"totalQuestions", number(item, "totalQuestions")},
                   {"completed", flag(item, "completed")},
                   {"test", flag(item, "test")}};
    if (item.contains("updatedDate"))
        out["updatedDate"] = item.at("updatedDate");
    if (item.contains("endDate"))
        out["endDate"] = item.at("endDate");
    return out;
}

Reply envelope(bj::value data) { return Reply::json(200, bj::object{{"success", true}, {"errors", bj::array()}, {"data", std::move(data)}}); }

// The service reports this failure in the body: the HTTP status stays 200, "success" is false and
// there is no "data". A client has to look at "success".
Reply notFound() {
    return Reply::json(200, bj::object{{"success", false},
                                       {"errors", bj::array{bj::object{{"code", "QUIZ-404"}, {"message", "Опрос не найден"}}}}});
}

Reply list(const Request& request, Stand& stand) {
    const auto parsed = request.json();
    if (!parsed || !parsed->is_object())
        return Reply::json(400, bj::object{{"success", false}});
    const bj::object& body = parsed->get_object();
    const std::string type = text(body, "quizType");
    const std::string status = text(body, "status");
    const bj::object none;
    const bj::object& pageInfo = body.contains("pageInfo") && body.at("pageInfo").is_object() ? body.at("pageInfo").get_object() : none;
    const std::int64_t page = number(pageInfo, "page");
    // A size of 0 or less becomes 1, so a page has room for at least one entry; without a size it
    // is 20.
    const std::int64_t size = std::max<std::int64_t>(1, number(pageInfo, "size", 20));
    bj::object& login = loginState(stand, loginOf(request, stand));
    // Pointers into the login's stored attempts, which saves copying them to sort. Nothing may
    // change "items" until shortOf has read the page below.
    std::vector<const bj::object*> matching;
    for (const bj::value& v : login["items"].as_array()) {
        if (!v.is_object())
            continue;
        const bj::object& item = v.get_object();
        const bj::object& quiz = item.contains("quiz") && item.at("quiz").is_object() ? item.at("quiz").get_object() : none;
        if (!type.empty() && text(quiz, "type") != type)
            continue;
        if (!status.empty() && text(item, "status") != status)
            continue;
        matching.push_back(&item);
    }
    std::sort(matching.begin(), matching.end(),
              [](const bj::object* a, const bj::object* b) { return number(*a, "id") > number(*b, "id"); });
    bj::array data;
    // Pages count from 0: with 45 matches and size 20, page 1 gives entries 20 to 39 and page 2
    // the last five. A page past the end is empty, and so is a negative one, whose start becomes a
    // huge unsigned number. "total" still counts every match.
    for (std::size_t i = std::size_t(page * size); i < matching.size() && i < std::size_t((page + 1) * size); ++i)
        data.push_back(shortOf(*matching[i]));
    Reply reply = Reply::json(200, bj::object{{"success", true},
                                              {"errors", bj::array()},
                                              {"data", std::move(data)},
                                              {"page", page},
                                              {"total", std::int64_t(matching.size())},
                                              {"limit", size}});
    const bj::object& delays = serviceState(stand)["delays"].as_object();
    // The delay for the exact filter wins over the general one: with TEST at 500 and "*" at 2000,
    // a TEST list waits 500 and all other lists 2000. A request without a type looks under "all"
    // first.
    const std::string key = type.empty() ? std::string("all") : type;
    if (const bj::value* d = delays.if_contains(key); d && d->is_int64())
        reply.delayMs = int(d->get_int64());
    else if (const bj::value* any = delays.if_contains("*"); any && any->is_int64())
        reply.delayMs = int(any->get_int64());
    return reply;
}

// stoll throws on an empty text, on letters and on a number too big; each of these ends as -1, so
// a bad id in the path normally leads to the not-found reply instead of an exception.
std::int64_t idParam(const Request& request, const char* name) {
    try {
        return std::stoll(request.params.count(name) ? request.params.at(name) : std::string());
    } catch (...) {
        return -1;
    }
}

Reply byId(const Request& request, Stand& stand) {
    const std::int64_t id = idParam(request, "id");
    bj::object* item = findItem(loginState(stand, loginOf(request, stand)),
                                [id](const bj::object& o) { return number(o, "id") == id; });
    return item ? envelope(shown(*item)) : notFound();
}

Reply byQuiz(const Request& request, Stand& stand) {
    const std::int64_t id = idParam(request, "quizId");
    // Compares the id inside the nested quiz. If a login has several attempts of one quiz, the
    // first in stored order is answered, not the newest.
    bj::object* item = findItem(loginState(stand, loginOf(request, stand)), [id](const bj::object& o) {
        return o.contains("quiz") && o.at("quiz").is_object() && number(o.at("quiz").get_object(), "id") == id;
    });
    return item ? envelope(shown(*item)) : notFound();
}

Reply byLink(const Request& request, Stand& stand) {
    const std::string uuid = request.params.count("uuid") ? request.params.at("uuid") : std::string();
    // Searches the stored attempts, which still have the uuid; shown takes it out of the reply.
    bj::object* item = findItem(loginState(stand, loginOf(request, stand)),
                                [&uuid](const bj::object& o) { return text(o, "uuid") == uuid; });
    return item ? envelope(shown(*item)) : notFound();
}

Reply save(const Request& request, Stand& stand) {
    const auto parsed = request.json();
    if (!parsed || !parsed->is_object())
        return Reply::json(400, bj::object{{"success", false}});
    const bj::object& body = parsed->get_object();
    bj::object& login = loginState(stand, loginOf(request, stand));
    // Recorded before any check, so the control GET also lists saves for unknown ids, repeated
    // ones and those that changed nothing.
    login["saves"].as_array().push_back(body);
    const std::int64_t id = number(body, "id");
    bj::object* item = findItem(login, [id](const bj::object& o) { return number(o, "id") == id; });
    if (!item)
        return notFound();
    // A completed attempt keeps its first result.
    if (flag(*item, "completed"))
        return envelope(shown(*item));
    // The client sends a text here, not a JSON boolean. Anything but "true" means not completed.
    const bool completed = text(body, "completed") == "true";
    const bool trial = flag(*item, "test");
    // An unfinished save of a normal attempt stores none of its answers: the reply is the attempt
    // as it was.
    if (!completed && !trial)
        return envelope(shown(*item));
    // attemptOf puts a quiz object into every attempt it makes, so at() finds one. The reference
    // points into the stored attempt and is used until the points are set, so *item may be
    // overwritten only after that.
    const bj::object& quiz = item->at("quiz").as_object();
    bj::array answerItems;
    bj::object summary = scored(quiz, listOf(body, "answerItems"), answerItems);
    // The result is built on a copy, which is what lets a trial be answered as completed while the
    // stored attempt stays as it was.
    bj::object result = *item;
    result["summary"] = summary;
    result["answerItems"] = answerItems;
    // Real time, unlike the dates attemptOf takes from the stand's clock.
    result["updatedDate"] = utcIso(QDateTime::currentDateTimeUtc());
    // A test pays its full reward or nothing; a questionnaire counts as a success, so it pays
    // whenever it is completed.
    result["receivedPoints"] = flag(summary, "success") ? number(quiz, "rewardPoints") : 0;
    result["completed"] = true;
    result["status"] = "COMPLETED";
    // A trial run is scored and shown, and can be taken again.
    if (!trial)
        *item = result;
    return envelope(shown(result));
}

Reply controlError(std::string_view reason) { return Reply::json(400, bj::object{{"error", reason}}); }

std::string controlLogin(const Request& request) {
    std::string login = request.params.count("login") ? request.params.at("login") : std::string();
    return login.substr(0, login.find('@'));
}

// Answers the raw state, not the client's view: right options and uuids are included. Asking for a
// login not seen before creates its attempts from the fixture.
Reply controlState(const Request& request, Stand& stand) {
    return Reply::json(200, loginState(stand, controlLogin(request)));
}

Reply controlItems(const Request& request, Stand& stand) {
    const auto parsed = request.json();
    if (!parsed || !parsed->is_object() || parsed->get_object().size() != 1 || !parsed->get_object().contains("items") ||
        !parsed->get_object().at("items").is_array())
        return controlError("the body must be {\"items\": [attempts]}");
    bj::array items;
    for (const bj::value& e : parsed->get_object().at("items").get_array()) {
        if (!e.is_object())
            return controlError("every attempt must be an object");
        // The new list is built in full before the login is touched, so one bad attempt in the
        // body leaves the old list in place. Completed entries are scored here as well.
        items.push_back(attemptOf(stand, e.get_object()));
    }
    bj::object& login = loginState(stand, controlLogin(request));
    // Replaces the attempts but keeps "saves", so the record of earlier requests goes on.
    login["items"] = std::move(items);
    return Reply::json(200, login);
}

Reply controlDelay(const Request& request, Stand& stand) {
    const auto parsed = request.json();
    if (!parsed || !parsed->is_object())
        return controlError("the body must be {\"ms\": n, \"quizType\": type or null}");
    const bj::object& body = parsed->get_object();
    // Without this check a misspelt "quizType" would pass as a missing one and put the delay on
    // every list.
    for (const auto& [key, value] : body)
        if (key != "ms" && key != "quizType")
            return controlError("unknown field " + std::string(key));
    if (!body.contains("ms") || !body.at("ms").is_int64())
        return controlError("\"ms\" must be a whole number");
    const bj::value* type = body.if_contains("quizType");
    std::string key = "*";
    if (type && type->is_string())
        key = std::string(type->get_string());
    else if (type && !type->is_null())
        return controlError("\"quizType\" must be a text or null");
    bj::object& delays = serviceState(stand)["delays"].as_object();
    // "all" is the filter without a type; "*" every list request.
    if (type && type->is_null())
        key = "all";
    if (!type)
        key = "*";
    // Removes just the one key: after TEST is ended, a delay under "*" still holds and applies to
    // TEST lists again.
    if (body.at("ms").get_int64() <= 0)
        delays.erase(key);
    else
        delays[key] = body.at("ms").get_int64();
    return Reply::json(200, bj::object{{"delays", delays}});
}

Reply controlReset(const Request& request, Stand& stand) {
    // The next request for this login builds its attempts anew in loginState. Its saves go too,
    // while the delays, which are shared by all logins, stay. An unknown login gets the same 204.
    serviceState(stand)["logins"].as_object().erase(controlLogin(request));
    return Reply::noContent();
}

void seed(Stand& stand) {
    // Drops all logins, saves and delays. Attempts hold the dates worked out when they were built,
    // so they have to be thrown away for the fixture's relative dates to be resolved again.
    stand.state().erase("quiz");
    serviceState(stand);
}

std::string path(std::string_view tail) { return std::string(kBase) + std::string(tail); }

void registerRoutes(Stand& stand) {
    stand.addDatedSeed(&seed);
    // The service handlers find their login through the bearer token, so each is wrapped in
    // requireBearer. The control routes further down take the login from the path and are
    // registered without it.
    stand.route("POST", path("/quiz-item/list"), auth::requireBearer(&list));
    stand.route("POST", path("/quiz-item/save"), auth::requireBearer(&save));
    stand.route("GET", path("/quiz-item/{id}"), auth::requireBearer(&byId));
    stand.route("GET", path("/quiz/by-link/{uuid}/quiz-item"), auth::requireBearer(&byLink));
    stand.route("GET", path("/quiz/{quizId}/quiz-item"), auth::requireBearer(&byQuiz));
    stand.route("PUT", "/_stand/quiz/delay", &controlDelay);
    stand.route("PUT", "/_stand/quiz/items/{login}", &controlItems);
    stand.route("GET", "/_stand/quiz/{login}", &controlState);
    stand.route("DELETE", "/_stand/quiz/{login}", &controlReset);
}

const EndpointModule module("quiz", &registerRoutes);

} // namespace

} // namespace teststand
