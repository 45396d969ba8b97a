#pragma once

#include "kit_context.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace zanth {

// What formatted content needs of the session: the back end's address (the prefix of relative
// picture addresses), the file storage's address, the request headers of content pictures. The
// composition root makes one as a child of the kit context and fills it;
// elements find it there. Without it relative pictures do not load.
class ZanthContentServices : public QObject {
    Q_OBJECT
public:
    explicit ZanthContentServices(KitContext& kit);

    // The services of the kit context; null when it has none.
    static ZanthContentServices* of(const KitContext& kit);

    std::function<QString()> backendUrl;
    std::function<QString()> storageBaseUrl;
    std::function<QMap<QString, QString>()> imageHeaders;

    QString backend() const { return backendUrl ? backendUrl() : QString(); }
    QString storage() const { return storageBaseUrl ? storageBaseUrl() : QString(); }
    QMap<QString, QString> headers() const {
        return imageHeaders ? imageHeaders() : QMap<QString, QString>();
    }
};

} // namespace zanth
