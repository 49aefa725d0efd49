#pragma once
// A device that gives at most `step` bytes a read, as a pipe or an unpacking zip may: a
// reader's record then ends up split across reads somewhere.

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace zarumina::test {

class TrickleDevice final : public QIODevice {
public:
    TrickleDevice(QByteArray bytes, qint64 step) : bytes_(std::move(bytes)), step_(step) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 n = std::min({max, step_, bytes_.size() - at_});
        std::memcpy(data, bytes_.constData() + at_, static_cast<size_t>(n));
        at_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 step_;
    qint64 at_ = 0;
};

}  // namespace zarumina::test
