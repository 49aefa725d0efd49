// Fuzzes the feed's CSV reader: any bytes give records or an error naming a line, never a
// crash, and the same whether the device gives them all at once or a few at a time (the
// first byte chooses how few), so that no record depends on where a read ends.
#include <QBuffer>

#include "support/TrickleDevice.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/GtfsFeedCsv.h"

namespace {

struct Reading {
    std::vector<std::pair<int, std::vector<QByteArray>>> records;
    int errorLine = -1;
    QString error;
    bool operator==(const Reading&) const = default;
};

Reading readAll(QIODevice& dev) {
    zarumina::FeedCsv csv(dev, {1 << 20, 4096, QDeadlineTimer::Forever});
    Reading out;
    if (csv.readHeader())
        while (csv.next()) {
            std::vector<QByteArray> fields;
            for (int c = 0; c < 8; ++c) {
                const QByteArrayView f = csv.field(c);
                if (!f.isValidUtf8()) std::abort();
                fields.push_back(f.toByteArray());
            }
            if (!out.records.empty() && csv.line() <= out.records.back().first) std::abort();
            out.records.emplace_back(csv.line(), fields);
        }
    if (csv.error()) {
        out.errorLine = csv.error()->line;
        out.error = csv.error()->message;
        if (out.errorLine < 0 || out.error.isEmpty()) std::abort();
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const qint64 step = 1 + data[0] % 16;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1,
                           static_cast<qsizetype>(size - 1));
    QByteArray copy = bytes;
    QBuffer whole(&copy);
    whole.open(QIODevice::ReadOnly);
    zarumina::test::TrickleDevice trickle(bytes, step);
    if (!(readAll(whole) == readAll(trickle))) std::abort();
    return 0;
}
