#pragma once
// Sleeping, yielding to pending window events, and the wall clock, behind small
// interfaces so that tests neither sleep through real pauses nor depend on the date.

#include <QDateTime>

namespace zarumina {

class ISleeper {
public:
    virtual ~ISleeper() = default;
    // Blocks the user-interface thread for ms milliseconds without handling events.
    virtual void sleepMs(int ms) = 0;
    // Lets the pending window events run once.
    virtual void yieldEvents() = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual QDateTime now() const = 0;
};

class RealSleeper final : public ISleeper {
public:
    void sleepMs(int ms) override;
    void yieldEvents() override;
};

class SystemClock final : public IClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// Date and time texts as the panel and the ticket preview use them.
QString dateMmDdYyyy(const QDate& d);  // "12-31-2009", always ten characters
QString dateYyyyMmDd(const QDate& d);  // "2009/12/31"
QString timeHhMmSs(const QTime& t);    // "08:05:09", 24-hour

}  // namespace zarumina
