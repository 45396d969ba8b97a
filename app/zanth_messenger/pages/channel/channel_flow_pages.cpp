/*
 * Builds two later steps of channel creation: picking moderators among the members, and checking
 * the data before the channel is created. The first wraps the contact picker and passes the choice
 * to the caller's callback. The second reads the store while it is being built, so its texts are a
 * snapshot, and only the loading flag stays bound. Its button starts a coroutine that asks the
 * store to create the channel, then closes the flow and opens the new room. Since closing can
 * destroy both page and store, the coroutine checks them after waiting and navigates with copies.
 */
#include "channel_pages.h"

#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/section_wrapper.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/pages/contact_selection/contact_selection_page.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

// The line is a plain widget one pixel high; WA_StyledBackground makes it draw the stylesheet
// colour, and HexArgb keeps that colour's alpha.
QWidget* flowDivider(KitContext& kit) {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(qcolor(kit.theme().colors().divider).name(QColor::HexArgb)));
    return line;
}

// Shared by the section texts and moderator names so they match. A caller can chain another
// withColour to override the colour, as the text for an empty moderator list does.
TextStyle sectionBody(const ZanthTheme& theme) {
    return theme.text(TextRole::bodyLarge).withSize(16).withLineHeight(1.25).withColour(qcolor(theme.colors().primaryText));
}

// The caller decides whether there is anything to show: an empty text would still produce a titled
// section.
QWidget* textSection(KitContext& kit, const QString& title, const QString& text) {
    auto* body = new TextView(text, sectionBody(kit.theme()));
    InfoSectionWrapper::Settings section;
    section.title = title;
    section.child = body;
    section.childPadding = QMargins(24, 8, 24, 12);
    section.crossAxisAlignment = Qt::AlignJustify;
    return new InfoSectionWrapper(kit, section);
}

QWidget* moderatorRow(KitContext& kit, const MatrixProfile& profile) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("ChannelCheckDataPage__moderator"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(12);
    MessengerAvatar::Settings avatar;
    avatar.size = 40;
    avatar.avatarUrl = profile.avatarUrl;
    // The user id stands in only when the display name is unset. The same string goes to the
    // avatar and the label, so they agree.
    const QString name = profile.displayName.value_or(profile.userId);
    avatar.name = name;
    layout->addWidget(new MessengerAvatar(kit, avatar), 0, Qt::AlignVCenter);
    auto* label = new TextView(name, sectionBody(kit.theme()));
    // A long name wraps to a second line and is then cut with an ellipsis, which bounds the height
    // of the row.
    label->setMaxLines(2);
    label->setEllipsis(true);
    layout->addWidget(label, 1, Qt::AlignVCenter);
    return row;
}

} // namespace

// Translates the flow's data into the picker's own settings. The page stores neither the context
// nor the selection; both go to the picker.
ChannelSelectModeratorsPage::ChannelSelectModeratorsPage(ChannelPagesContext context,
                                                         ChannelSelectModeratorsPageInitData data, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ChannelSelectModeratorsPage"));
    ContactSelectionPageInitData picker;
    picker.title = QStringLiteral("Назначить модератора");
    picker.buttonText = QStringLiteral("Далее");
    picker.searchHint = QStringLiteral("Поиск по ФИО");
    picker.mode = ContactSelectionMode::multi;
    picker.scopeProfiles = data.members;
    // Skipping is allowed because a channel may have no moderators; the check page has a separate
    // text for that case.
    picker.canSkip = true;
    picker.showSelection = false;
    picker.onSelect = data.onSelected;
    ContactSelectionPageContext pickerContext;
    pickerContext.kit = context.kit;
    pickerContext.repository = context.repository;
    pickerContext.close = context.close;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picker = new ContactSelectionPage(std::move(pickerContext), std::move(picker));
    layout->addWidget(m_picker);
}

// The store is not owned here and may be null. Its values are read once, so changes made to it
// after construction do not alter the texts built from them.
ChannelCheckDataPage::ChannelCheckDataPage(ChannelPagesContext context, MessengerChannelState* store, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_store(store) {
    setObjectName(QStringLiteral("ChannelCheckDataPage"));
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Данные канала");
    bar.onBack = [this] {
        if (m_context.close)
            m_context.close();
    };
    auto* appBar = new ZanthAppBar(kit, bar);
    appBar->setAccessibleName(bar.title);
    column->addWidget(appBar);
    // Without a store the page is just a bar with a way back. The body and the veil are not
    // created, which is why bodyTexts and resizeEvent test their pointers.
    if (!store)
        return;

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = new QWidget;
    m_body->setAutoFillBackground(true);
    // The lambda captures the body pointer itself, not the page, and takes the colour from the
    // theme passed to it, so it can be run again for another theme.
    followTheme(kit, m_body, [body = m_body](const ZanthTheme& now) {
        QPalette palette = body->palette();
        palette.setColor(QPalette::Window, qcolor(now.colors().background));
        body->setPalette(palette);
    });
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 24, 0, 24);
    body->setSpacing(8);

    // The photo picked on the form is uploaded only with the creation.
    MessengerAvatar::Settings avatar;
    avatar.size = 80;
    avatar.avatarUrl = store->avatarUri();
    avatar.name = QStringLiteral("#");
    avatar.semanticLabel = QStringLiteral("Фото канала");
    body->addWidget(new MessengerAvatar(kit, avatar), 0, Qt::AlignHCenter);
    // The hash sign is added for display only; the name in the store stays without it.
    auto* name = new TextView(QStringLiteral("#") + store->name(),
                              theme.text(TextRole::headlineSmall).withColour(qcolor(theme.colors().primaryText)));
    name->setObjectName(QStringLiteral("ChannelCheckDataPage__name"));
    name->setMaxLines(2);
    name->setEllipsis(true);
    name->setAlignment(Qt::AlignHCenter);
    name->setContentsMargins(24, 8, 24, 0);
    body->addWidget(name);
    auto* count = new TextView(channelMembersCountText(int(store->members().size())),
                               theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().secondaryText)));
    count->setObjectName(QStringLiteral("ChannelCheckDataPage__count"));
    count->setAlignment(Qt::AlignHCenter);
    body->addWidget(count);
    body->addSpacing(8);
    body->addWidget(flowDivider(kit));

    // Empty descriptions and rules leave out their whole section, title included, whereas the
    // moderator section below is shown in either case.
    if (!store->about().isEmpty())
        body->addWidget(textSection(kit, QStringLiteral("Описание"), store->about()));
    if (!store->rules().isEmpty())
        body->addWidget(textSection(kit, QStringLiteral("Правила"), store->rules()));

    auto* moderators = new QWidget;
    auto* moderatorList = new QVBoxLayout(moderators);
    moderatorList->setContentsMargins(0, 0, 0, 0);
    moderatorList->setSpacing(0);
    // One local list serves both the empty test and the loop, so the page shows either the
    // placeholder or the rows, not both.
    const QList<MatrixProfile> chosen = store->moderators();
    if (chosen.isEmpty()) {
        auto* none = new TextView(QStringLiteral("Модераторы не выбраны. Вы сможете сделать это в любое время, в настройках"),
                                  sectionBody(theme).withColour(qcolor(theme.colors().secondaryText)));
        moderatorList->addWidget(none);
    }
    for (const MatrixProfile& profile : chosen)
        moderatorList->addWidget(moderatorRow(kit, profile));
    InfoSectionWrapper::Settings moderatorSection;
    moderatorSection.title = QStringLiteral("Модераторы");
    moderatorSection.child = moderators;
    moderatorSection.childPadding = QMargins(24, 8, 24, 12);
    moderatorSection.crossAxisAlignment = Qt::AlignJustify;
    body->addWidget(new InfoSectionWrapper(kit, moderatorSection));
    body->addWidget(flowDivider(kit));

    // The tile is built from this object rather than from a plain flag, and holding it in a member
    // keeps it alive after the constructor ends.
    m_conversation = std::make_unique<SettingData>(QString(), QStringLiteral("С возможностью общения"), nullptr,
                                                   store->conversationAllowed());
    ZanthListTile::SettingOptions options;
    // The row only displays the choice made earlier; nothing on this page writes it back to the
    // store.
    options.isDisabled = true;
    body->addWidget(ZanthListTile::setting(kit, *m_conversation, options));
    auto* later = new TextView(QStringLiteral("Вы сможете отредактировать данные канала в любое время в настройках канала"),
                               theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().hintText)));
    later->setAlignment(Qt::AlignHCenter);
    later->setContentsMargins(24, 16, 24, 16);
    body->addWidget(later);
    body->addStretch();
    scroll->setWidget(m_body);
    column->addWidget(scroll, 1);

    // The button sits outside the scroll area, so it stays in view however long the description or
    // rules are.
    auto* host = new QWidget;
    auto* hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(16, 0, 16, 0);
    ZanthActionButton::Settings create;
    create.text = QStringLiteral("Создать канал");
    create.semanticLabel = *create.text;
    // The busy flag stops a second tap from starting another creation. A QCoro task runs at once
    // up to its first suspension, so the flag is set before control returns here. The explicit
    // this is needed because the local settings variable has the same name as the method.
    create.onTap = [this] {
        if (!m_busy)
            spawn(this, this->create(), "ChannelCheckDataPage: create");
    };
    auto* createButton = new ZanthActionButton(kit, create);
    createButton->setObjectName(QStringLiteral("@idCreateChannelDone"));
    hostLayout->addWidget(createButton);
    BottomActionWrapper::Settings wrapper;
    wrapper.child = host;
    wrapper.positioned = false;
    column->addWidget(new BottomActionWrapper(kit, wrapper));

    // The veil is a direct child of the page and belongs to no layout, so it can cover the bar and
    // the button as well as the body. Its geometry therefore has to be set by hand.
    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("ChannelCheckDataPage__progress"));
    m_veil->setAttribute(Qt::WA_StyledBackground, true);
    m_veil->setStyleSheet(QStringLiteral("background: %1;").arg(qcolor(theme.colors().spinnerVeil).name(QColor::HexArgb)));
    auto* veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(new ZanthCircularProgressIndicator(kit, {}), 0, Qt::AlignCenter);
    m_veil->hide();
    // The veil follows the store's loading flag, not m_busy. When shown, it is fitted to the
    // current page size and raised above its siblings so that it covers them.
    m_bindings.push_back(bind(this, store->bindableIsLoading(), [this](bool loading) {
        m_veil->setVisible(loading);
        if (loading) {
            m_veil->setGeometry(rect());
            m_veil->raise();
        }
    }));
}

// Bindings are released before the members and child widgets go, so a late change of the loading
// flag cannot reach the lambda that uses the veil.
ChannelCheckDataPage::~ChannelCheckDataPage() {
    for (Binding& binding : m_bindings)
        binding.reset();
}

// Collects the non-empty texts under the body. The search is recursive, so texts nested in
// sections and moderator rows are found, while the app bar and the bottom button lie outside it.
QStringList ChannelCheckDataPage::bodyTexts() const {
    QStringList texts;
    if (!m_body)
        return texts;
    for (const TextView* view : m_body->findChildren<TextView*>()) {
        if (!view->text().isEmpty())
            texts << view->text();
    }
    return texts;
}

// Creates the channel and leaves the flow. The result is read back from the store: a channel means
// success, otherwise the network error flag decides whether the page stays.
QCoro::Task<void> ChannelCheckDataPage::create() {
    // A QPointer turns null when its object is deleted. Both are taken before the first
    // suspension, because after it neither the page nor the store is sure to exist.
    QPointer<ChannelCheckDataPage> self(this);
    QPointer<MessengerChannelState> store = m_store;
    // This exit comes before the busy flag is set, so the button keeps working once the data is
    // valid.
    if (!store || !store->isValid())
        co_return;
    m_busy = true;
    auto creating = store->createChannel();
    co_await std::move(creating);
    // Nothing of the page or the store may be touched before this test, not even the busy flag.
    if (!self || !store)
        co_return;
    m_busy = false;
    if (const RoomPtr channel = store->channel()) {
        const QString roomId = channel->id();
        // Closing the flow disposes the store and this page: only copies are used from here.
        const auto popToFirst = m_context.popToFirst;
        const auto openRoom = m_context.openRoom;
        // Closing comes first so that the room opens over the first page; in the reverse order the
        // pop could close the room just opened.
        if (popToFirst)
            popToFirst();
        if (openRoom)
            openRoom(roomId);
        // The lines below read the store and the context again, and both may be gone after the
        // pop.
        co_return;
    }
    // A failure stays here, shown by the form below; a lost connection has its own page.
    if (!store->hasNetworkError() && m_context.popToFirst) {
        // Calling a local copy keeps the function object alive while it runs, even if it destroys
        // the page and the context holding the original.
        const auto popToFirst = m_context.popToFirst;
        popToFirst();
    }
}

void ChannelCheckDataPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the veil, so it is fitted here, hidden or not. Otherwise, resizing the
    // window during creation would leave part of the page uncovered.
    if (m_veil)
        m_veil->setGeometry(rect());
}

} // namespace zanth::messenger
