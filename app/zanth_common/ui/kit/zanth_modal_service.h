#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace zanth {

// The sheets kit elements open. The dialogs layer implements it and hands it to the kit hooks;
// until then the elements that need it do nothing.
class ZanthModalService {
public:
    virtual ~ZanthModalService() = default;

    // The sheet with a title, a description, the address and a button that copies the address.
    virtual void showModalBottomSheetCopyToClipboard(QWidget* context, const QString& description,
                                                     const QString& url, const QString& title) = 0;
    // The sheet that offers to open or copy a link.
    virtual void showLinkActions(QWidget* context, const QString& link) {
        (void)context;
        (void)link;
    }
    // The system's failure dialog: "Произошла ошибка", the error and the request id to copy.
    // Completes when it closes.
    virtual QCoro::Task<void> showFailureDialog(QString error, QString requestId) {
        (void)error;
        (void)requestId;
        co_return;
    }
};

} // namespace zanth
