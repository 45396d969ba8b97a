#pragma once

#include "kit_context.h"
#include "pull_to_refresh.h"

#include <QMap>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace zanth {

class AbstractItemSkeletons;
class UIImageView;
class ZanthAppBar;

// The page of one content item: the app bar, the header picture, the item's content and an
// optional bottom action over the page; six item skeletons while loading. With a refresh action
// the list refreshes when pulled, by the wheel at its top or by F5, never while loading.
class ZanthCmsContentPageWrapper : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        bool loading = false;
        PullToRefresh::Action onRefresh;
        std::optional<QString> imageUrl;
        std::function<void(QWidget* context, const QStringList& urls)> onImageTap;
        QString title;
        QWidget* content = nullptr; // taken
        QMargins contentPadding;
        std::optional<QColor> background; // none: the page background
        double headerHeight = 220;
        QList<QWidget*> actions;         // taken
        QWidget* bottomAction = nullptr; // taken
        Qt::Alignment imageAlignment = Qt::AlignTop | Qt::AlignHCenter;
        bool draft = false;
        int titleMaxLines = 2;
        QMap<QString, QString> imageHeaders; // the content service's headers for the picture
    };

    ZanthCmsContentPageWrapper(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    ZanthAppBar* appBar() const { return m_appBar; }
    QScrollArea* list() const { return m_list; }
    UIImageView* headerPicture() const { return m_picture; }
    AbstractItemSkeletons* skeleton() const { return m_skeleton; }
    PullToRefresh* pullToRefresh() const { return m_refresh; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildAppBar(int width);

    KitContext& m_kit;
    Settings m_settings;
    ZanthAppBar* m_appBar = nullptr;
    int m_toolbarHeight = 0;
    QScrollArea* m_list = nullptr;
    UIImageView* m_picture = nullptr;
    AbstractItemSkeletons* m_skeleton = nullptr;
    PullToRefresh* m_refresh = nullptr;
};

} // namespace zanth
