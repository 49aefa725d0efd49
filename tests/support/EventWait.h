#pragma once
// Waits, turning the event loop, until done() holds or 5 s have passed; what done() says
// then. In an event loop of its own, so that what a server or a socket lets go of
// (deleteLater) goes, as under the program's.

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace zarumina::test {

inline bool waitFor(const std::function<bool()>& done) {
    const QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

}  // namespace zarumina::test
