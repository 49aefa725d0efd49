#pragma once
// A read-only, random-access device over bytes that reports a read error once failAfter
// bytes have been read, as a disk or a network share does when it goes away in the middle
// of a file. size() is the full size, so a reader's length checks pass and it meets the
// error itself. Opened unbuffered, so the error comes exactly at failAfter.

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

namespace zarumina::test {

class FailingDevice final : public QIODevice {
public:
    FailingDevice(QByteArray data, qint64 failAfter)
        : data_(std::move(data)), failAfter_(failAfter) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    qint64 size() const override { return data_.size(); }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char* dst, qint64 maxSize) override {
        const qint64 at = pos();
        if (at >= failAfter_) {
            setErrorString(QStringLiteral("simulated read error"));
            return -1;
        }
        const qint64 n = std::min({maxSize, failAfter_ - at, qint64(data_.size()) - at});
        if (n <= 0) return 0;
        std::copy_n(data_.constData() + at, n, dst);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 failAfter_;
};

}  // namespace zarumina::test
