// The feedback form against a real HTTP server on 127.0.0.1: opened only after the parental gate, the
// fields and their order as the server receives them, the device lines shown before sending, a failed
// send that keeps the text, one send at a time, and the length limit.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "PanelTestSupport.h"
#include "engine/SystemInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "plugin/BrelkPluginConfig.h"
#include "plugin/NetworkReachability.h"
#include "plugin/ui/UIManager.h"
#include "plugin/ui/feedback/Feedback.h"
#include "plugin/ui/native/NativeAlertView.h"
#include "support/LoopbackHttp.h"
#include "support/ReleaseGate.h"

namespace {

using BrelkPlugin::BrelkPluginConfig;
using BrelkPlugin::UI::Feedback::Feedback;
using plugintest::AnswerGate;
using plugintest::GateAnswer;
using namespace std::chrono_literals;

// Only the path. The scheme, host and port come from the feedback_server setting, which the
// fixture points at this server, so the route matches only if the form appends exactly this path.
constexpr const char* kPath = "/zorvik/tovi_feedback.php";

// The feedback endpoint: records each posted body; answers with the status set, after the hold is
// released when one is set.
class FeedbackServer {
public:
    // The gate starts open, so requests are answered without delay until a test calls Hold.
    FeedbackServer() : gate_(true) {
        http_.Routes().Post(kPath, [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The request is recorded before the wait, so a test can see that it arrived while
                // the answer is still held. The inner scope frees the mutex first; otherwise
                // Bodies would block the test for as long as the hold lasts.
                std::lock_guard lock(mutex_);
                bodies_.push_back(req.body);
                fields_.push_back({req.get_param_value("message"), req.get_param_value("mail")});
            }
            // The time limit keeps a test that never releases the gate from hanging.
            gate_.Wait(10s);
            // The status is read only after the wait, so a value set during a hold still applies
            // to the held request.
            std::lock_guard lock(mutex_);
            res.status = status_;
            res.set_content(status_ == 200 ? "ok" : "down", "text/plain");
        });
        http_.Start();
    }
    // Release comes first, so that a handler still waiting at the gate can finish before the
    // server is stopped.
    ~FeedbackServer() {
        gate_.Release();
        http_.Stop();
    }
    std::string Base() const { return http_.Url(); }
    void SetStatus(int s) {
        std::lock_guard lock(mutex_);
        status_ = s;
    }
    void Hold() { gate_.Hold(); }
    void Release() { gate_.Release(); }
    // Returns a copy made under the lock, because the handler appends to the vector from the
    // server's side while the test is reading.
    std::vector<std::string> Bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }
    // The decoded message and mail of each request, at the same index as its raw body in Bodies.
    std::vector<std::pair<std::string, std::string>> Fields() {
        std::lock_guard lock(mutex_);
        return fields_;
    }
    bool bound() const { return http_.bound(); }

private:
    // Guards the status and both vectors, which the request handler and the test share.
    std::mutex mutex_;
    int status_ = 200;
    std::vector<std::string> bodies_;
    std::vector<std::pair<std::string, std::string>> fields_;
    testsupport::ReleaseGate gate_;
    // Declared last, so it is destroyed first, while the mutex, vectors and gate that its handler
    // uses still exist.
    testsupport::LoopbackHttp http_;
};

// Made-up facts that keep the report the same on every machine. The server test spells out the
// resulting lines, so a change here needs the same change there.
engine::SystemInfo::Facts fixedDevice() {
    engine::SystemInfo::Facts f;
    f.deviceModel = "Test tablet";
    f.deviceType = "Handheld";
    f.operatingSystem = "TestOS 12";
    f.systemMemorySize = 3000;
    f.processorType = "Test CPU";
    f.graphicsDeviceName = "Test GPU";
    f.graphicsMemorySize = 512;
    return f;
}

// Each test gets its own scene and its own server. SetUp replaces what would otherwise depend on
// the machine: the network state, the device facts and the address the form posts to.
class FeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.bound());
        BrelkPlugin::DeviceNetwork::SetOverride(
            BrelkPlugin::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::SystemInfo::SetOverride(fixedDevice());
        ASSERT_EQ(BrelkPluginConfig::Set("feedback_server", server.Base()), "");
    }
    void TearDown() override { engine::SystemInfo::SetOverride(std::nullopt); }

    engine::Harness& h() { return scene.harness; }
    std::vector<Feedback*> Forms() {
        std::vector<Feedback*> out;
        for (auto* f : h().GetEngine().FindObjectsOfType<Feedback>())
            if (!f->gameObject->IsPendingDestroy()) out.push_back(f);
        return out;
    }
    // The form, through the gate.
    Feedback* Open() {
        // Asks for the form, answers the gate correctly and returns the form, or null unless
        // exactly one is open. Callers assert on the result before using it.
        BrelkPlugin::PluginManager::Instance()->UI()->ShowFeedbackDialog();
        h().Step();
        AnswerGate(h(), GateAnswer::Right);
        auto forms = Forms();
        return forms.size() == 1 ? forms.front() : nullptr;
    }
    // The tap gives the field the focus first, since typed text goes to the harness and not to a
    // named field.
    void Type(Feedback* form, const std::string& text) {
        plugintest::TapObject(h(), form->feedback->gameObject);
        h().TypeText(text);
    }
    void TapSend(Feedback* form) { plugintest::TapObject(h(), form->send->gameObject); }

    plugintest::PluginScene scene;
    FeedbackServer server;
};

TEST_F(FeedbackTest, OpensOnlyAfterTheGate) {
    struct Case {
        const char* what;
        bool online;
        std::optional<GateAnswer> answer;  // none: no gate is shown
        bool form;
    };
    // An empty answer stands for no gate at all, and the last column says whether a form opens,
    // which is also the value the callback must report.
    const Case cases[] = {
        {"closed gate", true, GateAnswer::Close, false},
        {"wrong answer", true, GateAnswer::Wrong, false},
        {"right answer", true, GateAnswer::Right, true},
        {"offline: a notice, no gate", false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the form a previous row opened, with a step to carry it out; the check for no
        // form before the gate would fail otherwise.
        for (auto* f : Forms()) engine::Destroy(f->gameObject);
        h().Step();
        BrelkPlugin::DeviceNetwork::SetOverride(
            c.online ? BrelkPlugin::NetworkReachability::ReachableViaLocalAreaNetwork
                     : BrelkPlugin::NetworkReachability::NotReachable);
        // Collecting the calls in a list checks their number as well as the value: comparing with
        // a one-element list fails if the callback is missed or runs twice.
        std::vector<bool> shown;
        BrelkPlugin::PluginManager::Instance()->UI()->ShowFeedbackDialog([&](bool s) { shown.push_back(s); });
        h().Step();
        EXPECT_TRUE(Forms().empty()) << "no form before the gate";
        EXPECT_EQ(plugintest::OpenGates(h()).size(), c.answer ? 1u : 0u);
        if (c.answer) AnswerGate(h(), *c.answer);
        EXPECT_EQ(Forms().size(), c.form ? 1u : 0u);
        EXPECT_EQ(shown, std::vector<bool>{c.form});
        if (!c.online) {
            auto dialogs = BrelkPlugin::Native::NativeAlertView::OpenDialogs();
            ASSERT_EQ(dialogs.size(), 1u);
            // Dismisses the offline notice so that it does not stay open past its row.
            dialogs.front()->Tap(0);
            h().Step(2);
        }
    }
}

// What the server receives: "message" (the typed text, three line breaks, the eight device lines) and
// "mail" (the support address), in that order; the same device lines were on the form before sending.
TEST_F(FeedbackTest, ServerReceivesTheMessageWithTheDeviceLinesThenTheMail) {
    Feedback* form = Open();
    ASSERT_NE(form, nullptr);
    const std::string report =
        "App Name - Lexmora\nDevice Model - Test tablet\nDevice Type - Handheld\nOperating System - TestOS "
        "12\n"
        "System Memory Size - 3000 MB\nProcessor Type - Test CPU\nGraphics Device Name - Test GPU\n"
        "Graphics Memory Size - 512 MB";
    // Searched for instead of compared whole, so the form may show other text around the device
    // lines.
    EXPECT_NE(form->deviceLines->text.find(report), std::string::npos) << form->deviceLines->text;
    EXPECT_EQ(form->recipient->text, "To: support@example.org");

    Type(form, "Hi");
    engine::Ref<Feedback> ref(form);
    TapSend(form);
    // Two waits, because the server records the body before it answers: the first ends when the
    // request has arrived, the second when the form has handled the reply. The engine must keep
    // stepping during both.
    ASSERT_TRUE(scene.StepUntil([&] { return !server.Bodies().empty(); }));
    ASSERT_TRUE(scene.StepUntil([&] { return ref && !ref->IsSending(); }));

    const auto fields = server.Fields();
    ASSERT_EQ(fields.size(), 1u);
    // Typing "Hi" gives "Hi", three line breaks and then the report, with no line break after the
    // last device line.
    EXPECT_EQ(fields[0].first, "Hi\n\n\n" + report);
    EXPECT_EQ(fields[0].second, "support@example.org");
    const std::string body = server.Bodies()[0];
    // The decoded fields do not show their order, so the raw body is checked too. Searching
    // backwards from position 0 matches only at the very start, and the @ of the address arrives
    // encoded as %40.
    EXPECT_EQ(body.rfind("message=Hi", 0), 0u) << body;
    EXPECT_NE(body.find("&mail=support%40example.org"), std::string::npos) << body;
    EXPECT_LT(body.find("message="), body.find("&mail="));

    // The thanks, then the form goes.
    EXPECT_EQ(form->notice->text, "Thank you! Your message was sent.");
    // Steps just past the time the thanks stay up, after which the form must have destroyed
    // itself.
    h().StepSeconds(Feedback::kThanksSeconds + 0.1);
    EXPECT_FALSE(ref);
}

// A failed send keeps the form, the text and a notice, and Send works again; the retry goes through.
TEST_F(FeedbackTest, FailedSendKeepsTheTextForAnotherTry) {
    Feedback* form = Open();
    ASSERT_NE(form, nullptr);
    engine::Ref<Feedback> ref(form);
    Type(form, "The owl is lovely");
    // Both a server error and a missing page count as failure. The form is not reopened and the
    // text is not typed again between tries.
    for (int status : {500, 404}) {
        SCOPED_TRACE(status);
        server.SetStatus(status);
        // The count is 0 before the first try and 1 before the second. Waiting for one more body
        // ties the wait to this send, and leaves 2, so the successful retry makes 3.
        const size_t before = server.Bodies().size();
        TapSend(form);
        ASSERT_TRUE(scene.StepUntil(
            [&] { return server.Bodies().size() == before + 1 && ref && !ref->IsSending(); }));
        // Time enough for a delayed close to show, should a failure be handled like a success.
        h().StepSeconds(2);
        ASSERT_TRUE(ref) << "the form stays";
        EXPECT_EQ(form->feedback->text, "The owl is lovely");
        EXPECT_EQ(form->notice->text,
                  "The message could not be sent. Check the internet connection and try again.");
        EXPECT_TRUE(form->send->interactable);
        EXPECT_FALSE(h().Log().Contains("The owl is lovely")) << "the message stays out of the log";
    }
    server.SetStatus(200);
    TapSend(form);
    ASSERT_TRUE(scene.StepUntil([&] { return server.Bodies().size() == 3 && ref && !ref->IsSending(); }));
    // A match at position 0 proves that the retry sent the text once, followed directly by the
    // three line breaks.
    EXPECT_EQ(server.Fields().back().first.rfind("The owl is lovely\n\n\n", 0), 0u);
    h().StepSeconds(Feedback::kThanksSeconds + 0.1);
    EXPECT_FALSE(ref);
}

// Nothing unreachable either: the endpoint's port closed.
TEST_F(FeedbackTest, UnreachableEndpointKeepsTheTextToo) {
    // Replaces the address set by SetUp before the form is opened. Nothing is expected to listen
    // on this port, so the connection itself fails and there is no status to look at.
    ASSERT_EQ(BrelkPluginConfig::Set("feedback_server", "http://127.0.0.1:9"), "");
    Feedback* form = Open();
    ASSERT_NE(form, nullptr);
    engine::Ref<Feedback> ref(form);
    Type(form, "Hello");
    TapSend(form);
    // No body ever reaches the test server here, so the end of sending is the only thing to wait
    // for.
    ASSERT_TRUE(scene.StepUntil([&] { return ref && !ref->IsSending(); }));
    h().StepSeconds(2);
    ASSERT_TRUE(ref);
    EXPECT_EQ(form->feedback->text, "Hello");
    EXPECT_TRUE(form->send->interactable);
}

TEST_F(FeedbackTest, OneSendAtATimeAndNothingForAnEmptyMessage) {
    Feedback* form = Open();
    ASSERT_NE(form, nullptr);
    engine::Ref<Feedback> ref(form);
    // Spaces alone count as empty: neither text may cause a request, close the form or disable
    // Send.
    for (const char* blank : {"", "   "}) {
        form->feedback->SetText(blank);
        TapSend(form);
        // The half second gives a request sent by mistake time to arrive before the server is
        // checked.
        h().StepSeconds(0.5);
        EXPECT_TRUE(server.Bodies().empty());
        EXPECT_TRUE(ref);
        EXPECT_TRUE(form->send->interactable);
    }
    Type(form, "Once");
    // Holding before the tap keeps the first send unfinished: its body is recorded but the answer
    // waits, so the attempts below fall in the middle of it.
    server.Hold();
    TapSend(form);
    ASSERT_TRUE(scene.StepUntil([&] { return server.Bodies().size() == 1; }));
    EXPECT_FALSE(form->send->interactable);
    TapSend(form);
    // Calling Send directly goes past the disabled button, so the form itself has to refuse a
    // second send.
    form->Send();
    h().StepSeconds(0.5);
    server.Release();
    // The form may already have gone after its thanks, so a dead Ref ends the wait as well.
    ASSERT_TRUE(scene.StepUntil([&] { return !ref || !ref->IsSending(); }));
    // Leaves time for a second request that was queued instead of refused, which would raise the
    // count to 2.
    h().StepSeconds(0.5);
    EXPECT_EQ(server.Bodies().size(), 1u);
}

TEST_F(FeedbackTest, MessageLengthIsLimitedAndCounted) {
    Feedback* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->counter->text, "0 / 500");
    Type(form, "Bonjour ");
    EXPECT_EQ(form->counter->text, "8 / 500");
    // With the 8 characters already there this makes 608, so the field must stop taking input at
    // 500 and keep what it has.
    h().TypeText(std::string(600, 'e'));
    // The limit is in characters, not bytes; the two agree here because the text is plain ASCII.
    EXPECT_EQ(engine::Utf8Length(form->feedback->text), Feedback::kMaxMessageLength);
    EXPECT_EQ(form->counter->text, "500 / 500");
}

}  // namespace
