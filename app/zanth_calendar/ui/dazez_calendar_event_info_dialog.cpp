#include "dazez_calendar_event_info_dialog.h"

#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_calendar/stores/dazez_calendar_current_event_state.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_answer_dialogs.h"
#include "zanth_calendar/ui/dazez_calendar_event_item.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/kit/decorated_box.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::calendar {

namespace {

constexpr char32_t kInfoCheckGlyph = 0xE87C;
constexpr char32_t kInfoCrossGlyph = 59397;
constexpr auto kInfoImages = "packages/zanth_common/assets/images/";

QString infoImage(const char* path) {
    return QString::fromLatin1(kInfoImages) + QString::fromLatin1(path);
}

bool isSignedInUser(CalendarServices services, const ZanthUser& user) {
    auto* settings = services.settings;
    const std::optional<ZanthUser> me = settings ? settings->zanthUser() : std::nullopt;
    return me && user.isCurrentUser(me->upn, me->email);
}

void closeInfoDialog(KitContext& kit, QWidget* dialog) {
    if (dialog)
        modalPop(kit, dialog);
}

enum class InfoAnswer { accept, tentative, decline };

struct InfoAnswerTexts {
    const char* failure;
    void (*notice)(ZanthModals&);
};

InfoAnswerTexts infoTextsOf(InfoAnswer answer) {
    switch (answer) {
    case InfoAnswer::accept:
        return {"Не удалось принять встречу.", DazezCalendarSnackBarReactions::onAcceptEvent};
    case InfoAnswer::tentative:
        return {"Не удалось предварительно принять встречу.", DazezCalendarSnackBarReactions::onTentativeEvent};
    case InfoAnswer::decline:
        break;
    }
    return {"Не удалось отклонить встречу.", DazezCalendarSnackBarReactions::onDeclineEvent};
}

NetworkState& answerStateOf(DazezCalendarEventsState& events, InfoAnswer answer) {
    switch (answer) {
    case InfoAnswer::accept:
        return events.acceptNetworkState();
    case InfoAnswer::tentative:
        return events.tentativeNetworkState();
    case InfoAnswer::decline:
        break;
    }
    return events.declineNetworkState();
}

// What an answer the service heard leads to, whether sent from the card or again from the
// no-connection page after the card was closed: its refusal, or the reload, the notice and the
// card closed.
QCoro::Task<void> reportAnswer(QPointer<QWidget> dialog, KitContext* kit, QPointer<ZanthModals> modals,
                               QPointer<DazezCalendarEventsState> events, InfoAnswer answer, bool showPreload) {
    if (!events)
        co_return;
    const InfoAnswerTexts texts = infoTextsOf(answer);
    NetworkState& state = answerStateOf(*events, answer);
    if (!state.error().isEmpty()) {
        closeInfoDialog(*kit, dialog);
        if (!modals)
            co_return;
        ZanthAlertDialog::Settings failure = modals->failureDialog(state.error(), state.requestId());
        failure.title = QString::fromUtf8(texts.failure);
        auto showing = modals->showAlertDialog(std::move(failure));
        co_await std::move(showing);
        if (events)
            answerStateOf(*events, answer).clearError();
        co_return;
    }
    spawn(events, events->refreshForMonth(showPreload), "the calendar's reload after an answer");
    if (modals)
        texts.notice(*modals);
    closeInfoDialog(*kit, dialog);
}

QCoro::Task<void> sendAnswer(QPointer<QWidget> dialog, KitContext* kit, QPointer<ZanthModals> modals,
                             QPointer<DazezCalendarEventsState> events, InfoAnswer answer, DazezCalendarEvent event,
                             bool showPreload) {
    // Without a connection nothing was said to anyone and the report waits for the no-connection
    // page's retry.
    DazezCalendarEventsState::AnswerReport report = [dialog, kit, modals, events, answer, showPreload] {
        if (events)
            spawn(events.data(), reportAnswer(dialog, kit, modals, events, answer, showPreload),
                  "an answer's outcome");
    };
    auto sending = answer == InfoAnswer::accept      ? events->acceptInvite(event, report)
                   : answer == InfoAnswer::tentative ? events->tentativelyAcceptInvite(event, report)
                                                     : events->declineInvite(event, false, report);
    co_await std::move(sending);
}

std::function<void()> answerAction(QWidget* dialog, CalendarServices services, DazezCalendarEventsState& events,
                                   InfoAnswer answer, const DazezCalendarEvent& event, bool showPreload) {
    QPointer<QWidget> guard(dialog);
    QPointer<DazezCalendarEventsState> store(&events);
    KitContext* kit = services.kit;
    QPointer<ZanthModals> modals(services.modals);
    return [guard, store, kit, modals, answer, event, showPreload] {
        // One answer at a time: a second tap while it is sent does nothing.
        if (!store || answerStateOf(*store, answer).isLoading())
            return;
        spawn(store, sendAnswer(guard, kit, modals, store, answer, event, showPreload), "an answer to an invitation");
    };
}

// Closes the info dialog, then opens the follow-up dialog the action asks.
std::function<void()> followUpAction(QWidget* dialog, CalendarServices services,
                                     std::function<QCoro::Task<void>()> followUp) {
    QPointer<QWidget> guard(dialog);
    KitContext* kit = services.kit;
    QPointer<ZanthModals> modals(services.modals);
    return [guard, kit, modals, followUp] {
        if (!modals)
            return;
        closeInfoDialog(*kit, guard);
        spawn(modals, followUp, "an invitation's follow-up dialog");
    };
}

void showAnswerNotice(ZanthModals& modals, const char* text, Argb colour, char32_t glyph) {
    ZanthModals::SnackBarOptions options;
    options.backgroundColour = qcolor(colour);
    options.showCloseButton = true;
    auto* box = new DecoratedBox;
    Decoration look;
    look.fill = qcolor(kCalendarAnswerStyle.noticeIconBox);
    look.radii = CornerRadii::all(8);
    box->setDecoration(look);
    box->setFixedSize(24, 24);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), glyph, 16, qcolor(colour), box));
    options.leading = box;
    modals.showZanthSnackBar(QString::fromUtf8(text), options);
}

// The action's leading tile: its colour and a mark or a picture.
QWidget* actionTile(KitContext& kit, const ActionData& action, QWidget* parent) {
    auto* tile = new DecoratedBox({}, parent);
    Decoration look;
    look.fill = action.color;
    look.radii = CornerRadii::all(10);
    tile->setDecoration(look);
    tile->setFixedSize(34, 34);
    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(7, 7, 7, 7);
    const QString icon = action.icon.value_or(QString());
    if (icon == QLatin1String(kAcceptMark) || icon == QLatin1String(kDeclineMark)) {
        const bool accept = icon == QLatin1String(kAcceptMark);
        layout->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), accept ? kInfoCheckGlyph : kInfoCrossGlyph, 20,
                                        qcolor(accept ? kCalendarAnswerStyle.taken : kCalendarAnswerStyle.declined),
                                        tile));
    } else {
        UIImageView::Settings picture;
        picture.source = icon;
        picture.width = 20;
        picture.height = 20;
        picture.fit = BoxFit::contain;
        layout->addWidget(new UIImageView(kit, picture, tile));
    }
    return tile;
}

// A card row: its picture, an optional label and the value.
QWidget* infoCardRow(KitContext& kit, const QString& picturePath, const QString& label, QWidget* value, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    UIImageView::Settings picture;
    picture.source = picturePath;
    picture.width = 20;
    picture.height = 20;
    picture.fit = BoxFit::contain;
    auto* icon = new UIImageView(kit, picture, row);
    icon->setFixedSize(20, 20);
    line->addWidget(icon, 0, Qt::AlignTop);
    if (!label.isEmpty()) {
        auto* caption = themedText(
            kit, label, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, row);
        line->addWidget(caption, 0, Qt::AlignTop);
    }
    value->setParent(row);
    line->addWidget(value, 1, Qt::AlignTop | Qt::AlignLeft);
    return row;
}

QWidget* infoPlaceholder(KitContext& kit) {
    auto* box = new BoxSkeleton(kit, 80, 20, 4);
    box->setObjectName(QStringLiteral("DazezCalendarEventInfoDialog__placeholder"));
    box->setFixedSize(80, 20);
    return box;
}

} // namespace

QString dazezEventDateText(const DazezCalendarEvent& event) {
    const QDateTime start = event.start.toLocalTime();
    const QDateTime end = start.addMSecs(event.duration().count());
    const QString startDate = ExtDateTime::ruDayMonthNameYear(start);
    switch (event.eventType) {
    case DazezCalendarCreatedEventType::allDay:
    case DazezCalendarCreatedEventType::anniversary:
        return startDate;
    case DazezCalendarCreatedEventType::reminder:
        return startDate + QStringLiteral(", ") + ExtDateTime::hoursAndMinutesFormat(start);
    default:
        break;
    }
    if (ExtDateTime::isBeforeDay(start, end))
        return startDate + QStringLiteral(", ") + ExtDateTime::hoursAndMinutesFormat(start) + QLatin1Char('\n') +
               ExtDateTime::ruDayMonthNameYear(end) + QStringLiteral(", ") + ExtDateTime::hoursAndMinutesFormat(end);
    return startDate + QStringLiteral(", ") + ExtDateTime::hoursAndMinutesFormat(start) + QStringLiteral(" - ") +
           ExtDateTime::hoursAndMinutesFormat(end);
}

QList<QWidget*> buildUsersAvatar(KitContext& kit, const QList<ZanthUser>& users, std::optional<TextStyle> style,
                                 int count) {
    QList<QWidget*> row;
    if (users.isEmpty())
        return row;
    if (count == 0)
        count = int(users.size());
    const auto gap = [] {
        auto* space = new QWidget;
        space->setFixedSize(4, 4);
        return space;
    };
    row << gap();
    for (int i = 0; i < std::min<qsizetype>(3, users.size()); ++i) {
        Avatar* avatar = Avatar::user(kit, users.at(i), 24, 10);
        avatar->setObjectName(QStringLiteral("DazezCalendarEventInfoDialog__avatar"));
        QString name = users.at(i).shortName();
        if (name.trimmed().isEmpty())
            name = users.at(i).displayName.value_or(QString());
        avatar->setAccessibleName(name.left(256));
        avatar->setFocusPolicy(Qt::TabFocus);
        row << avatar << gap();
    }
    if (count - 3 > 0) {
        ThemedTextStyle themed = [style](const ZanthTheme& t) {
            if (style)
                return *style;
            return t.text(TextRole::bodyLarge).withSize(12).withLineHeight(1.0).withColour(
                qcolor(t.pick(kCalendarAnswerStyle.moreUsers)));
        };
        auto* more = themedText(kit, QStringLiteral("+") + QString::number(count - 3), themed, nullptr);
        more->setObjectName(QStringLiteral("DazezCalendarEventInfoDialog__more"));
        more->setMaxLines(1);
        more->setEllipsis(true);
        row << more;
    }
    row << gap();
    return row;
}

QList<ActionData> dazezCalendarEventQuickActions(QWidget* dialog, CalendarServices services,
                                                 const DazezCalendarEvent& event, DazezCalendarEventsState& events,
                                                 bool showPreload) {
    if (event.eventType != DazezCalendarCreatedEventType::meeting)
        return {};
    if (event.organizator && isSignedInUser(services, *event.organizator))
        return {};
    if (event.noticeType == QLatin1String("A") || event.noticeType == QLatin1String("T"))
        return {};
    if (event.isExpired())
        return {};
    QList<ActionData> actions;
    ActionData accept;
    accept.title = QStringLiteral("Принять");
    accept.color = qcolor(kCalendarAnswerStyle.acceptTile);
    accept.icon = QString::fromLatin1(kAcceptMark);
    accept.onTap = answerAction(dialog, services, events, InfoAnswer::accept, event, showPreload);
    actions << accept;
    ActionData decline;
    decline.title = QStringLiteral("Отклонить");
    decline.color = qcolor(kCalendarAnswerStyle.declineTile);
    decline.icon = QString::fromLatin1(kDeclineMark);
    // A series is declined after the question of how much of it; a single meeting at once.
    decline.onTap = event.isSeriesOrException()
                        ? followUpAction(dialog, services, [services, store = QPointer<DazezCalendarEventsState>(&events),
                                                            event]() -> QCoro::Task<void> {
                              if (!store)
                                  co_return;
                              auto asking = DazezCalendarShowDialogReactions::onDeclineEvent(services, *store, event);
                              co_await std::move(asking);
                          })
                        : answerAction(dialog, services, events, InfoAnswer::decline, event, showPreload);
    actions << decline;
    ActionData delegate;
    delegate.title = QStringLiteral("Делегировать");
    delegate.color = qcolor(kCalendarAnswerStyle.delegateTile);
    delegate.icon = infoImage("calendar/delegate.png");
    delegate.onTap = followUpAction(dialog, services, [services, event]() -> QCoro::Task<void> {
        auto delegating = DazezCalendarShowDialogReactions::onDelegateEvent(services, event);
        co_await std::move(delegating);
    });
    actions << delegate;
    ActionData tentative;
    tentative.title = QStringLiteral("Предварительно принять");
    tentative.color = qcolor(kCalendarAnswerStyle.tentativeTile);
    tentative.icon = infoImage("calendar/tentative.png");
    tentative.onTap = answerAction(dialog, services, events, InfoAnswer::tentative, event, showPreload);
    actions << tentative;
    return actions;
}

namespace DazezCalendarSnackBarReactions {
void onAcceptEvent(ZanthModals& modals) {
    showAnswerNotice(modals, "Встреча принята", kCalendarAnswerStyle.taken, kInfoCheckGlyph);
}
void onTentativeEvent(ZanthModals& modals) {
    showAnswerNotice(modals, "Встреча предварительно принята", kCalendarAnswerStyle.taken, kInfoCheckGlyph);
}
void onDeclineEvent(ZanthModals& modals) {
    showAnswerNotice(modals, "Встреча отклонена", kCalendarAnswerStyle.declined, kInfoCrossGlyph);
}
void onDelegateEvent(ZanthModals& modals) {
    showAnswerNotice(modals, "Делегирование успешно назначено", kCalendarAnswerStyle.taken, kInfoCheckGlyph);
}
} // namespace DazezCalendarSnackBarReactions

DazezCalendarEventInfoDialog::DazezCalendarEventInfoDialog(CalendarServices services, DazezCalendarEvent event,
                                                           bool showPreload, QWidget* parent, bool loadForNotice)
    : QWidget(parent), m_services(services), m_kit(*services.kit), m_showPreload(showPreload) {
    setObjectName(QStringLiteral("DazezCalendarEventInfoDialog"));
    auto& root = *services.calendar;
    m_state = std::make_unique<DazezCalendarCurrentEventState>(std::move(event), root.eventsState(),
                                                               services.repository, loadForNotice);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto queue = [this] {
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_rebuildQueued = false;
            rebuild();
        });
    };
    m_notifiers.push_back(m_state->bindableEvent().addNotifier(queue));
    m_notifiers.push_back(m_state->network().bindableIsLoading().addNotifier(queue));
    if (AssistantsState* assistants = root.assistantsState())
        m_notifiers.push_back(assistants->bindableSelectedUser().addNotifier(queue));
    connect(&m_kit, &KitContext::themeChanged, this, [this] { rebuild(); });
    // Started first, so that the first look already holds the placeholders of the refetch.
    spawn(this, m_state->initialize(), "the event's dialog refetch");
    rebuild();
}

DazezCalendarEventInfoDialog::~DazezCalendarEventInfoDialog() = default;

bool DazezCalendarEventInfoDialog::showsActions() const {
    AssistantsState* assistants = m_services.calendar->assistantsState();
    const std::optional<ZanthUser> selected = assistants ? assistants->selectedUser() : std::nullopt;
    return selected && isSignedInUser(m_services, *selected);
}

void DazezCalendarEventInfoDialog::rebuild() {
    QWidget* focused = focusWidget();
    const QString focusedName = focused && isAncestorOf(focused) ? focused->accessibleName() : QString();
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildCard());
    if (showsActions()) {
        column->addSpacing(12);
        column->addWidget(buildActions());
    }
    layout()->addWidget(m_content);
    // A refetch that lands while the user moves through the actions keeps their place.
    if (!focusedName.isEmpty())
        for (QWidget* w : m_content->findChildren<QWidget*>())
            if (w->focusPolicy() != Qt::NoFocus && w->accessibleName() == focusedName) {
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
}

QWidget* DazezCalendarEventInfoDialog::buildCard() {
    const DazezCalendarEvent event = m_state->event();
    const bool loading = m_state->isLoading();
    auto* card = new DecoratedBox;
    card->setObjectName(QStringLiteral("DazezCalendarEventInfoDialog__card"));
    Decoration ground;
    ground.fill = qcolor(m_kit.theme().colors().background);
    ground.radii = CornerRadii::all(16);
    card->setDecoration(ground);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new DazezCalendarLegendDot(event.targetColor(), 12, card), 0, Qt::AlignTop);
    auto* title = themedText(
        m_kit, event.title(), [](const ZanthTheme& t) { return t.text(TextRole::headlineSmall).withWeight(400); },
        card);
    title->setObjectName(QStringLiteral("DazezCalendarEventInfoDialog__title"));
    title->setMaxLines(3);
    title->setEllipsis(true);
    header->addWidget(title, 1);
    column->addLayout(header);

    const ThemedTextStyle body = [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); };
    auto* date = themedText(m_kit, dazezEventDateText(event), body, nullptr);
    date->setObjectName(QStringLiteral("DazezCalendarEventInfoDialog__date"));
    date->setMaxLines(2);
    column->addWidget(infoCardRow(m_kit, infoImage("calendar/date_calendar.png"), {}, date, card));

    if (event.organizator) {
        QWidget* value = nullptr;
        if (loading) {
            value = infoPlaceholder(m_kit);
        } else {
            QString name = event.organizator->shortName();
            if (name.isEmpty())
                name = event.organizator->displayName.value_or(QString());
            if (name.isEmpty())
                name = QStringLiteral("Неизвестно");
            auto* text = themedText(m_kit, name, body, nullptr);
            text->setObjectName(QStringLiteral("DazezCalendarEventInfoDialog__initiator"));
            value = text;
        }
        column->addWidget(infoCardRow(m_kit, infoImage("common/user_circle.png"), QStringLiteral("Инициатор: "), value, card));
    }

    const QList<ZanthUser> participants = event.participants();
    if (event.eventType == DazezCalendarCreatedEventType::meeting && !participants.isEmpty()) {
        QWidget* value = nullptr;
        if (loading) {
            value = infoPlaceholder(m_kit);
        } else {
            value = new QWidget;
            value->setObjectName(QStringLiteral("DazezCalendarEventInfoDialog__participants"));
            auto* strip = new QHBoxLayout(value);
            strip->setContentsMargins(0, 0, 0, 0);
            strip->setSpacing(0);
            const TextStyle green = m_kit.theme()
                                        .text(TextRole::bodyLarge)
                                        .withSize(16)
                                        .withLineHeight(1.25)
                                        .withLetterSpacing(-0.2)
                                        .withColour(qcolor(m_kit.theme().pick(kCalendarAnswerStyle.participants)));
            for (QWidget* w : buildUsersAvatar(m_kit, participants, green, event.participantsCount()))
                strip->addWidget(w, 0, Qt::AlignVCenter);
            strip->addStretch(1);
        }
        column->addWidget(infoCardRow(m_kit, infoImage("common/user_circle.png"), QStringLiteral("Участники: "), value, card));
    }

    const QString place = event.conversationRoom.value_or(QString());
    if (!place.trimmed().isEmpty()) {
        QWidget* value = nullptr;
        if (loading) {
            value = infoPlaceholder(m_kit);
        } else {
            auto* text = themedText(m_kit, place.left(2000), body, nullptr);
            text->setObjectName(QStringLiteral("DazezCalendarEventInfoDialog__place"));
            text->setMaxLines(6);
            text->setEllipsis(true);
            value = text;
        }
        column->addWidget(infoCardRow(m_kit, infoImage("common/location.png"), {}, value, card));
    }
    return card;
}

QWidget* DazezCalendarEventInfoDialog::buildActions() {
    auto* panel = new DecoratedBox;
    panel->setObjectName(QStringLiteral("DazezCalendarEventInfoDialog__actions"));
    Decoration look;
    look.fill = qcolor(m_kit.theme().pick(kCalendarAnswerStyle.actionsPanel));
    look.radii = CornerRadii::all(16);
    panel->setDecoration(look);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    DazezCalendarEventsState* events = m_services.calendar->eventsState();
    if (!events)
        return panel;
    const QList<ActionData> actions =
        dazezCalendarEventQuickActions(this, m_services, m_state->event(), *events, m_showPreload);
    for (int i = 0; i < actions.size(); ++i) {
        const ActionData& action = actions.at(i);
        if (i > 0) {
            ZanthDivider::Settings line;
            line.colour = qcolor(m_kit.theme().pick(kCalendarAnswerStyle.actionsDivider));
            line.indent = 24;
            line.endIndent = 24;
            column->addWidget(new ZanthDivider(m_kit, line, panel));
        }
        auto* row = new InkSurface(panel);
        row->setObjectName(QStringLiteral("DazezCalendarEventInfoDialog__action"));
        row->setAccessibleName(action.title);
        row->setOnTap(action.onTap);
        row->setFocusPolicy(Qt::StrongFocus);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(24, i == 0 ? 24 : 8, 24, i + 1 == actions.size() ? 24 : 8);
        line->setSpacing(16);
        line->addWidget(actionTile(m_kit, action, row));
        auto* text = themedText(
            m_kit, action.title, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, row);
        line->addWidget(text, 1, Qt::AlignVCenter);
        row->setMinimumHeight(34 + (i == 0 ? 24 : 8) + (i + 1 == actions.size() ? 24 : 8));
        column->addWidget(row);
    }
    return panel;
}

QCoro::Task<void> showDazezEventInfoDialog(CalendarServices services, DazezCalendarEvent event, bool showPreload,
                                           bool loadForNotice) {
    QPointer<ZanthModals> modals(services.modals);
    if (!modals)
        co_return;
    auto* dialog = new DazezCalendarEventInfoDialog(services, std::move(event), showPreload, nullptr, loadForNotice);
    auto showing = modals->showScrollDialog({dialog});
    co_await std::move(showing);
}

void openDazezEventInfo(CalendarServices services, const DazezCalendarEvent& event, bool showPreload) {
    auto* modals = services.modals;
    if (!modals)
        return;
    spawn(modals, showDazezEventInfoDialog(services, event, showPreload), "the event's dialog");
}

DazezCalendarEvent dazezEventOfNotification(const DazezCalendarNotificationPayload& payload) {
    const qint64 minutes = std::max<qint64>(0, payload.durationMin.value_or(0));
    DazezCalendarEvent event(payload.from, payload.from.addSecs(minutes * 60));
    event.id = payload.id;
    event.noticeType = payload.noticeType;
    event.seriesEventID = payload.seriesEventId;
    // The notice the service knows the invitation by; a rescheduled one stands in when it is absent.
    event.notificationId = payload.notificationId ? payload.notificationId : payload.rescheduledEventId;
    event.sequence = payload.sequence;
    event.setTitle(payload.eventTitle.value_or(QString()));
    event.setOrganizer(payload.organizer);
    return event;
}

} // namespace zanth::calendar
