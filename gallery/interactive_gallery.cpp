// The interactive components: the context menu with quick actions and reactions, the card deck,
// likes, read more, the waveform, charts, the masonry grid, the update banner, file tiles, the
// chips filter and the news stats row.

#include "gallery.h"

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_common/stores/zanth_overlay_state.h"
#include "zanth_common/ui/components/card_swiper/zanth_card_swiper.h"
#include "zanth_common/ui/components/card_swiper/zanth_card_swiper_info.h"
#include "zanth_common/ui/components/charts/zanth_linear_diagrams.h"
#include "zanth_common/ui/components/charts/zanth_ring_chart.h"
#include "zanth_common/ui/theme/app_colors.h"
#include "zanth_common/ui/components/charts/zanth_segmented_chart.h"
#include "zanth_common/ui/components/content/desktop_update_button.h"
#include "zanth_common/ui/components/content/like_button.h"
#include "zanth_common/ui/components/content/masonry_grid.h"
#include "zanth_common/ui/components/content/stats_line.h"
#include "zanth_common/ui/components/content/waveform.h"
#include "zanth_common/ui/components/content/zanth_chips_filter.h"
#include "zanth_common/ui/components/content/zanth_read_more.h"
#include "zanth_common/ui/components/files/attached_files_view.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_overlay.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using namespace zanth;

// Blocks the caller for `ms` milliseconds while a nested event loop keeps running, so timers,
// animations and paint events go on meanwhile. Other code can therefore run in the middle of the
// calling function, and whatever it may touch must already be in a usable state.
void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A chat bubble to put the menu on.
class Bubble : public QWidget {
public:
    // The size equals the geometry QuickActionsSample gives its wrap, 220 by 56, so the bubble
    // fills it exactly. The kit is kept by reference and must live as long as the bubble, since
    // every paint reads the font from it.
    Bubble(KitContext& kit, QString text) : m_kit(kit), m_text(std::move(text)) { setFixedSize(220, 56); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(decoration::shape(QRectF(rect()), CornerRadii::all(16)), qcolor(0xFFE2F6E2));
        p.setPen(qcolor(0xFF161616));
        p.setFont(m_kit.theme().text(TextRole::bodyLarge).font());
        // The text is inset 16 pixels at the left and right, which leaves 188 of the 220 for it.
        // It is drawn on one line and does not wrap.
        p.drawText(QRectF(rect()).adjusted(16, 0, -16, 0), Qt::AlignVCenter, m_text);
    }

private:
    KitContext& m_kit;
    QString m_text;
};

// A page with a few lines under the layers.
class Page : public QWidget {
public:
    explicit Page(KitContext& kit) : m_kit(kit) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), qcolor(m_kit.theme().colors().scaffoldBackground));
        p.setPen(qcolor(m_kit.theme().colors().bodyText));
        p.setFont(m_kit.theme().text(TextRole::bodyMedium).font());
        // Baselines run from 24 down to 24 + 15 * 26 = 414, so all sixteen lines fit in the
        // 560-high sample and give the layers something to cover.
        for (int line = 0; line < 16; ++line)
            p.drawText(QPointF(16, 24 + line * 26), QStringLiteral("Сообщение чата номер %1").arg(line + 1));
    }

private:
    KitContext& m_kit;
};

// How far the menu is driven once it is up: left as it opened, with the full reactions opened, or
// with the row holding sub-actions tapped.
enum class MenuState { collapsed, expanded, subList };

// Puts a real menu on screen and drives it to the wanted state inside the constructor, so the
// object is ready as soon as it is built. That takes at least 350 ms, 200 for the menu to come up
// and 150 for the last step to settle, with events being processed all the while.
class QuickActionsSample : public QWidget {
public:
    QuickActionsSample(KitContext& kit, MenuState state) {
        resize(600, 560);
        auto* page = new Page(kit);
        page->setParent(this);
        page->setGeometry(rect());
        m_host = new ZanthOverlayHost(kit, this);
        // The host is looked up through a callback each time it is needed, not stored in the
        // overlay state. The lambda captures `this`, which is sound because the overlay state is a
        // child of this widget.
        m_overlay = new ZanthOverlayState([this]() -> OverlayHost* { return m_host; }, this);
        QList<ZanthQuickActionData> actions;
        for (const char* title : {"Ответить", "Копировать", "Переслать"}) {
            ZanthQuickActionData a;
            a.title = QString::fromUtf8(title);
            actions << a;
        }
        ZanthQuickActionData more;
        more.title = QStringLiteral("Ещё");
        more.isSecondary = true;
        ZanthQuickActionData pin;
        pin.title = QStringLiteral("Закрепить");
        // The sub-actions must be set before `more` is appended: the list stores a copy, so later
        // changes to the local would not reach the menu.
        more.subActions = {pin};
        actions << more;
        ZanthQuickActionData remove;
        remove.title = QStringLiteral("Удалить");
        remove.isDestructive = true;
        actions << remove;
        ZanthQuickActionsWrap::Settings settings;
        settings.actions = actions;
        settings.isReactions = true;
        // The optimized graphics setting is passed as a callback that asks the kit when called, so
        // it follows the kit's current value. It holds the kit by reference, so the kit has to
        // live as long as the wrap.
        m_wrap =
            new ZanthQuickActionsWrap(kit, new Bubble(kit, QStringLiteral("Привет! Как дела?")), settings,
                                      {m_overlay, nullptr, [&kit] { return kit.optimizedGraphics(); }}, this);
        m_wrap->setGeometry(40, 150, 220, 56);
        // The host was created before the wrap, and Qt stacks later siblings on top. Without
        // raising it, the wrap would cover the layers shown in the host.
        m_host->raise();
        show();
        // Opens the menu through the wrap's state directly, with no mouse events, so the result
        // does not depend on a pointer. The widget is shown first so that the menu has a visible,
        // laid-out place to open on.
        m_wrap->state().dragStarted(m_wrap);
        wait(200);
        if (state == MenuState::expanded)
            m_wrap->state().openFullReactions();
        // Row 3 is "Ещё", counting from 0 after "Ответить", "Копировать" and "Переслать", and it
        // is the only action with sub-actions. Adding an action before it means changing this
        // index. If no overlay has come up, the tap is skipped.
        if (state == MenuState::subList && m_wrap->overlay())
            m_wrap->overlay()->actions()->tapRow(3);
        wait(150);
        // Shown here only to be measured: the gallery's panel shows it again.
        hide();
        // hide() also marks the widget as explicitly hidden, and Qt keeps such a widget hidden
        // when it is given a new parent. Clearing the mark lets it appear together with the parent
        // it is put in.
        setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    }
    // There is no layout to work out a size from, so the size set in the constructor is repeated
    // here for callers that ask for the hint.
    QSize sizeHint() const override { return QSize(600, 560); }

private:
    // Plain pointers with no ownership: all three objects are created with this widget as parent,
    // which deletes them.
    ZanthOverlayHost* m_host = nullptr;
    ZanthOverlayState* m_overlay = nullptr;
    ZanthQuickActionsWrap* m_wrap = nullptr;
};

// Each menu gets a kit of its own that only takes over the panel's brightness. Turning optimized
// graphics on for one sample therefore leaves the panel's kit, and the samples using it, as they
// were.
gallery::Sample menuSample(const QString& name, MenuState state, bool optimized = false) {
    return {name, [state, optimized](KitContext& panelKit) -> QWidget* {
                auto* kit = new KitContext(panelKit.theme().isDark() ? Brightness::dark : Brightness::light);
                kit->setOptimizedGraphics(optimized);
                auto* sample = new QuickActionsSample(*kit, state);
                // The kit can only be parented once the sample exists, as the sample's constructor
                // already needs it. From here on it is freed with the sample, after the sample's
                // own destructor has run.
                kit->setParent(sample);
                return sample;
            }};
}

// A deck held in memory with fixed contents. The swipe handlers do nothing, so a swipe never
// changes the items. Being a QObject lets it be given a parent, which swiperSample uses to tie it
// to the box.
class GalleryDeck final : public QObject, public CardSwiperDeck {
public:
    GalleryDeck(int count, int back, bool loading, bool finished) {
        QList<CardSwiperItem> list;
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<BaseCmsActivity>();
            item->id = i + 1;
            item->title = QStringLiteral("Забег в парке %1: регистрация открыта").arg(i + 1);
            // Every card gets its own day, so three cards are dated 12, 13 and 14 May. The day is
            // not carried into the next month: with more than 20 cards it would pass 31 and give
            // an invalid date.
            item->createdAt = QDateTime(QDate(2026, 5, 12 + i), QTime(10, 0));
            auto attributes = std::make_shared<CmsAttributes>();
            attributes->content =
                QStringLiteral("Собираемся у главного входа.\nБерите воду и хорошее настроение.");
            item->attributes = attributes;
            list << item;
        }
        items = list;
        m_back = back;
        m_loading = loading;
        m_finished = finished;
    }
    // The bindables refer to the properties of this object and are no copies, so whoever reads or
    // observes them needs the deck to be alive.
    QBindable<QList<CardSwiperItem>> bindableSwipeItems() override { return &items; }
    QBindable<bool> bindableIsLoading() override { return &m_loading; }
    QBindable<bool> bindableIsFinished() override { return &m_finished; }
    QBindable<int> bindableBackCardsCount() override { return &m_back; }
    CardSwiperController* controller() override { return &m_controller; }
    void onSwipeRight(const CardSwiperItem&) override {}
    void onSwipeLeft(const CardSwiperItem&) override {}
    void onItemSwiped(const CardSwiperItem&) override {}

    QProperty<QList<CardSwiperItem>> items;

private:
    QProperty<bool> m_loading;
    QProperty<bool> m_finished;
    QProperty<int> m_back;
    CardSwiperController m_controller;
};

// `count` is the number of cards in the deck and `back` the number shown behind the top one. They
// are set separately, so the loading case can have 0 cards and still ask for 2 behind. `drag`, if
// given, is the offset at which the top card is held.
gallery::Sample swiperSample(const QString& name, int count, int back, bool loading, bool finished,
                             std::optional<QPointF> drag = std::nullopt) {
    return {name,
            [=](KitContext& kit) -> QWidget* {
                auto* box = new QWidget;
                auto* deck = new GalleryDeck(count, back, loading, finished);
                deck->setParent(box);
                auto* swiper = new ZanthCardSwiper(kit, *deck, {}, box);
                auto* layout = new QVBoxLayout(box);
                layout->setContentsMargins(0, 16, 0, 0);
                layout->addWidget(swiper);
                // The swiper's height depends on its width, so it is asked for the height at 400
                // and the layout's top margin of 16 is added. If that margin changes, this sum has
                // to change with it.
                box->resize(400, swiper->heightForWidth(400) + 16);
                // Showing the box makes the layout run, so the swiper has its real size when the
                // drag offset is applied. The box is then hidden again, and its explicit-hide mark
                // cleared for the same reason as in QuickActionsSample.
                box->show();
                if (drag && swiper->swiper())
                    swiper->swiper()->showDragAt(drag->x(), drag->y());
                box->hide();
                box->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
                return box;
            },
            400};
}

// Makes the set of observable values that the update banner reads, fixed at one state. An update
// is available in every case and the version is 1.10.0; status, progress and error text are what
// the cases vary.
DesktopUpdateButton::Source updateSource(std::optional<UpdateStatus> status, int progress, QString error,
                                         QObject* owner) {
    struct Values : QObject {
        QProperty<bool> available{true};
        QProperty<std::optional<UpdateStatus>> status;
        QProperty<std::optional<Version>> version{Version::parse(QStringLiteral("1.10.0"))};
        QProperty<int> progress;
        QProperty<QString> error;
    };
    auto* v = new Values;
    // The returned source only points into this object, so it has to stay alive after the function
    // returns. Its owner frees it.
    v->setParent(owner);
    v->status = status;
    v->progress = progress;
    v->error = std::move(error);
    return {&v->available, &v->status, &v->version, &v->progress, &v->error, {}, {}};
}

// An empty status stands for an update that is available but not started. The holder, the banner
// and the sample all use 400 by 82, so these numbers must be changed together.
gallery::Sample bannerSample(const QString& name, std::optional<UpdateStatus> status, int progress = 0,
                             QString error = {}) {
    return {name,
            [=](KitContext& kit) -> QWidget* {
                auto* holder = new QWidget;
                auto* banner =
                    new DesktopUpdateButton(kit, updateSource(status, progress, error, holder), holder);
                holder->resize(400, 82);
                banner->setGeometry(0, 0, 400, 82);
                return holder;
            },
            400, 82};
}

// Only describes a file: nothing is opened here, and the size is whatever the caller states. The
// name is joined to a fixed folder, so "Скан.pdf" becomes "/home/user/Документы/Скан.pdf". The
// status is not a constructor argument and is set afterwards.
AttachedFile galleryFile(const char* name, std::int64_t size, FileStatus status, AttachedFileType type) {
    AttachedFile f(QStringLiteral("/home/user/Документы/") + QString::fromUtf8(name), size, type);
    f.fileStatus = status;
    return f;
}

// Shared by the ring and the bars, so both show the same figures, 19.7 in total. They cover a
// whole number, a fraction and a zero entry. The bars case picks its colour by the name "Отпуск",
// so renaming that entry would lose the colour.
ChartData absences() {
    return {{"Отпуск", 12}, {"Больничный", 4.7}, {"Командировка", 3}, {"Учёба", 0}};
}

const gallery::Registration interactiveGallery("interactive", [] {
    QList<gallery::Element> elements;
    elements << gallery::Element{"quick_actions",
                                 {menuSample("collapsed", MenuState::collapsed),
                                  menuSample("expanded", MenuState::expanded),
                                  menuSample("in a sub-list", MenuState::subList),
                                  menuSample("optimized", MenuState::collapsed, true)}};
    elements << gallery::Element{"card_swiper",
                                 {swiperSample("at rest, two back cards", 3, 2, false, false),
                                  swiperSample("mid-drag", 3, 2, false, false, QPointF(90, 20)),
                                  swiperSample("one back card", 2, 1, false, false),
                                  swiperSample("loading", 0, 2, true, false),
                                  swiperSample("finished", 0, 0, false, true)}};
    elements << gallery::Element{
        "card_swiper_info",
        {{"the sheet's body", [](KitContext& kit) -> QWidget* { return new ZanthCardSwiper::Info(kit); },
          400}}};
    elements << gallery::Element{"like_button",
                                 {{"not liked",
                                   [](KitContext& kit) -> QWidget* {
                                       auto* holder = new QWidget;
                                       // The count and the liked flag are given separately. The
                                       // two cases use 5 and 6, as if one like had just been
                                       // added.
                                       auto* state = new LikeStateLocal(5, false, {}, {}, holder);
                                       new LikeButton(kit, *state, 20, {}, holder);
                                       holder->resize(80, 36);
                                       return holder;
                                   },
                                   80, 36},
                                  {"liked",
                                   [](KitContext& kit) -> QWidget* {
                                       auto* holder = new QWidget;
                                       auto* state = new LikeStateLocal(6, true, {}, {}, holder);
                                       new LikeButton(kit, *state, 20, {}, holder);
                                       holder->resize(80, 36);
                                       return holder;
                                   },
                                   80, 36}}};
    // Returns a factory, not a widget, so that one body serves both cases. `whole` is copied into
    // the inner lambda because the outer call is over by the time the factory runs.
    const auto readMore = [](bool whole) {
        return [whole](KitContext& kit) -> QWidget* {
            QString text;
            // Thirty numbered sentences make a text long enough to need cutting, and the numbers
            // show where the cut falls.
            for (int i = 0; i < 30; ++i)
                text += QStringLiteral("Длинный текст новости, строка %1. ").arg(i + 1);
            auto* state = new ZanthReadMoreStateLocal;
            // Set before the block is built on this state, so the block starts cut or whole and
            // has no change to play.
            state->showSet(whole);
            auto* content = new TextView(text, kit.theme().text(TextRole::bodyLarge));
            auto* block = new ZanthReadMore(kit, *state, content);
            state->setParent(block);
            return block;
        };
    };
    elements << gallery::Element{"read_more",
                                 {{"cut", readMore(false), 360, 240}, {"whole", readMore(true), 360}}};
    // Twelve levels between 0 and 1, including the full 1.0. The lambdas below capture by value,
    // so each factory keeps its own copy after this function has returned.
    const QList<double> amplitudes = {0.1, 0.4, 0.9, 0.6, 0.3, 0.8, 1.0, 0.5, 0.2, 0.7, 0.4, 0.9};
    elements << gallery::Element{
        "waveform",
        {{"progress 0",
          [=](KitContext&) -> QWidget* { return new Waveform(amplitudes, 0, qcolor(0xFF42AB44), {}, 200.0); },
          200, 24},
         {"progress 0.5",
          [=](KitContext&) -> QWidget* {
              return new Waveform(amplitudes, 0.5, qcolor(0xFF42AB44), {}, 200.0);
          },
          200, 24}}};
    elements << gallery::Element{
        "charts",
        {{"ring with legend",
          [](KitContext& kit) -> QWidget* {
              ZanthSegmentedChart::Settings s;
              s.data = absences();
              s.isExpanded = true;
              s.header = new TextView(QStringLiteral("Отсутствия"), kit.theme().text(TextRole::titleMedium));
              auto* chart = new ZanthSegmentedChart(kit, s);
              // Drawn grown: its 800 ms would still be running at the picture.
              chart->ring()->finishGrowth();
              return chart;
          },
          360},
         {"no data, collapsed",
          [](KitContext& kit) -> QWidget* {
              ZanthSegmentedChart::Settings s;
              // The only entry is 0, so the total is 0 as well: this is the case with nothing to
              // divide by. isExpanded is left at its default, which gives the collapsed look.
              s.data = {{"Отпуск", 0}};
              s.header = new TextView(QStringLiteral("Отсутствия"), kit.theme().text(TextRole::titleMedium));
              return new ZanthSegmentedChart(kit, s);
          },
          360},
         {"bars",
          [](KitContext& kit) -> QWidget* {
              // The flag is on only while the chart is being constructed and is off again before
              // the sample is returned, so it does not carry over to other samples built on this
              // kit.
              kit.setOptimizedGraphics(true);
              ZanthLinearDiagrams::Settings s;
              s.data = absences();
              s.isExpanded = true;
              // Gives one bar a colour of its own. For the other names it returns nullopt, which
              // means no colour is prescribed for them.
              s.colour = [](const QString& n) -> std::optional<QColor> {
                  return n == "Отпуск" ? std::optional<QColor>(qcolor(0xFF42AB44)) : std::nullopt;
              };
              s.header = new TextView(QStringLiteral("Причины"), kit.theme().text(TextRole::titleMedium));
              auto* chart = new ZanthLinearDiagrams(kit, s);
              kit.setOptimizedGraphics(false);
              return chart;
          },
          360},
         {"score ring",
          [](KitContext& kit) -> QWidget* {
              // The thresholds' ring: three groups and the points still to earn, drawn swept.
              auto* ring = new ZanthRingChart(kit,
                                              {{qcolor(getColorByIndex(0)), 1500},
                                               {qcolor(getColorByIndex(1)), 750},
                                               {qcolor(getColorByIndex(2)), 300},
                                               {QColor(Qt::transparent), 1250}},
                                              qcolor(0xFFEBEDF0), 13);
              // The groups add up to 3800, of which the transparent one takes 1250, about a third.
              // That part paints nothing of its own and stands for the points still to earn.
              ring->setFixedSize(120, 120);
              // Jumps to the end of the sweep, for the same reason the ring with legend finishes
              // its growth.
              ring->finishSweep();
              return ring;
          },
          120, 120},
         {"dashed line",
          [](KitContext& kit) -> QWidget* {
              return new LineDashedPainter(60, qcolor(kit.theme().colors().mutedGrey));
          },
          8, 64}}};
    // Builds plain coloured cards, so the picture shows how the grid places them and not what they
    // contain.
    const auto masonry = [](int count, bool extra) {
        return [=](KitContext& kit) -> QWidget* {
            QList<QWidget*> cards;
            const Argb colours[] = {0xFF42AB44, 0xFF7DC15D, 0xFF219653, 0xFFFFCB05, 0xFF585757};
            for (int i = 0; i < count; ++i) {
                auto* card = new TextView(QStringLiteral("Канал %1").arg(i + 1),
                                          kit.theme().text(TextRole::bodyLarge).withColour(Qt::white));
                // Qt fills a child widget's background from its palette only when this is on.
                // Without it the window colour set below would not be seen, and white text would
                // be left on whatever lies behind.
                card->setAutoFillBackground(true);
                QPalette palette = card->palette();
                // The index wraps after five colours, so a sixth card would repeat the first. With
                // the 4 and 5 cards used here every colour is different.
                palette.setColor(QPalette::Window, qcolor(colours[i % 5]));
                card->setPalette(palette);
                cards << card;
            }
            // Stays null when there is no extra card, so the grid is told that explicitly. The
            // cards are created without a parent and handed over to the grid.
            QWidget* more = nullptr;
            if (extra) {
                auto* card =
                    new TextView(QStringLiteral("Все каналы"), kit.theme().text(TextRole::bodyLarge));
                card->setAutoFillBackground(true);
                more = card;
            }
            return new MasonryGrid(1.0, 0.8, cards, more);
        };
    };
    elements << gallery::Element{
        "masonry_grid",
        {{"four cards", masonry(4, false), 216}, {"five cards and extra", masonry(5, true), 216}}};
    elements << gallery::Element{"desktop_update_button",
                                 {bannerSample("available", std::nullopt),
                                  bannerSample("downloading", UpdateStatus::downloadingFile, 42),
                                  bannerSample("downloaded", UpdateStatus::fileDownloaded),
                                  bannerSample("install error", UpdateStatus::installingError, 0,
                                               QStringLiteral("установщик вернул код 1603"))}};
    elements << gallery::Element{
        "file_tiles",
        {{"by status",
          [](KitContext& kit) -> QWidget* {
              AttachedAndStorageFilesView::Settings s;
              s.storedFiles = {galleryFile("Отчёт.doc", 1536, FileStatus::done, AttachedFileType::doc),
                               galleryFile("Скан.pdf", 2400000, FileStatus::error, AttachedFileType::pdf)};
              s.newFiles = {galleryFile("Заявление.pdf", 52000, FileStatus::temp, AttachedFileType::pdf),
                            galleryFile("Проверка.doc", 800, FileStatus::antivirus, AttachedFileType::doc)};
              // The handlers do nothing but are set, so the view is built as one whose files can
              // be added and removed.
              s.onRemoveNew = [](const AttachedFile&, int) {};
              s.onRemoveStored = [](const AttachedFile&, int) {};
              s.onAdd = [] {};
              return new AttachedAndStorageFilesView(kit, s);
          },
          336}}};
    elements << gallery::Element{"chips_filter",
                                 {{"second chosen",
                                   [](KitContext& kit) -> QWidget* {
                                       ZanthChipsFilter::Settings s;
                                       // Each item pairs an id with an optional title. "archive"
                                       // has none, which shows how the filter deals with an
                                       // untitled item.
                                       s.items = {{"all", QStringLiteral("Все")},
                                                  {"active", QStringLiteral("Активные")},
                                                  {"done", QStringLiteral("Пройденные")},
                                                  {"archive", std::nullopt}};
                                       // The choice is made by id, not by position or title, so it
                                       // must match one of the ids above.
                                       s.selected = "active";
                                       return new ZanthChipsFilter(kit, s);
                                   },
                                   360, 48}}};
    const auto stats = [](bool liked, bool share, bool comments) {
        return [=](KitContext& kit) -> QWidget* {
            UserActionsSummary summary;
            summary.setIsLiked(liked);
            // The count goes up with the flag, 13 against 12, as if the user's own like were
            // included.
            summary.setLikesCount(liked ? 13 : 12);
            summary.setViewsCount(1024);
            StatsLine::Settings s;
            s.isFavourite = liked;
            s.hasComments = comments;
            // A share action is present only if a handler is set. Leaving onShare empty is how the
            // first case goes without one.
            if (share)
                s.onShare = [] {};
            return new StatsLine(kit, summary, s);
        };
    };
    elements << gallery::Element{"stats_line",
                                 {{"views, comments", stats(false, false, true), 360, 40},
                                  {"liked, share", stats(true, true, false), 360, 40}}};
    return elements;
});

} // namespace
