/*
 * Runs the form for composing a poll: it holds the text fields, checks them against the limits and
 * sends the result to a room. initialize() supplies the first answer field, and the option methods
 * then replace the whole list in m_options so that its observers are notified. They share
 * removeAt(), which refuses to take the last field. submit() rechecks validity, builds the poll
 * from the fields and reports the outcome through the loading and error state.
 */
#include "create_poll_state_local.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ru_plural.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/services/messenger_repository.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCreatePoll, "lumo.messenger.poll")

namespace zanth::messenger {

namespace {

// Both ends are included: an answer passes with 1 to 340, the question with 5 to 340.
bool lengthFits(const ZanthTextFieldStateLocal* field, int min) {
    const int length = field->length();
    return length >= min && length <= CreatePollStateLocal::kMaxLength;
}

} // namespace

// The question field is a child of this object, so Qt deletes it with the form. A constructor
// cannot await, so the field's initialization is spawned.
CreatePollStateLocal::CreatePollStateLocal(bool onBehalfOfChannel, std::optional<Event> replyEvent,
                                           std::shared_ptr<Room> room,
                                           std::function<MessengerRepository*()> repository, QObject* parent)
    : NetworkState(parent), m_onBehalfOfChannel(onBehalfOfChannel), m_replyEvent(std::move(replyEvent)),
      m_room(std::move(room)), m_repository(std::move(repository)), m_pollKinds(pollKindOptions()),
      m_articleState(new ZanthTextFieldStateLocal(this)) {
    spawn(m_articleState, m_articleState->initialize(), "ZanthTextFieldStateLocal.initialize");
}

CreatePollStateLocal::~CreatePollStateLocal() = default;

// True for an empty list, which is why isValid() checks the count separately.
bool CreatePollStateLocal::prevOptionsValid() const {
    const QList<ZanthTextFieldStateLocal*> options = m_options.value();
    return std::all_of(options.cbegin(), options.cend(), [](const auto* o) { return lengthFits(o, 1); });
}

// A freshly initialized form has one blank answer and is not valid; a kind, a question of at least
// 5 and two filled answers make it so. One blank answer among several is enough to fail.
bool CreatePollStateLocal::isValid() const {
    const qsizetype count = m_options.value().size();
    return m_checkedPollKind.value().has_value() && lengthFits(m_articleState, kMinQuestionLength) && count >= 2 &&
           count <= kMaxOptions && prevOptionsValid();
}

// Only the kind and entered text count: blank answer fields and the multiple-choice switch do not
// make a draft.
bool CreatePollStateLocal::isDraft() const {
    const QList<ZanthTextFieldStateLocal*> options = m_options.value();
    return m_checkedPollKind.value().has_value() || m_articleState->length() > 0 ||
           std::any_of(options.cbegin(), options.cend(), [](const auto* o) { return o->length() > 0; });
}

std::optional<QString> CreatePollStateLocal::checkedPollTypeDesc() const {
    const std::optional<PollKindOption> kind = m_checkedPollKind.value();
    if (!kind)
        return std::nullopt;
    return kind->kind == PollKind::closed ? QStringLiteral("Голосующие увидят результаты после завершения голосования")
                                          : QStringLiteral("Голосующие увидят результаты сразу после голосования");
}

// With 19 answers, 20 - 19 leaves 1 and the text ends in "1 вариант"; with 18 it ends in "2
// варианта". At 20 the limit text is returned instead.
QString CreatePollStateLocal::optionsLimitDesc() const {
    const qsizetype left = kMaxOptions - m_options.value().size();
    if (left <= 0)
        return QStringLiteral("Добавлено максимальное количество ответов");
    return QStringLiteral("Можно добавить ") + QString::number(left) + QLatin1Char(' ') +
           plural::ruPluralForm(left, QStringLiteral("вариант"), QStringLiteral("варианта"),
                                QStringLiteral("вариантов"), QStringLiteral("вариантов"));
}

QCoro::Task<void> CreatePollStateLocal::initialize() {
    qCDebug(lcCreatePoll) << "Инициализация создания опроса";
    addEmptyOption();
    co_return;
}

QCoro::Task<void> CreatePollStateLocal::dispose() {
    m_checkedPollKind = std::nullopt;
    auto releasing = m_articleState->dispose();
    co_await std::move(releasing);
    // The answer fields leave the list but remain children of the form, so they live until it is
    // destroyed.
    m_options = QList<ZanthTextFieldStateLocal*>();
    m_multipleChoice = false;
}

PollKindOption CreatePollStateLocal::setPollType(const PollKindOption& option) {
    m_checkedPollKind = option;
    return option;
}

bool CreatePollStateLocal::setMultipleChoice(bool value) {
    m_multipleChoice = value;
    return value;
}

// Does nothing once 20 fields exist. The new field is a child of the form and is appended to a
// copy of the list, whose assignment notifies observers.
void CreatePollStateLocal::addEmptyOption() {
    if (!canAddAnotherOption())
        return;
    auto* option = new ZanthTextFieldStateLocal(this);
    spawn(option, option->initialize(QString()), "ZanthTextFieldStateLocal.initialize");
    QList<ZanthTextFieldStateLocal*> options = m_options.value();
    options.append(option);
    m_options = options;
}

// Returns null when the index is out of range or only one field is left. The removed field is not
// deleted and keeps its parent, which lets reoderItems() put it back.
ZanthTextFieldStateLocal* CreatePollStateLocal::removeAt(int index) {
    QList<ZanthTextFieldStateLocal*> options = m_options.value();
    if (!canRemoveOptions() || index < 0 || index >= options.size())
        return nullptr;
    ZanthTextFieldStateLocal* removed = options.takeAt(index);
    m_options = options;
    return removed;
}

// Walks a snapshot, because removeAt() replaces the list, and looks up each position afresh,
// because earlier removals shift it. For "", "a", "" with keepIndex 2 the result is "a", "". If
// three fields are blank and keepIndex is -1, the last survives since removeAt() refuses it.
void CreatePollStateLocal::removeAllEmpties(int keepIndex) {
    const QList<ZanthTextFieldStateLocal*> before = m_options.value();
    const ZanthTextFieldStateLocal* kept = keepIndex >= 0 && keepIndex < before.size() ? before[keepIndex] : nullptr;
    for (ZanthTextFieldStateLocal* option : before) {
        if (option == kept || option->length() > 0)
            continue;
        const qsizetype at = m_options.value().indexOf(option);
        removeAt(int(at));
    }
}

// newIndex counts in the list after the removal: moving 0 to 2 in A, B, C gives B, C and then B,
// C, A. Larger values mean the end. A negative one is rejected before removeAt(), as the field
// would otherwise already be out of the list.
void CreatePollStateLocal::reoderItems(int oldIndex, int newIndex) {
    if (newIndex < 0)
        return;
    ZanthTextFieldStateLocal* moved = removeAt(oldIndex);
    if (!moved)
        return;
    QList<ZanthTextFieldStateLocal*> options = m_options.value();
    options.insert(std::min<qsizetype>(newIndex, options.size()), moved);
    m_options = options;
}

QCoro::Task<void> CreatePollStateLocal::submit() {
    // The loading test keeps a second call from sending the poll twice while the first is out.
    if (!isValid() || isLoading())
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    clearError();
    ComposedPoll poll;
    poll.question = m_articleState->text();
    // The optional may be read directly because isValid() has required a kind.
    poll.kind = m_checkedPollKind.value()->kind;
    for (const ZanthTextFieldStateLocal* option : m_options.value()) {
        if (option->length() > 0)
            poll.answers << option->text();
    }
    poll.multipleChoice = m_multipleChoice;
    MessengerRepository* repo = m_repository ? m_repository() : nullptr;
    // This failure stands when there is no repository or no room, so the user sees an error
    // instead of silence.
    LoadResult<Event> result = LoadResult<Event>::failure(QStringLiteral("Не удалось создать опрос"));
    if (repo && m_room) {
        auto sending = repo->sendPoll(m_onBehalfOfChannel, poll, m_replyEvent, m_room->id());
        result = co_await std::move(sending);
        if (!guard.alive())
            co_return;
    }
    setLoading(false);
    if (!result.isSuccess())
        setError(result.errorMessage());
}

} // namespace zanth::messenger
