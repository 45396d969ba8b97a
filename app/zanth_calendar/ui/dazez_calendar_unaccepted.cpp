/*
 * Shows how many invitations of the selected day wait for an answer, in a banner that opens and
 * folds by changing its own fixed height, and lays out the card of a single invitation. The banner
 * recounts whenever the selected day or the stored events change. The count is kept in m_count,
 * from which targetHeight is derived, so the count has to be stored before a height is asked for.
 * Listeners hear of a new count through countChanged, and a tap goes out through a hook of the
 * context.
 */
#include "dazez_calendar_unaccepted.h"

#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_event_info_dialog.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_info_banner.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zanth::calendar {

namespace {

constexpr Argb kBannerAccent = kCalendarAnswerStyle.bannerAccent;
constexpr Argb kBannerGroundLight = kCalendarAnswerStyle.bannerGround;
constexpr Argb kCaptionGrey = kCalendarAnswerStyle.caption;

// Replaces whatever alpha the colour carries; alpha runs from 0 to 1.
QColor withAlpha(Argb argb, double alpha) {
    QColor colour = qcolor(argb);
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

DazezCalendarBanner__unacceptedEvents::DazezCalendarBanner__unacceptedEvents(CalendarViewContext& context,
                                                                             QMargins padding, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("DazezCalendarBanner__unacceptedEvents"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    ZanthInfoBanner::Settings look;
    look.actionLabel = QStringLiteral("Просмотр");
    look.messageColour = qcolor(context.kit.theme().colors().bodyText);
    look.textColour = qcolor(context.kit.theme().pick(kCalendarAnswerStyle.bannerAction));
    // The dark theme has no ground colour of its own here: it lays the accent at 12 percent over
    // what is behind. The theme handler below repeats this choice and must be kept in step with
    // it.
    look.background = context.kit.theme().isDark() ? withAlpha(kBannerAccent, 0.12) : qcolor(kBannerGroundLight);
    look.borderColour = withAlpha(kBannerAccent, 0.2);
    // The hook may be unset, and then a tap does nothing. The day is read at the tap, so it is the
    // one selected at that moment.
    look.onTap = [this] {
        if (m_context.hooks.openUnacceptedEvents)
            m_context.hooks.openUnacceptedEvents(m_context.root.selectedDay().value());
    };
    m_banner = new ZanthInfoBanner(context.kit, look, this);
    m_banner->setObjectName(QStringLiteral("DazezCalendarBanner__unacceptedEvents__banner"));
    m_banner->setFocusPolicy(Qt::StrongFocus);
    ZanthInfoBanner* banner = m_banner;
    // The banner takes its colours when made; a new theme gives them again.
    QObject::connect(&context.kit, &KitContext::themeChanged, banner, [banner, kit = &context.kit] {
        const ZanthTheme& theme = kit->theme();
        // Starts from the present decoration and replaces just the fill and the border, so its
        // other settings survive a theme change.
        Decoration look = banner->decoration();
        look.fill = theme.isDark() ? withAlpha(kBannerAccent, 0.12) : qcolor(kBannerGroundLight);
        look.border = Border{withAlpha(kBannerAccent, 0.2), 1};
        banner->setDecoration(look);
        const TextStyle body = theme.text(TextRole::bodyLarge);
        if (banner->messageView())
            banner->messageView()->setStyle(
                body.withLetterSpacing(0.2).withSize(14).withColour(qcolor(theme.colors().bodyText)));
        if (banner->actionView())
            banner->actionView()->setStyle(body.withColour(qcolor(theme.pick(kCalendarAnswerStyle.bannerAction))));
    });
    layout->addWidget(m_banner);
    // Starts folded, matching the initial count of zero.
    setFixedHeight(0);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(300);
    // Each frame sets the fixed height, so the surrounding layout moves along with the banner.
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setFixedHeight(value.toInt()); });
    follow();
    // Ends an animation that binding may have started, so a new banner stands at its final height
    // at once.
    finishAnimation();
}

void DazezCalendarBanner__unacceptedEvents::finishAnimation() {
    // Stopped first, or a running animation would overwrite the height on its next frame.
    m_animation->stop();
    setFixedHeight(targetHeight());
}

void DazezCalendarBanner__unacceptedEvents::follow() {
    DazezCalendarState* root = &m_context.root;
    const auto apply = [this, root] {
        const int count = int(root->todayUnacceptedEvents().size());
        const QString text = QStringLiteral("Неподтвержденные встречи (") + QString::number(count) + QLatin1Char(')');
        // The text and visibility are set before the count is compared, so they are right even
        // when the count has not changed, as on the first run with none.
        if (m_banner->messageView())
            m_banner->messageView()->setText(text);
        m_banner->setAccessibleName(text + QStringLiteral(", Просмотр"));
        m_banner->setVisible(count > 0);
        // An equal count neither restarts the animation nor emits the signal.
        if (count == m_count)
            return;
        m_count = count;
        m_animation->stop();
        // Starts from the height of the moment, so a change in mid-animation goes on without a
        // jump. From 0 to 2 invitations it runs from 0 to 96; from 2 to 3 both ends are 96 once it
        // is fully open.
        m_animation->setStartValue(height());
        m_animation->setEndValue(targetHeight());
        // With optimized graphics the height is set in one step instead of being animated.
        if (m_context.kit.optimizedGraphics())
            setFixedHeight(targetHeight());
        else
            m_animation->start();
        Q_EMIT countChanged(count);
    };
    if (DazezCalendarEventsState* store = root->eventsState())
        bindAll(this, {root->selectedDay().bindableValue(), store->eventsByDays().bindableRevision()}, apply);
    else
        bindAll(this, {root->selectedDay().bindableValue()}, apply);
}

UnacceptedDazezCalendarEventCard::UnacceptedDazezCalendarEventCard(KitContext& kit, const DazezCalendarEvent& event,
                                                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("UnacceptedDazezCalendarEventCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    // The styles are functions of the theme rather than fixed values, so themedText can work them
    // out from the theme it is given. A dark theme keeps its own caption colour; a light one takes
    // the grey.
    const ThemedTextStyle caption = [](const ZanthTheme& t) {
        TextStyle style = t.text(TextRole::titleMedium).withWeight(400).withLineHeight(1.0).withLetterSpacing(1.02);
        return t.isDark() ? style : style.withColour(qcolor(kCaptionGrey));
    };
    const ThemedTextStyle value = [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); };
    column->addWidget(themedText(kit, QStringLiteral("Тема"), caption, this));
    auto* topic = themedText(kit, event.title(), value, this);
    topic->setObjectName(QStringLiteral("UnacceptedDazezCalendarEventCard__topic"));
    topic->setMaxLines(3);
    topic->setEllipsis(true);
    column->addWidget(topic);
    column->addSpacing(8);
    column->addWidget(themedText(kit, QStringLiteral("Дата и время"), caption, this));
    auto* date = themedText(kit, dazezEventDateText(event), value, this);
    date->setObjectName(QStringLiteral("UnacceptedDazezCalendarEventCard__date"));
    date->setMaxLines(2);
    column->addWidget(date);
    // The note that the event has already taken place needs both conditions: an expired event that
    // is not a created one gets no note.
    if (event.isExpired() && event.isCreated()) {
        auto* held = new TextView(QStringLiteral("Событие уже состоялось"),
                                  kit.theme().text(TextRole::bodySmall).withSize(12).withColour(qcolor(kit.theme().pick(kCalendarAnswerStyle.participants))), this);
        column->addWidget(held);
    }
    // The title is cut to 256 characters here, so a very long subject doesn't bury the date in the
    // spoken name.
    setAccessibleName(event.title().left(256) + QStringLiteral(", ") + dazezEventDateText(event));
}

} // namespace zanth::calendar
