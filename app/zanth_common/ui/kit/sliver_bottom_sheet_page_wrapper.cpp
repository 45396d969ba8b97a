/*
 * Builds a page whose header shrinks as the content scrolls, and the skeleton that stands in while
 * the page loads. The constructor does nearly all the work: it sorts the widgets it was given into
 * the bar, header, band, content and bottom action, and deletes those the loading look has no
 * place for. The scroll view then resizes the header between its two extents, and the header shows
 * or hides its parts by its height alone. The content's least height is asked for through a
 * callback, so it follows the viewport.
 */
#include "sliver_bottom_sheet_page_wrapper.h"

#include "app_bar_back.h"
#include "bottom_action_wrapper.h"
#include "collapsing_scroll_view.h"
#include "zanth_app_bar.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_draft.h"
#include "zanth_sliver_app_bar_title.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace zanth {

SliverBottomSheetPageSkeleton::SliverBottomSheetPageSkeleton(KitContext& kit, QWidget* parent)
    : SkeletonShapes(kit, parent) {}

QList<SkeletonShapes::Shape> SliverBottomSheetPageSkeleton::shapes() const {
    // Width as a part of the window, height, and the gap after; the window may be wider than the
    // page (the page beside the chats), whose own width then holds the shapes.
    const double w = std::min(screenWidth(), double(width()));
    const struct {
        double part, height, gap;
    } rows[] = {{0.8, 24, 8}, {0.5, 24, 8}, {0.4, 24, 8}, {0.45, 24, 56},
                {0.2, 24, 8}, {0.8, 56, 8}, {0.8, 24, 0}};
    QList<Shape> shapes;
    double y = 24;
    // The y of a row is the sum of all before it: the first stands at 24, the second at 24 + 24 +
    // 8 = 56. With w = 400 they are 320 and 200 wide. The left edge is 24 whatever the width.
    for (const auto& row : rows) {
        shapes.append({QRectF(24, y, row.part * w, row.height), 4});
        y += row.height + row.gap;
    }
    return shapes;
}

QSize SliverBottomSheetPageSkeleton::sizeHint() const {
    // The terms mirror the table in shapes(): the top inset, six rows of 24 and one of 56, five
    // gaps of 8 and one of 56, then a bottom inset of 24. The sum is 344, and the last row ends at
    // 320. A change to the rows must be made here too.
    return QSize(static_cast<int>(screenWidth()), 24 + 24 * 6 + 56 + 8 * 5 + 56 + 24);
}

namespace {

// The expanded header: the caller's element filling it, the draft band and mark, and the pinned
// bar on top (transparent over the picture, the background once collapsed).
class HeaderContent : public QWidget {
public:
    // The bar must not be null, while the element and the draft may be. All of them become
    // children of the header, which then owns them.
    HeaderContent(KitContext& kit, QWidget* element, QWidget* bar, ZanthDraft* draft)
        : m_kit(kit), m_element(element), m_bar(bar), m_draft(draft) {
        if (m_element)
            m_element->setParent(this);
        m_bar->setParent(this);
        if (m_draft)
            m_draft->setParent(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), qcolor(m_kit.theme().colors().background));
    }
    void resizeEvent(QResizeEvent*) override {
        const int toolbar = SliverBottomSheetPageWrapper::kToolbar;
        // At 56 px or less only the bar has room, so the element is hidden and the painted
        // background shows behind the bar.
        if (m_element) {
            m_element->setGeometry(rect());
            m_element->setVisible(height() > toolbar);
        }
        m_bar->setGeometry(0, 0, width(), toolbar);
        // The order of the raises sets the stacking: the bar goes over the element, then the draft
        // mark over both.
        m_bar->raise();
        if (m_draft) {
            const QSize size = m_draft->sizeHint();
            m_draft->setGeometry(width() - 20 - size.width(), height() - 20 - size.height(), size.width(),
                                 size.height());
            // The mark shows only while the header is taller than the bar and the mark together. A
            // mark 24 px high is gone once the header is down to 80.
            m_draft->setVisible(height() > toolbar + size.height());
            m_draft->raise();
        }
    }

private:
    KitContext& m_kit;
    QWidget* m_element;
    QWidget* m_bar;
    ZanthDraft* m_draft;
};

// A band in a colour, with the bar's shadow under it when asked.
class Band : public QWidget {
public:
    Band(QWidget* child, QColor colour, int height) : m_colour(colour) {
        setFixedHeight(height);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (child)
            layout->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

} // namespace

SliverBottomSheetPageWrapper::SliverBottomSheetPageWrapper(KitContext& kit, Settings settings,
                                                           QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    const ZanthTheme& theme = kit.theme();
    const QColor colour = m_settings.colour.value_or(qcolor(theme.colors().background));
    // A desktop window has no top safe inset: the margin is then 16.
    m_topMargin = m_settings.noTopMargin ? 0 : 16;
    const bool loading = m_settings.loading;
    // A title that was given is kept while loading too, even an empty one, since only an unset
    // title falls back.
    m_titleText = m_settings.title.value_or(loading ? QStringLiteral("Загрузка...") : QString());

    m_page = new QWidget(this);
    auto* page = new QVBoxLayout(m_page);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(m_settings.contentPadding);
    column->setSpacing(0);
    // The children were handed over to this page, so when the skeleton takes their place they have
    // to be deleted here: no layout will ever own them.
    if (loading) {
        for (QWidget* child : m_settings.children)
            delete child;
        m_skeleton = new SliverBottomSheetPageSkeleton(kit);
        column->addWidget(m_skeleton);
        column->addStretch();
    } else {
        for (QWidget* child : m_settings.children)
            column->addWidget(child);
        // The window's width can come back as NaN, which would spoil the padding, so 1280 stands
        // in for it.
        const double width = layout::windowWidth(parent);
        column->addSpacing(static_cast<int>(
            std::lround(layout::defaultBottomPadding(std::isnan(width) ? 1280 : width, false))));
        column->addStretch();
    }

    CollapsingScrollView::Settings view;
    view.content = content;
    // The margin is added here because minContentHeight() takes a window height and subtracts it
    // again. The two cancel out, and the content is measured against the viewport.
    view.minContentHeight = [this](int viewportHeight) {
        return minContentHeight(viewportHeight + m_topMargin);
    };
    view.refreshColour = qcolor(theme.colors().brandGreen);
    ZanthDraft* draft = m_settings.draft ? new ZanthDraft(kit, DraftViewMode::full) : nullptr;
    // In this mode the app bar sits above the scroll view and stays put, so the header may shrink
    // to nothing. The header still needs a bar widget, and gets an empty one.
    if (m_settings.collapsableMode) {
        ZanthAppBar::Settings bar;
        bar.title = m_titleText;
        bar.toolbarHeight = kToolbar;
        bar.actions = m_settings.actions;
        bar.shadow = m_settings.shadow;
        page->addWidget(new ZanthAppBar(kit, bar));
        view.header = new HeaderContent(kit, m_settings.header, new QWidget, draft);
        view.maxExtent = kHeaderExtent;
        view.minExtent = 0;
    } else {
        auto* bar = new QWidget;
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 0, 8, 0);
        row->setSpacing(0);
        AppBarBack::Settings back;
        back.background = qcolor(theme.colors().background);
        row->addWidget(new AppBarBack(kit, back), 0, Qt::AlignVCenter);
        auto* title = new TextView(m_titleText, theme.text(TextRole::headlineSmall));
        title->setAlignment(Qt::AlignHCenter);
        title->setMaxLines(1);
        title->setEllipsis(true);
        title->setObjectName(QStringLiteral("SliverBottomSheetPageTitle"));
        row->addWidget(new ZanthSliverAppBarTitle(title, m_settings.centreCollapsedTitle), 1,
                       Qt::AlignVCenter);
        for (QWidget* action : m_settings.actions)
            row->addWidget(action, 0, Qt::AlignVCenter);
        view.header =
            new HeaderContent(kit, loading ? nullptr : m_settings.header, bar, loading ? nullptr : draft);
        // The header was built without these two while loading, so nothing owns them and they are
        // deleted here. Otherwise they are its children and go with it.
        if (loading) {
            delete m_settings.header;
            delete draft;
        }
        // Both extents are 56 while loading, which leaves the header nothing to collapse.
        view.maxExtent = loading ? kToolbar : kHeaderExtent;
        view.minExtent = kToolbar;
    }
    if (m_settings.pinnedBand && !loading)
        view.pinned = {new Band(m_settings.pinnedBand, colour, m_settings.pinnedBandHeight)};
    else
        delete m_settings.pinnedBand;
    m_view = new CollapsingScrollView(view);
    QPalette palette = m_view->viewport()->palette();
    // A scroll view's viewport fills with the Base role.
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    m_view->viewport()->setPalette(palette);
    m_view->viewport()->setAutoFillBackground(true);
    page->addWidget(m_view, 1);

    if (m_settings.bottomAction) {
        BottomActionWrapper::Settings action;
        action.child = m_settings.bottomAction;
        action.roundedTop = true;
        m_bottom = new BottomActionWrapper(kit, action, m_page);
    }
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

int SliverBottomSheetPageWrapper::minContentHeight(int windowHeight) const {
    // Loading is tested first because the band has been deleted by then; its height counts only
    // when it is really pinned.
    const int band = m_settings.loading || !m_settings.pinnedBand ? 0 : m_settings.pinnedBandHeight;
    // For a window of 800 with a margin of 16 and a band of 40 this gives 800 - 16 - 40 - 56 + 2 =
    // 690. Together with the margin, band and toolbar the content is then 2 px taller than the
    // window, so there is something to scroll.
    return windowHeight - m_topMargin - band - kToolbar + 2;
}

void SliverBottomSheetPageWrapper::paintEvent(QPaintEvent*) {
    if (m_topMargin == 0)
        return;
    QPainter painter(this);
    // The page starts below the margin (resizeEvent), so this colour is meant for the strip above
    // it. Without a margin there is no strip to paint.
    painter.fillRect(rect(), qcolor(m_kit.theme().colors().secondaryText));
}

void SliverBottomSheetPageWrapper::resizeEvent(QResizeEvent*) {
    m_page->setGeometry(rect().adjusted(0, m_topMargin, 0, 0));
}

} // namespace zanth
