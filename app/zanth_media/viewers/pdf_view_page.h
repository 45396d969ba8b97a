#pragma once

#include "zanth_common/models/content/cms_base.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QBuffer;
class QPdfDocument;
class QPdfView;
class QStackedLayout;

namespace zanth {

class KitContext;
class PdfViewStateLocal;
class TextView;

// One PDF document of the back end: a spinner while it downloads, then its pages one under the
// other, zoomed with Ctrl and the wheel, a pinch or Ctrl with + and −; "Не удалось отобразить
// файл" when it cannot be shown. The store (and with it the downloaded file) goes with the page.
class PdfViewPage : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 10.0;

    // The store is the page's own: it is disposed and deleted with it.
    PdfViewPage(KitContext& kit, Attachment attachment, PdfViewStateLocal* state,
                std::function<void()> onBack = {}, QWidget* parent = nullptr);
    ~PdfViewPage() override;

    enum class Shows { loading, failure, document };
    Shows shows() const;
    QString title() const;
    QPdfView* view() const { return m_view; }
    QPdfDocument* document() const { return m_document; }
    PdfViewStateLocal& state() const { return *m_state; }
    double zoomFactor() const;
    // One zoom step about the view's centre; false when the limit is reached.
    bool zoomBy(double factor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void openDocument();

    KitContext& m_kit;
    PdfViewStateLocal* m_state = nullptr;
    QString m_title;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_failureBox = nullptr;
    TextView* m_failure = nullptr;
    QPdfView* m_view = nullptr;
    QPdfDocument* m_document = nullptr;
    QBuffer* m_buffer = nullptr;
};

} // namespace zanth
