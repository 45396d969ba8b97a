#pragma once

#include "kit_context.h"
#include "zanth_common/services/network/http_types.h"
#include "zanth_common/ui/primitives/box_fit.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

// The cached network picture: loaded through the image cache with the request headers it is
// given, the placeholder while it loads, the error view when it fails. No caller gives it a crypto
// channel in this system, so it has no crypto path at all.
class VoradaVadiCachedNetworkImage : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, loaded, failed };
    struct Settings {
        QString imageUrl;
        std::optional<QString> cacheKey;
        HeaderList httpHeaders; // as built for this request
        std::optional<double> width;
        std::optional<double> height;
        BoxFit fit = BoxFit::cover;
        Qt::Alignment alignment = Qt::AlignCenter;
        std::optional<QSize> decodeSize; // none: decoded for the drawn size
        // Each makes the element shown in its state; without one the state shows nothing (the
        // loaded picture is then painted with the fit and alignment).
        std::function<QWidget*(const QImage& image)> imageBuilder;
        std::function<QWidget*()> placeholderBuilder;
        std::function<QWidget*()> errorBuilder;
    };

    // Starts loading in the next turn of the event loop, at the size it has by then.
    VoradaVadiCachedNetworkImage(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~VoradaVadiCachedNetworkImage() override;

    State state() const { return m_state; }
    const QImage& image() const { return m_image; }
    QString error() const { return m_error; }
    // The element the builder made for the current state, or null.
    QWidget* shown() const { return m_shown; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void stateChanged(VoradaVadiCachedNetworkImage::State state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void start();
    void finish(QImage image, QString error);
    void show(QWidget* element);

    KitContext& m_kit;
    Settings m_settings;
    State m_state = State::loading;
    QImage m_image;
    QString m_error;
    QPointer<QWidget> m_shown;
    Lifetime m_lifetime;
};

} // namespace zanth
