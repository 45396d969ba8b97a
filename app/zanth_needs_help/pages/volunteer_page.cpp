/*
 * Shows the volunteering section, or a skeleton while the store has no section. Two sets of
 * bindings feed the page: those on the page itself follow which section is current and whether the
 * events are loading, and those on a replaceable helper object follow the fields of that section.
 * Their changes go to schedule(), which folds them into one rebuild() on a later turn of the event
 * loop.
 */
#include "volunteer_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/app_bar_central_notifications.h"
#include "zanth_common/ui/kit/for_homies_action_button.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/theme/needs_help_styles.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_needs_help/pages/for_homies_cms_content.h"

#include <QTimer>
#include <QVBoxLayout>

namespace zanth::needs_help {

ForHomiesVolunteerPage::ForHomiesVolunteerPage(NeedsHelpPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)),
      m_state(std::make_unique<VolunteeringState>(m_c.events, m_c.sectionRepository)) {
    setObjectName(QStringLiteral("ForHomiesVolunteerPage"));
    KitContext& kit = *m_c.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Волонтерство");
    bar.actions = {new AppBarCentralNotifications(kit)};
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    // Built before anything is bound or loaded, so the page has a look of its own from the start
    // and the bindings only need to queue.
    rebuild();
    bind(this, m_state->bindableVolunteeringState(), [this](CmsSectionState* section) { watchSection(section); });
    bind(this, m_state->activitiesState().bindableIsLoading(), [this](bool) { schedule(); });
    spawn(this, m_state->initialize(), "ForHomiesVolunteerPage::initialize");
}

ForHomiesVolunteerPage::~ForHomiesVolunteerPage() {
    // The section's bindings go first, while the store that holds the section is still whole.
    delete m_watch;
    m_state->dispose();
}

void ForHomiesVolunteerPage::watchSection(CmsSectionState* section) {
    // For the same section the bindings are already in place. A first report of null also ends
    // here, as m_watched starts null and the constructor has already drawn that state.
    if (section == m_watched)
        return;
    delete m_watch;
    m_watch = nullptr;
    m_watched = section;
    if (section) {
        // The bindings go with this object when the section store is replaced or the page closes.
        m_watch = new QObject(this);
        bindAll(m_watch, {section->bindableIsLoading(), section->bindableIsActivitiesLoading(), section->bindableError()},
                [this] { schedule(); });
        bind(m_watch, section->bindableSectionContent(), [this](const std::optional<BaseSectionContent>&) { schedule(); });
        bind(m_watch, section->bindableActivities(), [this](const QList<BaseCmsActivity>&) { schedule(); });
    }
    schedule();
}

void ForHomiesVolunteerPage::schedule() {
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    // The page is the timer's context, so closing it cancels the call. The flag is cleared before
    // the rebuild, so a change during it is queued again.
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        rebuild();
    });
}

void ForHomiesVolunteerPage::rebuild() {
    KitContext& kit = *m_c.kit;
    // Only one of the two exists at a time. The events button and the content belong to the old
    // frame, so their pointers are cleared with it.
    delete m_skeleton;
    delete m_frame;
    m_skeleton = nullptr;
    m_frame = nullptr;
    m_events = nullptr;
    m_content = nullptr;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    CmsSectionState* section = m_state->volunteeringState();
    // No section means no frame either: frame(), eventsButton() and content() give null until one
    // arrives.
    if (!section) {
        m_skeleton = new ForHomiesContentSkeleton(kit, m_c.bottomPadding, this);
        layout->addWidget(m_skeleton, 1);
        return;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, m_c.bottomPadding);
    column->setSpacing(24);
    if (!section->activities().isEmpty()) {
        const std::optional<BaseSectionContent> item = section->sectionContent();
        // Both a missing content and a content without an image end as an empty string, which
        // picks the bundled picture below.
        const QString picture = item ? item->imageUrl(m_c.storageBase).value_or(QString()) : QString();
        UIImageView::Settings p;
        p.source = picture.isEmpty() ? QStringLiteral("packages/zanth_common/assets/images/menu/volunteer.png") : picture;
        p.fit = BoxFit::cover;
        p.cornerRadius = CornerRadii::all(12);
        ForHomiesActionButton::Settings b;
        b.title = QStringLiteral("Мероприятия");
        b.icon = new UIImageView(kit, p);
        b.iconTileColour = QColor::fromRgba(kNeedsHelpStyle.tip);
        // Copies the section's name, not the section, so the tap does not depend on how long the
        // section lives.
        b.onTap = [open = m_c.openEvents, name = section->section()] {
            if (open)
                open(name, QStringLiteral("Все мероприятия"));
        };
        m_events = new ForHomiesActionButton(kit, b, content);
        m_events->setObjectName(QStringLiteral("ForHomiesVolunteerPage__events"));
        m_events->setAccessibleName(b.title);
        // Names the inner Tab stops after the button's title; a name that is neither empty nor a
        // test id with '@' is left alone.
        for (QWidget* stop : m_events->findChildren<QWidget*>())
            if ((stop->focusPolicy() & Qt::TabFocus) &&
                (stop->accessibleName().isEmpty() || stop->accessibleName().startsWith(QLatin1Char('@'))))
                stop->setAccessibleName(b.title);
        column->addWidget(m_events);
    }
    m_content = new ForHomiesCmsContent(m_c, *section, content);
    column->addWidget(m_content);
    column->addStretch(1);

    ForHomiesContentWrapper::Settings s;
    // Any one of the three loads is enough to show the page as loading.
    s.loading = m_state->activitiesState().isLoading() || section->isLoading() || section->isActivitiesLoading();
    if (!section->error().isEmpty())
        s.errorText = section->error();
    s.draft = section->isDraftContent();
    // The section is held by a bare pointer that is renewed with the frame: a new section makes
    // watchSection() queue a rebuild.
    s.onRefresh = [section] { section->refresh(); };
    s.content = content;
    m_frame = new ForHomiesContentWrapper(kit, std::move(s), this);
    m_frame->setObjectName(QStringLiteral("ForHomiesVolunteerPage__frame"));
    layout->addWidget(m_frame, 1);
    m_frame->show();
}

} // namespace zanth::needs_help
