#pragma once

#include "logs_pages_context.h"

#include <QWidget>

namespace zanth {

class ZanthListTile;

// One entry of the request log: the request, the reply or the failure, and a copy of it all.
// What it shows is the entry as it was when the page was built.
class LogDetailPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPhoneWidth = 640;
    static constexpr int kMaxWidth = 800;

    LogDetailPage(LogsPagesContext context, RequestResponseLog entry, QWidget* parent = nullptr);

    const RequestResponseLog& entry() const { return m_entry; }
    // The rows by their titles, top to bottom ("Headers" and "Body" come twice with a reply).
    QList<ZanthListTile*> rows() const;
    ZanthListTile* row(const QString& title, int occurrence = 0) const;
    void copyReport();
    // The standard app bar below 640 px; from 640 on the page's own bar with rounded lower corners.
    QWidget* appBar() const { return m_appBar; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();

    LogsPagesContext m_context;
    RequestResponseLog m_entry;
    QWidget* m_body = nullptr;
    QWidget* m_appBar = nullptr;
    bool m_builtPhone = false;
};

} // namespace zanth
