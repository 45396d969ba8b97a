#pragma once

#include "kit_context.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace zanth {

class EventBus;
class HorizontalTextProgressBar;
class ZanthMarkdownContent;

// A reading page for a long markdown document of the app's assets: a header picture, the
// document, and a reading-progress bar that shows how far the reader has scrolled and lets them
// jump. A tap on the content hides or shows the bar; the next scroll shows it again. A document
// that cannot be read leaves the page on "nothing found" and posts a failure the user is not shown.
class ScaffoldWithProgressBar : public QWidget {
    Q_OBJECT
public:
    // The document's text, or none with the reason.
    using DocumentReader = std::function<std::optional<QString>(const QString& path, QString& error)>;

    struct Settings {
        QString document; // asset path
        QString picture;  // asset path or address
        QString title;
        DocumentReader read; // none: the kit's resources (":/" + path)
        EventBus* bus = nullptr;
        std::function<void(const QString& error)> reportCrash;
        std::function<double(double width)> bottomPadding; // none: 16 + 16
    };

    static constexpr int kHeaderHeight = 164;
    static constexpr int kHiddenBarBottom = -80;

    ScaffoldWithProgressBar(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~ScaffoldWithProgressBar() override;

    bool isLoading() const { return m_loading; }
    std::optional<QString> documentText() const { return m_text; }
    std::optional<int> pagesCount() const { return m_pagesCount; }
    std::optional<int> currentPage() const { return m_currentPage; }
    std::optional<int> percent() const { return m_percent; }
    bool isProgressBarShown() const { return m_barShown; }

    QScrollArea* scrollArea() const { return m_scroll; }
    ZanthMarkdownContent* content() const { return m_markdown; }
    // Null until the first scroll.
    HorizontalTextProgressBar* progressBar() const { return m_bar; }
    // What the body shows: "loading", "empty" or "document".
    QString bodyState() const;

    // Hides or shows the bar, as a tap on the content does.
    void toggleProgressBar();
    // As the bar's slider: jump to a share of the document.
    void jumpToPercent(int percent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void showBody();
    void scrolled();
    void placeBar();
    void watchTaps(QWidget* root);
    double bottomPadding() const;

    KitContext& m_kit;
    Settings m_settings;
    bool m_loading = false;
    bool m_barShown = true;
    std::optional<QString> m_text;
    std::optional<int> m_pagesCount;
    std::optional<int> m_currentPage;
    std::optional<int> m_percent;
    QWidget* m_appBar = nullptr;
    QWidget* m_body = nullptr;
    QPointer<QWidget> m_shown;
    QScrollArea* m_scroll = nullptr;
    ZanthMarkdownContent* m_markdown = nullptr;
    HorizontalTextProgressBar* m_bar = nullptr;
    QPoint m_pressAt;
    bool m_pressed = false;
};

} // namespace zanth
