/*
 * Assembles a form page in its constructor: a column of app bar, scroll area and optional bottom
 * action, with the loading spinner as a child outside that column. After that two events are
 * handled here. A resize stretches the spinner over the whole page, and a press that reaches the
 * page takes the focus away from a field inside it.
 */
#include "bottom_sheet_page_wrapper.h"

#include "bottom_action_wrapper.h"
#include "zanth_app_bar.h"
#include "zanth_circular_progress_indicator.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth {

BottomSheetPageWrapper::BottomSheetPageWrapper(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent) {
    const ZanthTheme& theme = kit.theme();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qcolor(theme.colors().mutedOrLight));
    setPalette(palette);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    if (settings.appBar) {
        m_appBar = settings.appBar;
        // A ready app bar leaves no place for the actions and the bottom widget, but the page has
        // taken them and so frees them here. The caller must not use those pointers afterwards.
        for (QWidget* unused : settings.actions)
            delete unused;
        delete settings.appBarBottom;
    } else {
        ZanthAppBar::Settings bar;
        bar.title = settings.title.value_or(QString());
        bar.titleMaxLines = settings.titleMaxLines;
        bar.toolbarHeight = settings.toolbarHeight;
        bar.actions = settings.actions;
        bar.bottom = settings.appBarBottom;
        bar.hideBackButton = settings.hideBackButton;
        m_appBar = new ZanthAppBar(kit, bar);
    }
    page->addWidget(m_appBar);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QString::fromLatin1(kScrollViewKey));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(settings.contentPadding);
    for (QWidget* child : settings.children)
        column->addWidget(child);
    // The stretch takes up spare height, so short content stays at the top instead of being spread
    // out.
    column->addStretch();
    m_scroll->setWidget(body);
    QPalette content = m_scroll->viewport()->palette();
    content.setColor(QPalette::Window, settings.contentColour);
    content.setColor(QPalette::Base, settings.contentColour);
    m_scroll->viewport()->setPalette(content);
    m_scroll->viewport()->setAutoFillBackground(true);
    // Has to follow setWidget(), which switches the body's background filling on. Left on, it
    // would hide the content colour painted by the viewport.
    body->setAutoFillBackground(false);
    page->addWidget(m_scroll, 1);

    if (settings.bottomAction) {
        BottomActionWrapper::Settings action;
        action.child = settings.bottomAction;
        action.roundedTop = settings.roundedBottomAction;
        if (settings.bottomActionShadow)
            action.shadows = QList<BoxShadow>{boxShadow(kSheetStyle.actionShadow)};
        else
            action.shadows = QList<BoxShadow>{};
        action.positioned = false;
        page->addWidget(new BottomActionWrapper(kit, action));
    }
    if (settings.loading) {
        ZanthCircularProgressIndicator::Settings spinner;
        // The spinner is in no layout; resizeEvent() gives it its geometry.
        m_veil = new ZanthCircularProgressIndicator(kit, spinner, this);
        m_veil->raise();
    }
}

void BottomSheetPageWrapper::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_veil) {
        m_veil->setGeometry(rect());
        m_veil->raise();
    }
}

void BottomSheetPageWrapper::mousePressEvent(QMouseEvent* event) {
    // Focus held by a widget outside this page is left alone.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

} // namespace zanth
