// Message views: every kind of message, others' and own, sending, failed, with reactions.

#include "gallery.h"
#include "messenger_samples.h"

#include "zanth_messenger/ui/messages/message_quick_actions.h"
#include "zanth_messenger/ui/messages/message_view.h"

#include <QVBoxLayout>

namespace {

using namespace messenger_samples;
using zanth::KitContext;

// The static is built on the first call, which comes from a sample's factory through
// messageSampleView, and the same root then serves each later view. Building it also registers it
// as the current messenger root, so that happens before the first MessageView is constructed. Its
// destructor runs at program exit and unregisters it.
SampleRoot& messageSampleRoot() {
    static SampleRoot root;
    return root;
}

// Turns an event into a view: inputsFor fills the common inputs with the sample group, adjust may
// change them, and the result is moved into a new MessageView. No parent is passed, so the caller
// must place the view in a layout or otherwise take it over.
QWidget* messageSampleView(KitContext& kit, const Event& event, const std::function<void(MessageViewInputs&)>& adjust = {}) {
    MessageViewInputs in = inputsFor(event, messageSampleRoot().group);
    // The default adjust is an empty std::function, and calling an empty one throws
    // std::bad_function_call, so it is tested first.
    if (adjust)
        adjust(in);
    return new MessageView(kit, std::move(in));
}

// Leaves the content of the event as it was built and returns what copyWith makes with three
// reaction groups. The counts 12, 1500 and 2 give labels of different lengths side by side, and
// just the first group fills the third field.
Event messageSampleWithReactions(Event event) {
    ReactionGroups groups;
    groups << makeReactionGroup(ReactionGroup{12, QStringLiteral("👍"), QStringLiteral("$r1"), {}});
    groups << makeReactionGroup(ReactionGroup{1500, QStringLiteral("🔥"), {}, {}});
    groups << makeReactionGroup(ReactionGroup{2, QStringLiteral("😂"), {}, {}});
    return event.copyWith(std::nullopt, groups);
}

// A column of messages, as a screen of the timeline shows them.
class MessengerSampleColumn : public QWidget {
public:
    // Adds one view per event in list order, without sorting by time. Adding a view to the layout
    // makes it a child of the column, so deleting the column deletes the views.
    MessengerSampleColumn(KitContext& kit, const QList<Event>& events) {
        auto* layout = new QVBoxLayout(this);
        // The side margins go with the width in inputsFor: a sample 480 wide less 14 on the left
        // and 14 on the right leaves 452, the availableWidth each view is told. Change one of the
        // three numbers and the others have to follow.
        layout->setContentsMargins(14, 8, 14, 8);
        layout->setSpacing(8);
        for (const Event& event : events)
            layout->addWidget(messageSampleView(kit, event));
        // The stretch takes up spare height, so messages stay at the top at their own height
        // instead of being spread apart.
        layout->addStretch();
    }
};

// Packs a UTF-8 caption, a factory and a width into a gallery sample. The factory is stored and
// not run here, so no view exists until it is called with a kit.
gallery::Sample messageSample(const char* state, std::function<QWidget*(KitContext&)> make, int width = 480) {
    return {QString::fromUtf8(state), std::move(make), width};
}

// A namespace-scope object, so its constructor runs during static initialization and hands over
// the name with a lambda that lists the elements. That lambda must stay cheap and free of widgets:
// it builds captions and factories, and the widget work sits inside the factories.
const gallery::Registration messengerMessagesRegistration("messenger_messages", [] {
    QList<gallery::Element> elements;
    elements.push_back(
        {"message_text",
         {
             messageSample("others",
                    [](KitContext& kit) {
                        // One body mixes bold, a link, inline code and a mention, so the inline
                        // markup can be seen together. The sender is left at its default, kIvan,
                        // which differs from the signed-in user and makes this someone else's
                        // message.
                        return messageSampleView(kit, sampleText(QStringLiteral("Привет! Отчёт **готов**: [отчёт](https://example.test/r), "
                                                                   "команда `make`, автор @ivan:zanth.test(Иван).")));
                    }),
             messageSample("own", [](KitContext& kit) { return messageSampleView(kit, sampleText(QStringLiteral("Спасибо, посмотрю."), kMe)); }),
             messageSample("with reactions",
                    [](KitContext& kit) { return messageSampleView(kit, messageSampleWithReactions(sampleText(QStringLiteral("Отличная новость!")))); }),
             messageSample("sending",
                    [](KitContext& kit) {
                        // The id has to be written out here because the status is the argument
                        // after it.
                        return messageSampleView(kit, sampleText(QStringLiteral("Отправляю..."), kMe, QStringLiteral("$s"),
                                                    EventStatus::SENDING));
                    }),
             messageSample("failed",
                    [](KitContext& kit) {
                        return messageSampleView(kit, sampleText(QStringLiteral("Не ушло"), kMe, QStringLiteral("$f"), EventStatus::FAILED));
                    }),
             messageSample("long unbroken",
                    [](KitContext& kit) { return messageSampleView(kit, sampleText(QString(600, QLatin1Char('x')))); }),
             messageSample("undecodable",
                    [](KitContext& kit) {
                        // In everyKind the body of a forwarded message is itself a JSON text. Here
                        // the outer object parses but its body does not, which shows how the view
                        // copes with a body it can't read.
                        return messageSampleView(kit, sampleEvent(QStringLiteral("m.room.message"),
                                                     parsed(R"({"msgtype":"m.forward_message","body":"not json"})")));
                    }),
         }});
    elements.push_back(
        {"message_lines",
         {
             messageSample("system",
                    [](KitContext& kit) {
                        return messageSampleView(kit, sampleEvent(QStringLiteral("m.room.name"), parsed(R"({"name":"Команда"})")));
                    }),
             messageSample("collapsed run",
                    [](KitContext& kit) {
                        // The count of 3 travels in the unsigned data, not in the content. The
                        // adjust hook sets an onUnfold that does nothing, so the view has a
                        // callback to call while the sample stays as it is.
                        return messageSampleView(kit, sampleEvent(QStringLiteral("m.room.topic"), parsed(R"({"topic":"Планы"})"), kIvan,
                                                     QStringLiteral("$topic"), EventStatus::TIMELINE,
                                                     parsed(R"({"im.zanth_plaza.collapsed_state_event_count":3})")),
                                    [](MessageViewInputs& in) { in.onUnfold = [](const QString&) {}; });
                    }),
             messageSample("deleted",
                    [](KitContext& kit) {
                        // The content is empty, as it is after a redaction in Matrix; what marks
                        // the event as deleted is redacted_because in its unsigned data.
                        return messageSampleView(kit, sampleEvent(QStringLiteral("m.room.message"), parsed(R"({})"), kIvan,
                                                     QStringLiteral("$d"), EventStatus::TIMELINE,
                                                     parsed(R"({"redacted_because":{},"im.zanth_plaza.removed_counter":3})")));
                    }),
             messageSample("missed call",
                    [](KitContext& kit) {
                        // Both call samples use the same event type. This one carries the reason
                        // invite_timeout and no duration, while the ended call carries user_hangup
                        // with a duration.
                        return messageSampleView(kit, sampleEvent(QStringLiteral("m.call.hangup"),
                                                     parsed(R"({"reason":"invite_timeout","call_id":"c"})")));
                    }),
             messageSample("ended call",
                    [](KitContext& kit) {
                        return messageSampleView(kit, sampleEvent(QStringLiteral("m.call.hangup"),
                                                     parsed(R"({"reason":"user_hangup","call_id":"c","duration":3900})"), kMe));
                    }),
         }});
    // The counts also vary the shapes, because sampleAlbum makes each third photo portrait: one
    // photo gives none, three give one at the end, and seven give two, the third and the sixth.
    elements.push_back({"message_photos",
                        {
                            messageSample("one", [](KitContext& kit) { return messageSampleView(kit, sampleAlbum(1)); }),
                            messageSample("three with caption",
                                   [](KitContext& kit) { return messageSampleView(kit, sampleAlbum(3, QStringLiteral("Фото с выезда"))); }),
                            messageSample("seven", [](KitContext& kit) { return messageSampleView(kit, sampleAlbum(7)); }),
                            messageSample("with reactions", [](KitContext& kit) { return messageSampleView(kit, messageSampleWithReactions(sampleAlbum(2))); }),
                        }});
    // The first flag of samplePoll allows several choices and the second adds votes, so the three
    // samples change one flag at a time from the plain poll.
    elements.push_back({"message_polls",
                        {
                            messageSample("single choice", [](KitContext& kit) { return messageSampleView(kit, samplePoll(false, false)); }),
                            messageSample("several choices", [](KitContext& kit) { return messageSampleView(kit, samplePoll(true, false)); }),
                            messageSample("voted", [](KitContext& kit) { return messageSampleView(kit, samplePoll(false, true)); }),
                        }});
    // These factories pick events by position in everyKind, counted from 0: the divider is 0, the
    // forward 12, the contact 13, the meeting 14 and the voice message 15. An entry inserted
    // before them shifts the positions and puts the wrong event under a caption. Each call
    // rebuilds the full list and takes one event from it.
    elements.push_back({"message_cards",
                        {
                            messageSample("forward", [](KitContext& kit) { return messageSampleView(kit, everyKind().at(12)); }),
                            messageSample("contact", [](KitContext& kit) { return messageSampleView(kit, everyKind().at(13)); }),
                            messageSample("meeting", [](KitContext& kit) { return messageSampleView(kit, everyKind().at(14)); }),
                            messageSample("voice", [](KitContext& kit) { return messageSampleView(kit, everyKind().at(15)); }),
                        }});
    elements.push_back({"message_screen",
                        {
                            messageSample("every kind", [](KitContext& kit) { return new MessengerSampleColumn(kit, everyKind()); }, 480),
                        }});
    return elements;
});

} // namespace
