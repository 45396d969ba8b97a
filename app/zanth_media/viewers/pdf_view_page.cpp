/*
 * Shows one attachment as a PDF by stacking a spinner, a failure text and a QPdfView, with one of
 * them in front at a time. The constructor builds the three, starts the store's download and binds
 * refresh() to the store's loading flag and bytes. refresh() turns the bytes into a document
 * through openDocument(), then picks the pane from the loading flag and from whether m_document is
 * set. Wheel, pinch and keys meet in zoomBy(). The page owns the store and hands it over for
 * disposal when it goes.
 */
#include "pdf_view_page.h"

#include "pdf_view_state_local.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/utils/async/spawn.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPdfDocument>
#include <QPdfView>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace zanth {

PdfViewPage::PdfViewPage(KitContext& kit, Attachment attachment, PdfViewStateLocal* state,
                         std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(state) {
    setObjectName(QStringLiteral("PdfViewPage"));
    // Ownership passes to the page here; the destructor undoes this parenting before it disposes
    // the store.
    m_state->setParent(this);
    // The title is copied now because the attachment itself is moved into loadAttachment() further
    // down. A missing title and an empty one both give the fallback.
    m_title = attachment.title && !attachment.title->isEmpty() ? *attachment.title
                                                               : QStringLiteral("Просмотр PDF документа");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = m_title;
    bar.onBack = std::move(onBack);
    auto* appBar = new ZanthAppBar(kit, bar, this);
    appBar->setObjectName(QStringLiteral("PdfViewAppBar"));
    appBar->setFixedHeight(appBar->preferredHeight());
    layout->addWidget(appBar);

    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    layout->addWidget(body, 1);

    m_loading = new QWidget(body);
    m_loading->setObjectName(QStringLiteral("PdfViewLoading"));
    auto* centre = new QVBoxLayout(m_loading);
    centre->addWidget(new ZanthCircularProgressIndicator(kit, {}, m_loading), 0, Qt::AlignCenter);
    // The first widget added to a QStackedLayout becomes the current one, so the spinner is in
    // front until refresh() chooses.
    m_stack->addWidget(m_loading);

    m_failureBox = new QWidget(body);
    auto* failureColumn = new QVBoxLayout(m_failureBox);
    m_failure = themedText(
        kit, QStringLiteral("Не удалось отобразить файл"),
        [](const ZanthTheme& theme) { return theme.text(TextRole::titleLarge); }, m_failureBox);
    m_failure->setObjectName(QStringLiteral("PdfViewFailure"));
    m_failure->setAlignment(Qt::AlignCenter);
    failureColumn->addStretch();
    failureColumn->addWidget(m_failure);
    failureColumn->addStretch();
    m_stack->addWidget(m_failureBox);

    m_view = new QPdfView(body);
    m_view->setObjectName(QStringLiteral("PdfViewDocument"));
    m_view->setAccessibleName(m_title);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_view->setFocusPolicy(Qt::StrongFocus);
    // A scroll area gets its wheel and gesture events on the viewport, so the filter sits there
    // and not on the view itself.
    m_view->viewport()->installEventFilter(this);
    m_view->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    // QPdfView fills the space around the pages with the palette's Dark colour, so that role has
    // to follow the theme along with Window.
    followTheme(kit, m_view, [view = m_view](const ZanthTheme& theme) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Dark, qcolor(theme.colors().scaffoldBackground));
        palette.setColor(QPalette::Window, qcolor(theme.colors().scaffoldBackground));
        view->setPalette(palette);
        view->setBackgroundRole(QPalette::Dark);
    });
    m_stack->addWidget(m_view);

    // Loading first: the page never shows the failure of a download not yet begun.
    spawn(m_state, m_state->loadAttachment(std::move(attachment)), "PdfViewStateLocal::loadAttachment");
    bindAll(this, {m_state->bindableIsLoading(), m_state->bindablePdfData()}, [this] { refresh(); });
}

PdfViewPage::~PdfViewPage() {
    // The document first, then the store that held its bytes and file.
    if (m_view)
        m_view->setDocument(nullptr);
    // The buffer is the document's child and is deleted with it.
    delete m_document;
    m_document = nullptr;
    PdfViewStateLocal* state = m_state;
    // Taken out of the page's children first; otherwise the QObject destructor would delete the
    // store as well, while disposeThenDelete() is in charge of it.
    state->setParent(nullptr);
    disposeThenDelete(state, "PdfViewStateLocal::dispose");
}

// Read from the stack itself, so the answer cannot drift from what is in front.
PdfViewPage::Shows PdfViewPage::shows() const {
    if (m_stack->currentWidget() == m_view)
        return Shows::document;
    return m_stack->currentWidget() == m_failureBox ? Shows::failure : Shows::loading;
}

QString PdfViewPage::title() const {
    return m_title;
}

// The view's own factor. While the view fits the width, this is not the scale the pages are drawn
// at.
double PdfViewPage::zoomFactor() const {
    return m_view->zoomFactor();
}

// Does nothing before the bytes arrive or once a document is open, so refresh() may call it on
// each change. On failure m_document stays null, and that is what refresh() reads as "cannot be
// shown".
void PdfViewPage::openDocument() {
    if (m_document || !m_state->pdfData())
        return;
    auto* document = new QPdfDocument(this);
    // The document reads from this buffer while it is in use, so the buffer is made its child and
    // lives as long. setData() has to come before open(), since QBuffer ignores it on an open
    // buffer.
    auto* buffer = new QBuffer(document);
    buffer->setData(*m_state->pdfData());
    buffer->open(QIODevice::ReadOnly);
    document->load(buffer);
    // A file that loads but has no pages counts as a failure too.
    if (document->status() == QPdfDocument::Status::Error || document->pageCount() <= 0) {
        CrashReporter::instance().captureException(QStringLiteral("The PDF cannot be opened"));
        delete document;
        return;
    }
    m_document = document;
    m_buffer = buffer;
    m_view->setDocument(document);
}

void PdfViewPage::refresh() {
    openDocument();
    // Loading wins even over an open document: the store sets its bytes before it clears the flag,
    // so both can be true for a moment.
    if (m_state->isLoading())
        m_stack->setCurrentWidget(m_loading);
    else if (!m_document)
        m_stack->setCurrentWidget(m_failureBox);
    else
        m_stack->setCurrentWidget(m_view);
}

bool PdfViewPage::zoomBy(double factor) {
    // The first step out of fit-to-width counts from 1.0, so a factor of 1.1 gives 1.1.
    const double current = m_view->zoomMode() == QPdfView::ZoomMode::Custom ? m_view->zoomFactor() : 1.0;
    const double next = std::clamp(current * factor, kMinZoom, kMaxZoom);
    // At 10.0 a factor of 1.1 is clamped back to 10.0 and nothing changes. Outside Custom mode an
    // equal factor still goes on, because the mode has to change.
    if (qFuzzyCompare(next, current) && m_view->zoomMode() == QPdfView::ZoomMode::Custom)
        return false;
    // The point under the centre stays under it.
    QScrollBar* vertical = m_view->verticalScrollBar();
    // Content height is maximum + pageStep. With value 300, page step 400 and maximum 1600 the
    // centre lies at 500 of 2000, a ratio of 0.25. If the zoom makes the maximum 3600, the new
    // value is 0.25 * 4000 - 200 = 800. With nothing to scroll the ratio is 0 and the scroll bar
    // limits the negative result to its minimum.
    const double ratio = vertical->maximum() > 0 ? (vertical->value() + vertical->pageStep() / 2.0) /
                                                       (vertical->maximum() + vertical->pageStep())
                                                 : 0.0;
    m_view->setZoomMode(QPdfView::ZoomMode::Custom);
    m_view->setZoomFactor(next);
    vertical->setValue(
        int(ratio * (vertical->maximum() + vertical->pageStep()) - vertical->pageStep() / 2.0));
    return true;
}

bool PdfViewPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->modifiers() & Qt::ControlModifier) {
                zoomBy(wheel->angleDelta().y() > 0 ? 1.1 : 1 / 1.1);
                // Consumed, or the view would scroll by the same wheel turn.
                return true;
            }
        } else if (event->type() == QEvent::NativeGesture) {
            auto* gesture = static_cast<QNativeGestureEvent*>(event);
            if (gesture->gestureType() == Qt::ZoomNativeGesture) {
                // The gesture reports a change in scale: 0.05 becomes a factor of 1.05.
                zoomBy(1.0 + gesture->value());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PdfViewPage::keyPressEvent(QKeyEvent* event) {
    if (m_document && (event->modifiers() & Qt::ControlModifier)) {
        // Equal counts as plus because many keyboards have both on one key, and plus would need
        // Shift.
        if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
            zoomBy(1.1);
            return;
        }
        if (event->key() == Qt::Key_Minus) {
            zoomBy(1 / 1.1);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace zanth
