#pragma once

#include "base_response.h"

#include <QList>
#include <QString>

#include <optional>

namespace zanth {

// What every back-end call ends in: the data, or a user-facing failure text,
// with the request id and whether the connection itself failed.
struct BaseLoadResult {
    std::optional<QString> error;
    QList<BaseResponseError> errors;
    std::optional<QString> relatedId;
    std::optional<QString> requestId;
    bool noConnection = false;

    bool isSuccess() const { return !error.has_value(); }
    QString errorMessage() const { return error.value_or(QString()); }
};

template <typename T> struct LoadResult : BaseLoadResult {
    std::optional<T> data;

    static LoadResult success(T value) {
        LoadResult r;
        r.data = std::move(value);
        return r;
    }
    static LoadResult failure(QString text, std::optional<QString> requestId = {},
                              bool noConnection = false) {
        LoadResult r;
        r.error = std::move(text);
        r.requestId = std::move(requestId);
        r.noConnection = noConnection;
        return r;
    }
    // A copy with the request id replaced when one is given.
    LoadResult copyWith(std::optional<QString> newRequestId) const {
        LoadResult copy = *this;
        if (newRequestId)
            copy.requestId = std::move(newRequestId);
        return copy;
    }
};

template <typename T> struct ListLoadResult : BaseLoadResult {
    std::optional<QList<T>> items;
    std::int64_t total = 0;
    std::int64_t page = 0;
    std::int64_t limit = 0;

    static ListLoadResult success(QList<T> values, std::int64_t total = 0, std::int64_t page = 0,
                                  std::int64_t limit = 0) {
        ListLoadResult r;
        r.items = std::move(values);
        r.total = total;
        r.page = page;
        r.limit = limit;
        return r;
    }
    static ListLoadResult failure(QString text, std::optional<QString> requestId = {},
                                  bool noConnection = false) {
        ListLoadResult r;
        r.error = std::move(text);
        r.requestId = std::move(requestId);
        r.noConnection = noConnection;
        return r;
    }
    ListLoadResult copyWith(std::optional<QString> newRequestId) const {
        ListLoadResult copy = *this;
        if (newRequestId)
            copy.requestId = std::move(newRequestId);
        return copy;
    }
};

} // namespace zanth
