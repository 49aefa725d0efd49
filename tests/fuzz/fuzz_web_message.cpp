// Fuzzes the reader of the remote control's WebSocket messages: any bytes give a call or
// an error with its reason, never both, never a crash; a call's reply and an error's
// reply are JSON objects that carry the id the message gave.
#include <cstdint>
#include <cstdlib>

#include <QJsonDocument>
#include <QJsonObject>

#include "operations/WebProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const zarumina::web::ReadResult r = zarumina::web::readRequest(bytes);
    if (r.request.has_value() == !r.error.isEmpty()) std::abort();
    if (r.request && r.request->id != r.id) std::abort();
    const QJsonValue id = r.request ? r.request->id : r.id;
    if (!id.isNull() && !id.isDouble() && !id.isString()) std::abort();
    const QString reply = zarumina::web::replyText(
        id, r.request.has_value(), zarumina::remote_error::kInvalidArgument, r.error);
    const QJsonDocument back = QJsonDocument::fromJson(reply.toUtf8());
    if (!back.isObject() || back.object().value(QStringLiteral("id")) != id) std::abort();
    return 0;
}
