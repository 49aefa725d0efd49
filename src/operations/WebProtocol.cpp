/*
 * Turns the text of one WebSocket message into a checked Request, and builds the JSON texts that
 * go back. One table lists the method names with their parameters, and readRequest both finds the
 * call and checks its arguments by it. Nothing is kept between calls: each function works from its
 * arguments alone. The limits of a route, level or zoom are not checked here, only that the value
 * is a whole number an int can hold.
 */
#include "operations/WebProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <array>
#include <cmath>
#include <limits>

namespace zarumina::web {
namespace {

enum class Param { Route, Section, Level, Zoom, On };

struct MethodInfo {
    const char* name;
    Method method;
    // Each filled slot is a required parameter; readRequest skips an empty one, so a method
    // without parameters leaves both empty.
    std::array<std::optional<Param>, 2> params;
};

// The array's size must change with the table: a row too many does not compile, and a row too few
// leaves one with a null name.
const std::array<MethodInfo, 15>& methods() {
    static const std::array<MethodInfo, 15> table{{
        {"SetRoute", Method::SetRoute, {Param::Route, Param::Section}},
        {"Step", Method::Step, {}},
        {"StepBack", Method::StepBack, {}},
        {"Clear", Method::Clear, {}},
        {"SetLateNight", Method::SetLateNight, {Param::On, std::nullopt}},
        {"SetBacklight", Method::SetBacklight, {Param::Level, std::nullopt}},
        {"AnnounceNext", Method::AnnounceNext, {}},
        {"AnnounceBack", Method::AnnounceBack, {}},
        {"StopAnnouncement", Method::StopAnnouncement, {}},
        {"SetZoom", Method::SetZoom, {Param::Zoom, std::nullopt}},
        {"CopyPanelPicture", Method::CopyPanelPicture, {}},
        {"StartPauseDrive", Method::StartPauseDrive, {}},
        {"Quit", Method::Quit, {}},
        {"GetState", Method::GetState, {}},
        {"WatchPanel", Method::WatchPanel, {Param::On, std::nullopt}},
    }};
    return table;
}

QString nameOf(Param p) {
    switch (p) {
        case Param::Route:
            return QStringLiteral("route");
        case Param::Section:
            return QStringLiteral("section");
        case Param::Level:
            return QStringLiteral("level");
        case Param::Zoom:
            return QStringLiteral("zoom");
        case Param::On:
            return QStringLiteral("on");
    }
    return {};
}

// A whole number that a 32-bit int holds (12, 12.0; not 12.5, 1e10, "12").
std::optional<int> wholeNumber(const QJsonValue& v) {
    // A parameter that was not sent arrives as undefined and fails here too, which is what makes
    // each number required.
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    // The range is checked before the cast, because casting a double outside int's range is
    // undefined: 2147483647 passes, 2147483648 does not.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(d);
}

// Cuts the client's own text to 64 characters, so that an error reply does not grow with what was
// sent.
QString quoted(const QString& s) { return u'\'' + s.left(64) + u'\''; }

}  // namespace

// The checks run from the outside in, and the first that fails gives the error. result.request is
// set only at the very end, so an early return carries no half-read call.
ReadResult readRequest(QByteArrayView text) {
    ReadResult result;
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toByteArray(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        result.error = QStringLiteral("not JSON: ") + parse.errorString();
        return result;
    }
    if (!doc.isObject()) {
        result.error = QStringLiteral("a call is a JSON object");
        return result;
    }
    const QJsonObject call = doc.object();
    const QJsonValue id = call.value(QStringLiteral("id"));
    if (!id.isUndefined() && !id.isNull() && !id.isDouble() && !id.isString()) {
        result.error = QStringLiteral("'id' is a number, a text or null");
        return result;
    }
    // Stored before the remaining checks so that their errors can carry it. A missing id becomes
    // null, since an undefined value would drop the member from the reply's object.
    result.id = id.isUndefined() ? QJsonValue() : id;
    // A misspelt member, such as "param", is refused by name instead of being taken as a call
    // without parameters.
    for (auto it = call.begin(); it != call.end(); ++it) {
        if (it.key() != u"id" && it.key() != u"method" && it.key() != u"params") {
            result.error = QStringLiteral("unknown member ") + quoted(it.key());
            return result;
        }
    }
    const QJsonValue methodName = call.value(QStringLiteral("method"));
    if (!methodName.isString()) {
        result.error = QStringLiteral("'method' names the call");
        return result;
    }
    const MethodInfo* info = nullptr;
    for (const MethodInfo& m : methods())
        if (methodName.toString() == QLatin1String(m.name)) info = &m;
    if (!info) {
        result.error = QStringLiteral("no method ") + quoted(methodName.toString());
        return result;
    }
    const QJsonValue paramsValue = call.value(QStringLiteral("params"));
    if (!paramsValue.isUndefined() && !paramsValue.isObject()) {
        result.error = QStringLiteral("'params' is an object");
        return result;
    }
    // Without params this is an empty object, which suits a method that takes none; an explicit
    // null was refused above.
    const QJsonObject params = paramsValue.toObject();
    Request request;
    request.id = result.id;
    request.method = info->method;
    int expected = 0;
    for (const std::optional<Param>& p : info->params) {
        if (!p) continue;
        ++expected;
        const QString name = nameOf(*p);
        const QJsonValue v = params.value(name);
        if (*p == Param::On) {
            if (!v.isBool()) {
                result.error = quoted(name) + QStringLiteral(" is true or false");
                return result;
            }
            request.on = v.toBool();
            continue;
        }
        const std::optional<int> n = wholeNumber(v);
        if (!n) {
            result.error = quoted(name) + QStringLiteral(" is a whole number");
            return result;
        }
        (*p == Param::Route     ? request.route
         : *p == Param::Section ? request.section
         : *p == Param::Level   ? request.level
                                : request.zoom) = *n;
    }
    // Each expected parameter was found by now, so a different count means extra ones. SetZoom
    // with zoom and x has size 2 against 1 expected, and the loop finds x to name it.
    if (params.size() != expected) {
        for (auto it = params.begin(); it != params.end(); ++it) {
            bool known = false;
            for (const std::optional<Param>& p : info->params) known |= p && nameOf(*p) == it.key();
            if (!known) {
                result.error = quoted(methodName.toString()) +
                               QStringLiteral(" takes no parameter ") + quoted(it.key());
                return result;
            }
        }
    }
    result.request = request;
    return result;
}

namespace {

QString textOf(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

}  // namespace

QString replyText(const QJsonValue& id, bool ok, const QString& error, const QString& message,
                  const QJsonObject& state) {
    QJsonObject o{{QStringLiteral("type"), QStringLiteral("reply")},
                  {QStringLiteral("id"), id},
                  {QStringLiteral("ok"), ok}};
    if (!ok) {
        o.insert(QStringLiteral("error"), error);
        o.insert(QStringLiteral("message"), message);
    }
    // An empty state is left out, so a plain reply has no such member.
    if (!state.isEmpty()) o.insert(QStringLiteral("state"), state);
    return textOf(o);
}

QString helloText(const QJsonObject& state) {
    return textOf({{QStringLiteral("type"), QStringLiteral("hello")},
                   {QStringLiteral("protocol"), kProtocolVersion},
                   {QStringLiteral("state"), state}});
}

QString stateText(const QJsonObject& state, const QStringList& changed) {
    return textOf({{QStringLiteral("type"), QStringLiteral("state")},
                   {QStringLiteral("protocol"), kProtocolVersion},
                   {QStringLiteral("changed"), QJsonArray::fromStringList(changed)},
                   {QStringLiteral("state"), state}});
}

}  // namespace zarumina::web
