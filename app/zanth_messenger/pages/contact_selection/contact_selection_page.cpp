#include "contact_selection_page.h"

#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_skip_button.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/contact_selection_page_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

constexpr char32_t kDepartmentGlyph = 59466;
constexpr char32_t kBranchGlyph = 59552;
constexpr char32_t kRoleGlyph = 59645;

const QString kScopeEmpty =
    QStringLiteral("Поиск производится среди сотрудников, осуществлявших авторизацию в мобильном приложении");
const QString kDirectoryDescription = QStringLiteral(
    "Поиск производится по ФИО, департаменту, должности или региону среди сотрудников, осуществлявших "
    "авторизацию в мобильном приложении");

QStringList userIdsOf(const QList<MatrixProfile>& profiles) {
    QStringList ids;
    for (const MatrixProfile& profile : profiles)
        ids.append(profile.userId);
    return ids;
}

TextView* pickerNote(KitContext& kit, const QString& text) {
    auto* note = new TextView(text, kit.theme().text(TextRole::bodyMedium).withColour(
                                        qcolor(kit.theme().colors().hintText)));
    note->setObjectName(QStringLiteral("ContactSelectionPage__note"));
    note->setAlignment(Qt::AlignCenter);
    note->setSoftWrap(true);
    return note;
}

} // namespace

MatrixProfileListTile::MatrixProfileListTile(KitContext& kit, const MatrixProfile& profile,
                                             std::function<void()> onTap, std::optional<bool> checked,
                                             QWidget* parent)
    : QWidget(parent), m_profile(profile), m_onTap(std::move(onTap)), m_hasCheckbox(checked.has_value()) {
    setObjectName(QStringLiteral("MatrixProfileListTile"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    const QString name = profile.displayName.value_or(QString());
    setAccessibleName(name.isEmpty() ? profile.userId : name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    MessengerAvatar::Settings avatar;
    avatar.size = 40;
    avatar.name = profile.displayName;
    avatar.avatarUrl = profile.avatarUrl;
    avatar.semanticLabel = QStringLiteral("@idIconText");
    row->addWidget(new MessengerAvatar(kit, avatar));
    auto* title = new TextView(name, kit.theme().text(TextRole::bodyLarge));
    title->setObjectName(QStringLiteral("@idFIOContact"));
    title->setMaxLines(1);
    title->setEllipsis(true);
    row->addWidget(title, 1);
    if (checked) {
        ZanthCheckbox::Settings box;
        box.value = *checked;
        box.onChanged = [this](bool) {
            if (m_onTap)
                m_onTap();
        };
        box.semanticLabelCheckbox = QStringLiteral("@idCheckBoxContact");
        auto* checkbox = new ZanthCheckbox(kit, box);
        checkbox->setObjectName(QStringLiteral("contactCheckbox"));
        row->addWidget(checkbox);
    }
}

void MatrixProfileListTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_onTap && rect().contains(event->position().toPoint()))
        m_onTap();
}

void MatrixProfileListTile::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        m_onTap)
        m_onTap();
    else
        QWidget::keyPressEvent(event);
}

ContactSelectionPage::ContactSelectionPage(ContactSelectionPageContext context, ContactSelectionPageInitData data,
                                           QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_data(std::move(data)) {
    setObjectName(QStringLiteral("ContactSelectionPage"));
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    m_store = std::make_unique<ContactSelectionPageState>(m_data.canSkip, userIdsOf(m_data.excludedProfiles),
                                                          m_data.scopeProfiles, m_data.showSelection, m_data.mode,
                                                          m_context.repository);
    spawn(m_store.get(), m_store->initialize(), "ContactSelectionPage: initialize");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 16, 8);
    m_title = new TextView(QString(), theme.text(TextRole::headlineSmall));
    m_title->setObjectName(QStringLiteral("@idPickerTitle"));
    m_title->setMaxLines(1);
    m_title->setEllipsis(true);
    bar->addWidget(m_title, 1, Qt::AlignVCenter);
    ZanthCloseCircleButton::Settings close;
    close.onTap = [this] {
        if (m_context.close)
            m_context.close();
    };
    close.outline = qcolor(theme.colors().outline);
    close.semanticLabel = QStringLiteral("Закрыть");
    bar->addWidget(new ZanthCloseCircleButton(kit, close));
    column->addLayout(bar);

    m_searchText = new TextEditingController(m_store->searchController().text(), this);
    mirrorSearchText(this, *m_searchText, m_store->searchController());
    SearchInput::Settings search;
    search.hint = m_data.searchHint;
    search.textCapitalization = TextCapitalization::words;
    search.semanticLabel = QStringLiteral("@idSearchFIO");
    search.onSearch = [this] { spawn(m_store.get(), m_store->search(), "ContactSelectionPage: search"); };
    search.onClear = [this] { spawn(m_store.get(), m_store->clearSearch(true), "ContactSelectionPage: clear"); };
    m_search = new SearchInput(kit, *m_searchText, search);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 0, 16, 8);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    m_chips = new QWidget;
    m_chips->setObjectName(QStringLiteral("ContactSelectionPage__chips"));
    auto* chips = new QHBoxLayout(m_chips);
    chips->setContentsMargins(16, 0, 16, 8);
    chips->setSpacing(8);
    auto* chipsScroll = new QScrollArea;
    chipsScroll->setWidget(m_chips);
    chipsScroll->setWidgetResizable(true);
    chipsScroll->setFrameShape(QFrame::NoFrame);
    chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chipsScroll->setFixedHeight(48);
    chipsScroll->setObjectName(QStringLiteral("ContactSelectionPage__chipsRow"));
    column->addWidget(chipsScroll);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);

    m_bottomHost = new QWidget;
    auto* bottomLayout = new QVBoxLayout(m_bottomHost);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bottomHost);

    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("ContactSelectionPage__progress"));
    m_veil->setAttribute(Qt::WA_StyledBackground, true);
    m_veil->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 77);"));
    auto* veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(new ZanthCircularProgressIndicator(kit, {}), 0, Qt::AlignCenter);
    m_veil->hide();
    if (m_context.directChat) {
        m_bindings.push_back(bind(this, m_context.directChat->bindableIsLoading(), [this](bool loading) {
            m_veil->setVisible(loading);
            if (loading) {
                m_veil->setGeometry(rect());
                m_veil->raise();
            }
        }));
    }

    ContactSelectionPageState& store = *m_store;
    m_bindings.push_back(bindAll(this, {store.bindableSelectedProfiles(), store.bindableHasSelected()}, [this] {
        applyTitle();
        rebuildChips();
        rebuildBottom();
    }));
    // Typing changes what the scope view says before any search has run.
    connect(&store.searchController(), &SearchController::textChanged, this, [this] { rebuildBody(); });
    m_bindings.push_back(bindAll(this,
            {store.bindableProfiles(), store.bindableSelectedProfiles(), store.bindableBranches(),
             store.bindableDepartments(), store.bindableRoles(), store.bindableShowLoading(),
             store.bindableShowDescription(), store.bindableIsFiltered(), store.bindableBranch(),
             store.bindableDepartment(), store.bindableRole(), store.bindableAreAllProfilesSelected()},
            [this] { rebuildBody(); }));
}

ContactSelectionPage::~ContactSelectionPage() {
    for (Binding& binding : m_bindings)
        binding.reset();
    // The store's own tasks may still be out: it goes once its disposal has run.
    disposeThenDelete(m_store, "ContactSelectionPage: dispose");
}

QString ContactSelectionPage::title() const {
    return m_title->text();
}

void ContactSelectionPage::applyTitle() {
    QString text = m_data.title;
    if (m_store->hasSelected() && m_data.showSelection)
        text += QStringLiteral(" (") + QString::number(m_store->selectedProfiles().size()) + QLatin1Char(')');
    m_title->setText(text);
    m_title->setAccessibleName(text);
}

bool ContactSelectionPage::showsChips() const {
    return m_store->displaySelectedChips();
}

bool ContactSelectionPage::showsBottomActions() const {
    return m_bottom != nullptr;
}

void ContactSelectionPage::rebuildChips() {
    auto* layout = static_cast<QHBoxLayout*>(m_chips->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool shown = m_store->displaySelectedChips();
    m_chips->parentWidget()->parentWidget()->setVisible(shown);
    if (!shown)
        return;
    for (const MatrixProfile& profile : m_store->selectedProfiles()) {
        ZanthChip::Settings chip;
        chip.label = profile.displayName.value_or(QString());
        chip.onRemove = [this, profile] {
            QTimer::singleShot(0, this, [this, profile] { m_store->removeProfileFromSelected(profile); });
        };
        auto* widget = new ZanthChip(*m_context.kit, chip);
        widget->setMaximumWidth(180);
        layout->addWidget(widget);
    }
    layout->addStretch();
}

void ContactSelectionPage::rebuildBottom() {
    delete m_bottom;
    m_bottom = nullptr;
    if (!m_store->displayBottomActions())
        return;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(8);
    if (m_store->hasSelected()) {
        ZanthActionButton::Settings main;
        main.text = m_data.buttonText;
        main.semanticLabel = QStringLiteral("@idNextBtn");
        main.onTap = [this] {
            if (m_data.onSelect)
                m_data.onSelect(m_store->selectedProfiles());
        };
        auto* next = new ZanthActionButton(*m_context.kit, main);
        next->setObjectName(QStringLiteral("@idNextBtn"));
        column->addWidget(next);
    }
    if (m_store->canSkip()) {
        column->addWidget(new ZanthSkipButton(*m_context.kit, [this] {
            if (m_data.onSelect)
                m_data.onSelect({});
        }));
    }
    BottomActionWrapper::Settings wrapper;
    wrapper.child = content;
    wrapper.positioned = false;
    m_bottom = new BottomActionWrapper(*m_context.kit, wrapper);
    m_bottom->setObjectName(QStringLiteral("ContactSelectionPage__bottomActions"));
    m_bottomHost->layout()->addWidget(m_bottom);
}

void ContactSelectionPage::tapProfile(const MatrixProfile& profile) {
    if (m_data.mode == ContactSelectionMode::single) {
        if (m_data.onSelect)
            m_data.onSelect({profile});
        return;
    }
    m_store->handleProfileSelect(profile);
}

void ContactSelectionPage::addRows(QVBoxLayout* column, const QList<MatrixProfile>& profiles) {
    const bool multi = m_data.mode == ContactSelectionMode::multi;
    for (const MatrixProfile& profile : profiles) {
        QPointer<ContactSelectionPage> self(this);
        // A tap rebuilds the list that holds the row: the change waits for the tap to end.
        auto onTap = [self, profile] {
            QTimer::singleShot(0, self.data(), [self, profile] {
                if (self)
                    self->tapProfile(profile);
            });
        };
        const std::optional<bool> checked =
            multi ? std::optional<bool>(m_store->isProfileSelected(profile.userId)) : std::nullopt;
        column->addWidget(new MatrixProfileListTile(*m_context.kit, profile, onTap, checked));
    }
}

void ContactSelectionPage::addSection(QVBoxLayout* column, const QString& title, const QString& objectName,
                                      std::optional<int> count) {
    KitContext& kit = *m_context.kit;
    auto* header = new QWidget;
    header->setObjectName(objectName);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 8);
    auto* text = new TextView(title, kit.theme().text(TextRole::titleMedium).withWeight(600));
    text->setObjectName(QStringLiteral("ContactSelectionPage__sectionTitle"));
    row->addWidget(text);
    if (count) {
        auto* number = new TextView(QString::number(*count), kit.theme().text(TextRole::bodyMedium).withColour(
                                                                 qcolor(kit.theme().colors().hintText)));
        row->addWidget(number);
    }
    row->addStretch();
    column->addWidget(header);
}

void ContactSelectionPage::rebuildBody() {
    // Several properties change in one step: one rebuild for all of them.
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        KitContext& kit = *m_context.kit;
        ContactSelectionPageState& store = *m_store;
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("ContactSelectionPage__body"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 16);
        column->setSpacing(0);
        const QList<MatrixProfile> profiles = store.profiles();
        if (store.isScopeSearch()) {
            body->setObjectName(QStringLiteral("ContactSelectionPage__scopeSearch"));
            if (profiles.isEmpty() && !store.term().isEmpty()) {
                ZanthEmptyResult::Settings empty;
                empty.description = QStringLiteral("По вашему запросу ничего не найдено");
                column->addWidget(new ZanthEmptyResult(kit, empty));
            } else if (profiles.isEmpty()) {
                column->addSpacing(24);
                column->addWidget(pickerNote(kit, m_data.description.value_or(kScopeEmpty)));
            } else {
                addRows(column, profiles);
            }
        } else if (store.showDescription()) {
            body->setObjectName(QStringLiteral("ContactSelectionPage__globalSearch"));
            column->addSpacing(24);
            column->addWidget(pickerNote(kit, kDirectoryDescription));
        } else if (store.showLoading()) {
            body->setObjectName(QStringLiteral("ContactSelectionPage__globalSearch"));
            for (int i = 0; i < 20; ++i)
                column->addWidget(new UserSkeleton(kit));
        } else {
            body->setObjectName(QStringLiteral("ContactSelectionPage__globalSearch"));
            if (store.isFiltered()) {
                auto* filterBar = new QWidget;
                filterBar->setObjectName(QStringLiteral("ContactSelectionPage__bar"));
                auto* filters = new QHBoxLayout(filterBar);
                filters->setContentsMargins(16, 20, 16, 0);
                filters->setSpacing(8);
                QPointer<ContactSelectionPageState> target(&store);
                const auto addFilter = [&](const std::optional<QString>& value,
                                           QCoro::Task<void> (ContactSelectionPageState::*setter)(std::optional<QString>)) {
                    if (!value || value->trimmed().isEmpty())
                        return;
                    ZanthChip::Settings chip;
                    chip.label = *value;
                    chip.selected = true;
                    chip.onRemove = [this, target, setter] {
                        QTimer::singleShot(0, this, [target, setter] {
                            if (target)
                                spawn(target.data(), (target.data()->*setter)(std::nullopt), "ContactSelectionPage: filter");
                        });
                    };
                    auto* item = new ZanthChip(kit, chip);
                    item->setObjectName(QStringLiteral("ContactSelectionPage__barItem"));
                    item->setMaximumWidth(200);
                    filters->addWidget(item);
                };
                addFilter(store.branch(), &ContactSelectionPageState::setBranch);
                addFilter(store.department(), &ContactSelectionPageState::setDepartment);
                addFilter(store.role(), &ContactSelectionPageState::setRole);
                filters->addStretch();
                column->addWidget(filterBar);
            }
            const auto addNames = [&](const QString& title, const QString& name, const QStringList& names,
                                      char32_t glyph,
                                      QCoro::Task<void> (ContactSelectionPageState::*setter)(std::optional<QString>)) {
                if (names.isEmpty())
                    return;
                addSection(column, title, name, int(names.size()));
                QPointer<ContactSelectionPageState> target(&store);
                for (const QString& entry : names) {
                    ZanthListTile::Settings tile;
                    tile.value = entry;
                    tile.valueMaxLines = 2;
                    tile.leading = new GlyphIcon(ZanthTheme::iconFamily(), glyph, 24,
                                                 qcolor(kit.theme().colors().brandGreen));
                    tile.onTap = [this, target, setter, entry] {
                        QTimer::singleShot(0, this, [target, setter, entry] {
                            if (target)
                                spawn(target.data(), (target.data()->*setter)(entry), "ContactSelectionPage: filter");
                        });
                    };
                    column->addWidget(new ZanthListTile(kit, tile));
                }
            };
            addNames(QStringLiteral("Департаменты"), QStringLiteral("ContactSelectionPage__foundDepartments"),
                     store.departments(), kDepartmentGlyph, &ContactSelectionPageState::setDepartment);
            addNames(QStringLiteral("Регионы"), QStringLiteral("ContactSelectionPage__foundBranches"),
                     store.branches(), kBranchGlyph, &ContactSelectionPageState::setBranch);
            addNames(QStringLiteral("Должности"), QStringLiteral("ContactSelectionPage__foundRoles"), store.roles(),
                     kRoleGlyph, &ContactSelectionPageState::setRole);
            addSection(column, QStringLiteral("Пользователи"), QStringLiteral("ContactSelectionPage__foundUsers"),
                       profiles.isEmpty() ? std::nullopt : std::optional<int>(int(profiles.size())));
            if (profiles.isEmpty()) {
                ZanthEmptyResult::Settings empty;
                empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
                empty.description = QStringLiteral("Пользователи не найдены");
                column->addWidget(new ZanthEmptyResult(kit, empty));
            } else {
                if (m_data.mode == ContactSelectionMode::multi) {
                    FlatTextButton::Settings all;
                    all.text = store.areAllProfilesSelected() ? QStringLiteral("Снять выделение")
                                                              : QStringLiteral("Выбрать всех пользователей");
                    all.style = kit.theme().text(TextRole::bodyLarge).withColour(qcolor(kit.theme().colors().brandGreen));
                    all.padding = QMargins(0, 8, 0, 8);
                    all.onTap = [this] {
                        QTimer::singleShot(0, this, [this] { m_store->toggleSelectProfiles(); });
                    };
                    auto* toggle = new FlatTextButton(all);
                    toggle->setObjectName(QStringLiteral("ContactSelectionPage__selectAll"));
                    auto* holder = new QHBoxLayout;
                    holder->setContentsMargins(16, 0, 16, 0);
                    holder->addWidget(toggle, 0, Qt::AlignLeft);
                    column->addLayout(holder);
                }
                addRows(column, profiles);
            }
        }
        column->addStretch();
        const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
        delete m_scroll->takeWidget();
        m_scroll->setWidget(body);
        m_scroll->verticalScrollBar()->setValue(scrolled);
    });
}

QList<MatrixProfileListTile*> ContactSelectionPage::profileRows() const {
    QWidget* body = m_scroll->widget();
    return body ? body->findChildren<MatrixProfileListTile*>() : QList<MatrixProfileListTile*>();
}

QStringList ContactSelectionPage::sectionTitles() const {
    QStringList titles;
    if (QWidget* body = m_scroll->widget())
        for (TextView* view : body->findChildren<TextView*>(QStringLiteral("ContactSelectionPage__sectionTitle")))
            titles.append(view->text());
    return titles;
}

QStringList ContactSelectionPage::bodyTexts() const {
    QStringList texts;
    if (QWidget* body = m_scroll->widget()) {
        for (TextView* view : body->findChildren<TextView*>())
            texts.append(view->text());
        for (ZanthEmptyResult* empty : body->findChildren<ZanthEmptyResult*>())
            texts.append(empty->accessibleName());
    }
    return texts;
}

void ContactSelectionPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_veil)
        m_veil->setGeometry(rect());
}

} // namespace zanth::messenger
