#include "room_attached_contents_view.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/vorada_vadi_cached_network_image.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/media_links.h"
#include "zanth_messenger/stores/room_attached/room_attached_contents_state.h"
#include "zanth_messenger/stores/room_attached/room_attached_kinds.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

constexpr int kPhotoSpacing = 1;
const QString kLightHouse = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");

// One square photo; its picture is asked for on its first paint.
class AttachedPhotoCell : public QWidget {
public:
    AttachedPhotoCell(KitContext& kit, PhotoMessage photo, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_kit(kit), m_photo(std::move(photo)), m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("attachedPhoto"));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_photo.name);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_image && !m_photo.url.isEmpty()) {
            VoradaVadiCachedNetworkImage::Settings image;
            image.imageUrl = getThumbnail(QUrl(m_photo.url), width() * 2.0, height() * 2.0).toString();
            image.fit = BoxFit::cover;
            m_image = new VoradaVadiCachedNetworkImage(m_kit, image, this);
            m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_image->setGeometry(rect());
            m_image->show();
        }
        QPainter painter(this);
        painter.fillRect(rect(), qcolor(m_kit.theme().colors().shimmerBase));
    }
    void resizeEvent(QResizeEvent*) override {
        if (m_image)
            m_image->setGeometry(rect());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

private:
    KitContext& m_kit;
    PhotoMessage m_photo;
    std::function<void()> m_onTap;
    QWidget* m_image = nullptr;
};

QString durationText(std::optional<std::int64_t> milliseconds) {
    const std::int64_t seconds = milliseconds.value_or(0) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

int attachedPhotoColumns(int windowWidth) {
    if (windowWidth < 640)
        return 3;
    if (windowWidth < 768)
        return 4;
    return 5;
}

AttachedPhotoGrid::AttachedPhotoGrid(KitContext& kit, std::function<void(int index)> onTap, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("attachedPhotoGrid"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AttachedPhotoGrid::setPhotos(const QList<PhotoMessage>& photos) {
    qDeleteAll(m_cells);
    m_cells.clear();
    for (int i = 0; i < photos.size(); ++i) {
        auto* cell = new AttachedPhotoCell(m_kit, photos.at(i), [this, i] {
            if (m_onTap)
                m_onTap(i);
        }, this);
        cell->show();
        m_cells.append(cell);
    }
    updateGeometry();
    relayout();
}

void AttachedPhotoGrid::setWindowWidth(int width) {
    const int columns = attachedPhotoColumns(width);
    if (columns == m_columns)
        return;
    m_columns = columns;
    updateGeometry();
    relayout();
}

int AttachedPhotoGrid::heightForWidth(int width) const {
    if (m_cells.isEmpty())
        return 0;
    const int cell = (width - kPhotoSpacing * (m_columns - 1)) / m_columns;
    const int rows = (int(m_cells.size()) + m_columns - 1) / m_columns;
    return rows * cell + (rows - 1) * kPhotoSpacing;
}

QSize AttachedPhotoGrid::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 360;
    return QSize(width, heightForWidth(width));
}

void AttachedPhotoGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void AttachedPhotoGrid::relayout() {
    const int cell = std::max(1, (width() - kPhotoSpacing * (m_columns - 1)) / m_columns);
    for (int i = 0; i < m_cells.size(); ++i) {
        const int row = i / m_columns;
        const int column = i % m_columns;
        m_cells.at(i)->setGeometry(column * (cell + kPhotoSpacing), row * (cell + kPhotoSpacing), cell, cell);
    }
}

RoomAttachedContentsView::RoomAttachedContentsView(KitContext& kit, RoomAttachedContentsState& contents, Hooks hooks,
                                                   QWidget* parent)
    : QWidget(parent), m_kit(kit), m_contents(contents), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("RoomAttachedContents"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    column->addWidget(m_stack);

    RoomAttachedVisualsState& visuals = contents.visualsState();
    m_grid = new AttachedPhotoGrid(kit, [this](int index) {
        if (m_hooks.openGallery)
            m_hooks.openGallery(m_contents.visualsState().photos(), index);
    });
    bind(this, visuals.bindablePhotos(), [this](const QList<PhotoMessage>& photos) { m_grid->setPhotos(photos); });
    m_stack->addWidget(makeTab(0, visuals, m_grid));

    m_audios = new QWidget;
    new QVBoxLayout(m_audios);
    m_stack->addWidget(makeTab(1, contents.audiosState(), m_audios));
    bind(this, contents.audiosState().bindableAudios(), [this](const QList<AudioMessage>&) { rebuildAudios(); });

    m_links = new QWidget;
    new QVBoxLayout(m_links);
    m_stack->addWidget(makeTab(2, contents.linksState(), m_links));
    bind(this, contents.linksState().bindableLinks(), [this](const QList<Event>&) { rebuildLinks(); });

    m_voices = new QWidget;
    new QVBoxLayout(m_voices);
    m_stack->addWidget(makeTab(3, contents.voicesState(), m_voices));
    bind(this, contents.voicesState().bindableVoices(), [this](const QList<VoiceMessage>&) { rebuildVoices(); });

    TabController* controller = contents.createTabController();
    const auto show = [this](int index) {
        m_stack->setCurrentIndex(index);
        RoomAttachedMediaState* kinds[] = {&m_contents.visualsState(), &m_contents.audiosState(),
                                           &m_contents.linksState(), &m_contents.voicesState()};
        RoomAttachedMediaState* media = kinds[std::clamp(index, 0, 3)];
        // A tab seen for the first time asks for its first page.
        if (media->messages().isEmpty() && media->canLoadMore() && !media->isLoading())
            spawn(media, media->fetchMessages(), "RoomAttachedContents: first page");
    };
    connect(controller, &TabController::indexChanged, this, show);
    show(controller->index());
}

QStringList RoomAttachedContentsView::tabTitles() {
    return {QStringLiteral("Медиа"), QStringLiteral("Аудио"), QStringLiteral("Ссылки"), QStringLiteral("Голос")};
}

int RoomAttachedContentsView::currentIndex() const {
    return m_stack->currentIndex();
}

QString RoomAttachedContentsView::tabMode(int index) const {
    if (index < 0 || index >= m_tabs.size())
        return QString();
    return m_tabs.at(index)->currentWidget()->property("attachedMode").toString();
}

void RoomAttachedContentsView::setWindowWidth(int width) {
    m_grid->setWindowWidth(width);
}

QWidget* RoomAttachedContentsView::makeTab(int index, RoomAttachedMediaState& media, QWidget* items) {
    auto* tab = new QStackedWidget;
    tab->setObjectName(QStringLiteral("attachedTab%1").arg(index));
    auto* loading = new QWidget;
    loading->setProperty("attachedMode", QStringLiteral("loading"));
    auto* loadingColumn = new QVBoxLayout(loading);
    for (int i = 0; i < 6; ++i)
        loadingColumn->addWidget(new UserSkeleton(m_kit));
    loadingColumn->addStretch();
    tab->addWidget(loading);

    auto* error = new QWidget;
    error->setProperty("attachedMode", QStringLiteral("error"));
    auto* errorColumn = new QVBoxLayout(error);
    ZanthRetryView::Settings retry;
    retry.errorText = media.errorMessage().value_or(QStringLiteral("Произошла ошибка"));
    RoomAttachedMediaState* target = &media;
    retry.onRetry = [target] { spawn(target, target->refresh(), "RoomAttachedContents: retry"); };
    errorColumn->addWidget(new ZanthRetryView(m_kit, retry));
    errorColumn->addStretch();
    tab->addWidget(error);

    auto* empty = new QWidget;
    empty->setProperty("attachedMode", QStringLiteral("empty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    ZanthEmptyResult::Settings nothing;
    nothing.picture = kLightHouse;
    nothing.description = QStringLiteral("Здесь пока ничего нет");
    emptyColumn->addWidget(new ZanthEmptyResult(m_kit, nothing));
    emptyColumn->addStretch();
    tab->addWidget(empty);

    items->setProperty("attachedMode", QStringLiteral("items"));
    tab->addWidget(items);
    m_tabs.append(tab);

    bindAll(tab, {media.bindableShowFirstLoading(), media.bindableShowFirstLoadingError(), media.bindableShowEmpty()},
            [tab, loading, error, empty, items, target] {
                if (target->showFirstLoading())
                    tab->setCurrentWidget(loading);
                else if (target->showFirstLoadingError())
                    tab->setCurrentWidget(error);
                else if (target->showEmpty())
                    tab->setCurrentWidget(empty);
                else
                    tab->setCurrentWidget(items);
            });
    return tab;
}

void RoomAttachedContentsView::rebuildAudios() {
    QLayout* layout = m_audios->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const AudioMessage& audio : m_contents.audiosState().audios()) {
        ZanthListTile::Settings tile;
        tile.value = audio.name;
        tile.subTitle = durationText(audio.duration);
        layout->addWidget(new ZanthListTile(m_kit, tile));
    }
}

void RoomAttachedContentsView::rebuildLinks() {
    QLayout* layout = m_links->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Event& event : m_contents.linksState().links()) {
        ZanthListTile::Settings tile;
        tile.value = event.body();
        tile.valueMaxLines = 3;
        layout->addWidget(new ZanthListTile(m_kit, tile));
    }
}

void RoomAttachedContentsView::rebuildVoices() {
    QLayout* layout = m_voices->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const VoiceMessage& voice : m_contents.voicesState().voices()) {
        ZanthListTile::Settings tile;
        tile.value = voice.hasSpeechToText() ? *voice.speechToText : QStringLiteral("Голосовое сообщение");
        tile.subTitle = durationText(voice.duration);
        layout->addWidget(new ZanthListTile(m_kit, tile));
    }
}

} // namespace zanth::messenger
