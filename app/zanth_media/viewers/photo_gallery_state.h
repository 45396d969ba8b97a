#pragma once

#include "zanth_common/stores/base/network_state.h"

#include <QList>
#include <QMap>
#include <QProperty>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {

// The photo gallery's own store: the picture shown, whether the title bar and the thumbnail strip
// are hidden, and where the strip scrolls so that the chosen thumbnail stands in its middle. The
// page's pager and strip follow its requests.
class PhotoGalleryState : public NetworkState {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 200;
    static constexpr double kSelectedWidth = 62;
    static constexpr double kThumbnailWidth = 26;
    static constexpr double kGap = 8;

    using HeadersFor = std::function<QMap<QString, QString>(const QString& url)>;
    struct Params {
        // Addresses of the back end, files or assets, as the kit's image view takes them.
        QList<QString> urls;
        int initialIndex = 0;
        std::optional<QString> title;
        QMap<QString, QString> httpHeaders;
        // Built for each picture when given, in place of the headers above.
        HeadersFor headersFor;
        // The back end's address: only its pictures have a reduced "preview" of their own.
        QString backendUrl;
        // The "file:" addresses are files the user picked (attachments), which the image view
        // then loads.
        bool filesPickedByUser = false;
    };

    explicit PhotoGalleryState(Params params, QObject* parent = nullptr);

    // Selects the initial picture (the first for an index outside the list).
    void initialize();
    void dispose();

    const Params& params() const { return m_params; }
    int initialIndex() const { return m_params.initialIndex; }
    int imagesLength() const { return int(m_params.urls.size()); }
    // The thumbnails' addresses: the back end's http(s) pictures ask for their preview with a
    // query item "preview=true"; a file, an asset or another host's picture is shown itself.
    QList<QString> previews() const;
    static QString previewOf(const QString& url, const QString& backendUrl);
    // "3 из 5"; one picture or none: the given title, or nothing.
    QString title() const;
    QMap<QString, QString> headersFor(const QString& url) const;

    int index() const { return m_index; }
    QBindable<int> bindableIndex() { return &m_index; }
    double miniCarouselWidth() const { return m_miniCarouselWidth; }
    QBindable<double> bindableMiniCarouselWidth() { return &m_miniCarouselWidth; }
    bool isInfoHidden() const { return m_isInfoHidden; }
    QBindable<bool> bindableIsInfoHidden() { return &m_isInfoHidden; }

    // The pager or a thumbnail chose the picture: the pager jumps there and the strip scrolls.
    void onPageChanged(int i);
    void setIndex(int i);
    void toggleInfoHidden();
    void setMiniCarouselSize(QSize size);
    double widthForIndex(int i) const;
    // Where thumbnail n starts along the strip.
    double offsetToIndex(int n) const;
    // The strip offset that centres the chosen thumbnail (never below 0).
    double miniCarouselTarget() const;

Q_SIGNALS:
    // The pager is to show the picture at once, without sliding.
    void pagerJumpRequested(int index);
    // The strip is to scroll there over 200 ms.
    void stripScrollRequested(double offset);

private:
    Params m_params;
    QProperty<int> m_index{-1};
    QProperty<double> m_miniCarouselWidth{0};
    QProperty<bool> m_isInfoHidden{false};
};

} // namespace zanth
