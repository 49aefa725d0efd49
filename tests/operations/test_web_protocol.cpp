// The reader of the remote control's WebSocket messages: the calls it takes, with their
// arguments, and the reason it gives for every other message.
#include "operations/WebProtocol.h"

#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace zarumina;
using namespace zarumina::web;

namespace {

// A row is one message and every field expected in the request read from it. A parameter the
// method does not take is expected as 0 or false, so a row also shows that nothing is filled in by
// mistake: set_route wants route 12, section 3, and level 0, zoom 0, on false.
struct CallCase {
    const char* name;
    const char* text;
    Method method;
    int route, section, level, zoom;
    bool on;
};
// GoogleTest finds this by the namespace of the argument, so it must stay beside CallCase. Without
// it a failing row would be printed as a dump of the struct's bytes.
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class Calls : public ::testing::TestWithParam<CallCase> {};

// The six comparisons run for every row, whatever the method. A new field in the request needs a
// field in CallCase and a comparison here, or its value goes unchecked.
TEST_P(Calls, AreReadWithTheirArguments) {
    const CallCase& c = GetParam();
    const ReadResult r = readRequest(c.text);
    // Has to be an ASSERT: the lines below dereference the optional request, which is empty when
    // the message was refused. The reader's own reason is printed, as it tells why.
    ASSERT_TRUE(r.request) << r.error.toStdString();
    EXPECT_EQ(r.request->method, c.method);
    EXPECT_EQ(r.request->route, c.route);
    EXPECT_EQ(r.request->section, c.section);
    EXPECT_EQ(r.request->level, c.level);
    EXPECT_EQ(r.request->zoom, c.zoom);
    EXPECT_EQ(r.request->on, c.on);
}

// The rows also vary what surrounds the arguments: the id may be a number, a text, null or absent,
// params may be absent or empty for a method without parameters, and their order is free. A number
// counts as whole by its value and not by its spelling, so 1.0 is read as section 1.
INSTANTIATE_TEST_SUITE_P(
    WebProtocol, Calls,
    ::testing::Values(
        CallCase{"set_route", R"({"id":1,"method":"SetRoute","params":{"route":12,"section":3}})",
                 Method::SetRoute, 12, 3, 0, 0, false},
        CallCase{"whole_number_written_with_a_point",
                 R"({"method":"SetRoute","params":{"section":1.0,"route":99999}})",
                 Method::SetRoute, 99999, 1, 0, 0, false},
        CallCase{"step", R"({"id":"a","method":"Step"})", Method::Step, 0, 0, 0, 0, false},
        CallCase{"step_empty_params", R"({"method":"Step","params":{}})", Method::Step, 0, 0, 0, 0,
                 false},
        CallCase{"step_back", R"({"method":"StepBack"})", Method::StepBack, 0, 0, 0, 0, false},
        CallCase{"clear", R"({"method":"Clear"})", Method::Clear, 0, 0, 0, 0, false},
        CallCase{"late_night", R"({"method":"SetLateNight","params":{"on":true}})",
                 Method::SetLateNight, 0, 0, 0, 0, true},
        CallCase{"backlight", R"({"method":"SetBacklight","params":{"level":2}})",
                 Method::SetBacklight, 0, 0, 2, 0, false},
        // Ranges are the commands' to refuse, with the reason the D-Bus interface gives.
        CallCase{"backlight_out_of_range", R"({"method":"SetBacklight","params":{"level":7}})",
                 Method::SetBacklight, 0, 0, 7, 0, false},
        CallCase{"announce_next", R"({"method":"AnnounceNext"})", Method::AnnounceNext, 0, 0, 0, 0,
                 false},
        CallCase{"announce_back", R"({"method":"AnnounceBack"})", Method::AnnounceBack, 0, 0, 0, 0,
                 false},
        CallCase{"stop_announcement", R"({"method":"StopAnnouncement"})", Method::StopAnnouncement,
                 0, 0, 0, 0, false},
        CallCase{"zoom", R"({"method":"SetZoom","params":{"zoom":3}})", Method::SetZoom, 0, 0, 0, 3,
                 false},
        CallCase{"copy_picture", R"({"method":"CopyPanelPicture"})", Method::CopyPanelPicture, 0, 0,
                 0, 0, false},
        CallCase{"start_pause_drive", R"({"method":"StartPauseDrive"})", Method::StartPauseDrive, 0,
                 0, 0, 0, false},
        CallCase{"quit", R"({"method":"Quit"})", Method::Quit, 0, 0, 0, 0, false},
        CallCase{"get_state", R"({"id":null,"method":"GetState"})", Method::GetState, 0, 0, 0, 0,
                 false},
        CallCase{"watch_panel", R"({"method":"WatchPanel","params":{"on":true}})",
                 Method::WatchPanel, 0, 0, 0, 0, true}),
    test::rowName);

// The text is a QByteArray and not a plain pointer as in CallCase, because the last row is joined
// at run time from 5000 opening and 5000 closing brackets. The reason is matched as a part, so the
// wording around it may change without breaking the row.
struct RefusedCase {
    const char* name;
    QByteArray text;
    const char* reason;  // a part of the reason
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public ::testing::TestWithParam<RefusedCase> {};

// Both halves matter: a caller tells a refusal by the empty request, and the error text is what it
// can pass on to the client.
TEST_P(Refused, GiveTheirReasonAndNoCall) {
    const RefusedCase& c = GetParam();
    const ReadResult r = readRequest(c.text);
    EXPECT_FALSE(r.request);
    EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << r.error.toStdString();
}

// The rows go from texts that do not parse, through a wrong method, id or member, to wrong
// parameters. An array parses and is refused for not being an object, while a bare 12 is refused
// as not JSON. 0xff and 0xfe occur nowhere in valid UTF-8. 1e12 is a whole number, but it is
// beyond a 32-bit int (at most 2147483647), so it gets the same reason as 1.5. The 5000 nested
// brackets must end in an error and not exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    WebProtocol, Refused,
    ::testing::Values(
        RefusedCase{"empty", "", "not JSON"}, RefusedCase{"not_json", "Step", "not JSON"},
        RefusedCase{"cut_short", R"({"method":"Step")", "not JSON"},
        RefusedCase{"invalid_utf8", "{\"method\":\"\xff\xfe\"}", "not JSON"},
        RefusedCase{"array", R"([{"method":"Step"}])", "JSON object"},
        RefusedCase{"number", "12", "not JSON"},
        RefusedCase{"no_method", R"({"id":1})", "'method'"},
        RefusedCase{"method_not_text", R"({"method":1})", "'method'"},
        RefusedCase{"unknown_method", R"({"method":"Explode"})", "no method 'Explode'"},
        RefusedCase{"method_in_other_case", R"({"method":"step"})", "no method 'step'"},
        // The one method that names a file is not the web's.
        RefusedCase{"save_picture",
                    R"({"method":"SavePanelPicture","params":{"path":"/tmp/x.png"}})",
                    "no method 'SavePanelPicture'"},
        RefusedCase{"id_array", R"({"id":[1],"method":"Step"})", "'id'"},
        RefusedCase{"id_object", R"({"id":{},"method":"Step"})", "'id'"},
        RefusedCase{"unknown_member", R"({"method":"Step","path":"/etc/passwd"})",
                    "unknown member 'path'"},
        RefusedCase{"params_array", R"({"method":"Step","params":[]})", "'params'"},
        RefusedCase{"param_missing", R"({"method":"SetRoute","params":{"route":1}})", "'section'"},
        RefusedCase{"param_as_text", R"({"method":"SetRoute","params":{"route":"1","section":1}})",
                    "'route' is a whole number"},
        RefusedCase{"param_fraction", R"({"method":"SetZoom","params":{"zoom":1.5}})",
                    "'zoom' is a whole number"},
        RefusedCase{"param_too_large", R"({"method":"SetZoom","params":{"zoom":1e12}})",
                    "'zoom' is a whole number"},
        RefusedCase{"bool_as_number", R"({"method":"SetLateNight","params":{"on":1}})",
                    "'on' is true or false"},
        RefusedCase{"extra_param", R"({"method":"Step","params":{"file":"/tmp/x"}})",
                    "takes no parameter 'file'"},
        RefusedCase{"extra_param_beside_right_ones",
                    R"({"method":"SetZoom","params":{"zoom":2,"path":"x"}})",
                    "takes no parameter 'path'"},
        RefusedCase{"nested_deeply", QByteArray(5000, '[') + QByteArray(5000, ']'), "not JSON"}),
    test::rowName);

// A client matches an answer to its call by the id, so the id must survive a refusal for another
// reason: here an unknown method, then params of the wrong type. An id may be a number or a text
// and comes back as the type it was.
TEST(WebProtocol, AnErrorKeepsTheIdTheMessageGave) {
    EXPECT_EQ(readRequest(R"({"id":7,"method":"Explode"})").id, QJsonValue(7));
    EXPECT_EQ(readRequest(R"({"id":"x","method":"Step","params":[]})").id, QJsonValue("x"));
    // Nothing could be parsed, so there is no id to give back; it is null.
    EXPECT_TRUE(readRequest("not json").id.isNull());
}

// Each text is parsed again and compared as an object. The order of members and the spacing are
// therefore free, but a missing or an additional member fails the comparison.
TEST(WebProtocol, RepliesAndPushesCarryWhatTheClientReads) {
    const QJsonObject state{{QStringLiteral("StopIndex"), 2}};
    auto object = [](const QString& text) {
        return QJsonDocument::fromJson(text.toUtf8()).object();
    };
    // With success the empty error and message are left out altogether: the expected object has
    // three members and no empty strings.
    const QJsonObject ok = object(replyText(3, true, {}, {}));
    EXPECT_EQ(ok, (QJsonObject{{"type", "reply"}, {"id", 3}, {"ok", true}}));
    const QJsonObject refused = object(replyText(
        "a", false, QStringLiteral("io.github.zarumina.Zarumina1.Error.Refused"), "理由"));
    EXPECT_EQ(refused, (QJsonObject{{"type", "reply"},
                                    {"id", "a"},
                                    {"ok", false},
                                    {"error", "io.github.zarumina.Zarumina1.Error.Refused"},
                                    {"message", "理由"}}));
    // The optional last argument is the state, which a reply carries under its own member.
    EXPECT_EQ(object(replyText(QJsonValue(), true, {}, {}, state)).value("state"), state);
    EXPECT_EQ(object(helloText(state)),
              (QJsonObject{{"type", "hello"}, {"protocol", 1}, {"state", state}}));
    // A push names the changed fields but still carries the whole state, so a client need not
    // merge it into an earlier one.
    EXPECT_EQ(object(stateText(state, {QStringLiteral("StopIndex")})),
              (QJsonObject{{"type", "state"},
                           {"protocol", 1},
                           {"changed", QJsonArray{"StopIndex"}},
                           {"state", state}}));
}

}  // namespace
