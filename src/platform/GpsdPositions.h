#pragma once
// Positions from the GPS daemon gpsd on host:port (its own defaults "localhost" and
// "2947"), through libgps. Built without libgps, open() says so.

#include "platform/Positions.h"

#include <QElapsedTimer>

#include <memory>

namespace zarumina {

class GpsdPositions final : public IPositionSource {
public:
    explicit GpsdPositions(QString host = QStringLiteral("localhost"),
                           QString port = QStringLiteral("2947"));
    ~GpsdPositions() override;
    bool open(QString* why) override;
    std::optional<PositionFix> next(int waitMs) override;
    bool ended() const override { return ended_; }
    void close() override;

private:
    struct Connection;
    QString host_, port_;
    std::unique_ptr<Connection> connection_;
    QElapsedTimer since_;
    bool ended_ = false;
    std::optional<qint64> firstFixMs_;
};

}  // namespace zarumina
