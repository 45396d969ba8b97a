/*
 * Builds a content page: an app bar, a scrolling body below it, and optionally pull-to-refresh and
 * an action pinned to the bottom edge. The constructor does this once, making the page layout
 * first because buildAppBar inserts into it, then filling the body with either skeletons or the
 * picture and content. The bottom action lies outside the layouts, so resizeEvent places it by
 * hand; the header does the same for its picture and draft mark.
 */
#include "zanth_cms_content_page_wrapper.h"

#include "item_skeletons.h"
#include "ui_image_view.h"
#include "zanth_app_bar.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_draft.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace zanth {

namespace {

// The header area: the picture, the draft mark in its corner, and the tap.
class Header : public QWidget {
public:
    Header(std::function<void()> onTap) : m_onTap(std::move(onTap)) {}
    ZanthDraft* draft = nullptr;

protected:
    // Fires only if the button is let go inside the header, so sliding off before release cancels
    // the tap.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }
    // Accepting the press makes Qt send the matching release here. Without a handler the press is
    // ignored and goes on to the parent.
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(static_cast<bool>(m_onTap)); }
    // The header has no layout, so each resize stretches the picture over the whole area and puts
    // the mark back in its corner.
    void resizeEvent(QResizeEvent*) override {
        for (QObject* child : children()) {
            if (auto* picture = qobject_cast<UIImageView*>(child))
                picture->setGeometry(rect());
        }
        if (draft) {
            const QSize size = draft->sizeHint();
            // Bottom right, 20 from both edges: in a 360 x 200 header a mark of 80 x 24 lands at x
            // = 260, y = 156.
            draft->setGeometry(width() - 20 - size.width(), height() - 20 - size.height(), size.width(),
                               size.height());
            draft->raise();
        }
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

ZanthCmsContentPageWrapper::ZanthCmsContentPageWrapper(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     m_settings.background.value_or(qcolor(kit.theme().colors().scaffoldBackground)));
    setPalette(palette);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    const double windowWidth = layout::windowWidth(parent);
    // The width may be NaN, and casting that to int is undefined, so it is tested first. The 0
    // passed instead makes buildAppBar measure for 1280.
    buildAppBar(std::isnan(windowWidth) ? 0 : static_cast<int>(windowWidth));

    m_list = new QScrollArea;
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_settings.loading) {
        // While loading, the content is put into no layout and would have no owner, so the page
        // deletes it here. The caller must not use the pointer afterwards; clearing it keeps the
        // page from doing so.
        delete m_settings.content;
        m_settings.content = nullptr;
        m_skeleton = new AbstractItemSkeletons(kit, 6);
        // The skeletons sit inside the page's own scroll area, so a second scroll bar is
        // suppressed.
        m_skeleton->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column->addSpacing(24);
        column->addWidget(m_skeleton);
        column->addSpacing(24);
    } else {
        // A missing and an empty address are treated alike: no header is built, and with it no
        // draft mark either, as that is made inside this branch.
        const QString url = m_settings.imageUrl.value_or(QString());
        if (!url.isEmpty()) {
            // Stays empty without onImageTap, which leaves the header inert. Otherwise the
            // callback gets this page and a list holding the one address.
            std::function<void()> onTap;
            if (m_settings.onImageTap) {
                onTap = [this, url] { m_settings.onImageTap(this, QStringList{url}); };
            }
            auto* header = new Header(onTap);
            header->setObjectName(QStringLiteral("ZanthCmsContentHeader"));
            header->setFixedHeight(static_cast<int>(std::lround(m_settings.headerHeight)));
            UIImageView::Settings image;
            image.source = url;
            image.fit = BoxFit::cover;
            image.cornerRadius = CornerRadii{0, 0, 16, 16};
            image.alignment = m_settings.imageAlignment;
            image.backgroundColour = QColor::fromRgba(kContentCardStyle.headerPictureBackground);
            image.extraHeaders = m_settings.imageHeaders;
            // The header must be the direct parent, because its resizeEvent finds the picture
            // among its own children.
            m_picture = new UIImageView(kit, image, header);
            // Lets presses fall through to the header, which handles the tap.
            m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            if (m_settings.draft)
                header->draft = new ZanthDraft(kit, DraftViewMode::full, header);
            column->addWidget(header);
        }
        if (m_settings.content) {
            auto* padded = new QVBoxLayout;
            padded->setContentsMargins(m_settings.contentPadding);
            padded->addWidget(m_settings.content);
            column->addLayout(padded);
        }
    }
    const double width = layout::windowWidth(this);
    column->addSpacing(
        static_cast<int>(std::lround(layout::defaultBottomPadding(std::isnan(width) ? 1280 : width, false))));
    // Keeps short content at the top when the viewport is taller than the body.
    column->addStretch();
    m_list->setWidget(body);
    // Must follow setWidget, which switches the body's background filling on. With body and
    // viewport both unfilled, the page's own colour shows through.
    body->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);
    page->addWidget(m_list, 1);
    if (m_settings.onRefresh) {
        m_refresh = new PullToRefresh(m_list, m_settings.onRefresh, qcolor(kit.theme().colors().brandGreen));
        // A page built in the loading state cannot be pulled to refresh.
        m_refresh->setEnabled(!m_settings.loading);
    }
    if (m_settings.bottomAction) {
        // Becomes a child of the page without joining the layout, so it floats over the list and
        // does not shorten it.
        m_settings.bottomAction->setParent(this);
        m_settings.bottomAction->raise();
    }
}

// Call only once the page's QVBoxLayout exists, as the cast below is unchecked. Index 0 puts the
// bar above whatever the layout already holds.
void ZanthCmsContentPageWrapper::buildAppBar(int width) {
    // The bar keeps the height measured for the window the page opens in.
    const int toolbar = static_cast<int>(std::lround(ZanthAppBar::calculateToolbarHeight(
        m_kit.theme(), width > 0 ? width : 1280, m_settings.title, m_settings.titleMaxLines)));
    m_toolbarHeight = toolbar;
    ZanthAppBar::Settings bar;
    bar.title = m_settings.title;
    bar.titleMaxLines = m_settings.titleMaxLines;
    bar.toolbarHeight = toolbar;
    bar.actions = m_settings.actions;
    m_appBar = new ZanthAppBar(m_kit, bar);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_appBar);
}

void ZanthCmsContentPageWrapper::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (QWidget* action = m_settings.bottomAction) {
        // The height is worked out anew for the current width, since a narrower page may need a
        // taller action. On a 400 x 800 page a height of 60 puts it at y = 740, across the full
        // width.
        const int h =
            action->hasHeightForWidth() ? action->heightForWidth(width()) : action->sizeHint().height();
        action->setGeometry(0, height() - h, width(), h);
        action->raise();
    }
}

} // namespace zanth
