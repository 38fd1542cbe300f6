// Native dialogs drawn by the engine: the index a tapped button reports, the empty-button error, the
// handler's thread, and the mailto: address of an e-mail.
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "PluginTestSupport.h"
#include "engine/ui/RectTransform.h"
#include "plugin/ui/DialogCallback.h"
#include "plugin/ui/UIManager.h"
#include "plugin/ui/native/BrelkNativePlugin.h"
#include "plugin/ui/native/NativeAlertView.h"

namespace {

using BrelkPlugin::Native::NativeAlertView;

// Shows dialogs through the UI manager, taps their buttons by screen position and checks what
// reaches the handler, then checks the addresses that e-mails open. A dialog's texts are sent as
// one list of title, message and buttons, and a tap comes back as a text, so the reported index is
// that text's position less two. Reports are delivered while frames are stepped, so each test
// steps the harness before it reads a result.
class NativeDialogTest : public ::testing::Test {
protected:
    BrelkPlugin::UI::UIManager& UI() { return *BrelkPlugin::PluginManager::Instance()->UI(); }

    // Taps button i of the top-most dialog where it is drawn on the screen.
    void TapButton(int i) {
        // An ASSERT here leaves only this helper, not the calling test, which carries on with its
        // own expectations.
        auto open = NativeAlertView::OpenDialogs();
        ASSERT_FALSE(open.empty());
        engine::GameObject* b = open.back()->ButtonObject(i);
        ASSERT_NE(b, nullptr);
        engine::Rect r = b->GetComponent<engine::RectTransform>()->GetScreenRect();
        scene.harness.Tap(r.center());
    }

    plugintest::PluginScene scene;
};

TEST_F(NativeDialogTest, TappedButtonReportsItsIndexInTheSentTexts) {
    struct Case {
        const char* title;
        const char* message;
        std::vector<std::string> buttons;
        int tap;
        int expected;
    };
    // Each expected value is the first position of the tapped text in title, message, buttons,
    // minus 2. Tapping "c" in the third case finds position 4 and gives 2. A button that repeats
    // the title gives 0 - 2 = -2, one that repeats the message gives -1, and the second "same"
    // gives 0 because the first one matches.
    const Case cases[] = {
        {"Leaving already?", "Do you want to quit?", {"yes", "no"}, 1, 1},
        {"Leaving already?", "Do you want to quit?", {"yes", "no"}, 0, 0},
        {"Three", "Pick one", {"a", "b", "c"}, 2, 2},
        {"ok", "A title equal to the button", {"ok"}, 0, -2},
        {"Notice", "ok", {"ok"}, 0, -1},
        {"Twins", "Same text twice", {"same", "same"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " / tap " + std::to_string(c.tap));
        // A list rather than a single value, so a handler that ran twice would fail the comparison
        // below.
        std::vector<int> got;
        std::thread::id thread;
        UI().showDialog(c.title, c.message, c.buttons, [&](int index) {
            got.push_back(index);
            thread = std::this_thread::get_id();
        });
        ASSERT_EQ(NativeAlertView::OpenDialogs().size(), 1u);
        // TapButton aims at the button's screen rectangle, so the new dialog gets a frame before
        // it is pressed.
        scene.harness.Step();
        TapButton(c.tap);
        scene.harness.Step(3);
        EXPECT_EQ(got, std::vector<int>{c.expected});
        EXPECT_EQ(thread, std::this_thread::get_id());
        EXPECT_TRUE(NativeAlertView::OpenDialogs().empty());
    }
}

TEST_F(NativeDialogTest, EmptyButtonListLogsAndShowsNothing) {
    bool called = false;
    UI().showDialog("Title", "Message", {}, [&](int) { called = true; });
    scene.harness.Step(3);
    EXPECT_TRUE(scene.harness.Log().ContainsError("Alert requires at least 1 button"));
    EXPECT_TRUE(NativeAlertView::OpenDialogs().empty());
    EXPECT_FALSE(called);
}

// The native side may report from a thread of its own: the handler still runs on the main thread, in
// the next frame, and a text that was never sent reports -3.
TEST_F(NativeDialogTest, ReportsFromAnotherThreadReachTheHandlerOnTheMainThread) {
    std::optional<int> got;
    std::thread::id thread;
    // With these four texts "no" stands at position 3, hence the 1 expected below.
    auto callback = std::make_shared<BrelkPlugin::UI::DialogCallback>(std::vector<std::string>{"T", "M", "yes", "no"}, [&](int i) {
        got = i;
        thread = std::this_thread::get_id();
    });
    std::thread native([&] {
        callback->onButtonTapped("no");
    });
    // Joining first means the report has already been made when the next line finds the handler
    // not yet run; only the following frame delivers it.
    native.join();
    EXPECT_FALSE(got.has_value());  // not on the native thread
    scene.harness.Step();
    EXPECT_EQ(got, 1);
    EXPECT_EQ(thread, std::this_thread::get_id());

    std::thread([&] { callback->onButtonTapped("never sent"); }).join();
    scene.harness.Step();
    EXPECT_EQ(got, -3);
}

TEST_F(NativeDialogTest, SendEmailOpensAnEncodedMailtoAddress) {
    struct Case {
        const char *to, *subject, *body;
        const char* expected;  // empty: nothing is opened
    };
    // Reserved characters are percent-encoded, é as its two UTF-8 bytes. A line break in the body
    // becomes %0D%0A, while one in the subject becomes a single space. With subject and body both
    // empty the address has no query part. A recipient with a "?", a comma or no "@" opens
    // nothing.
    const Case cases[] = {
        {"support@example.org", "Hello", "Hi", "mailto:support@example.org?subject=Hello&body=Hi"},
        {"kids+help@example.org", "Fish & chips été", "Line 1\nLine 2?",
         "mailto:kids%2Bhelp@example.org?subject=Fish%20%26%20chips%20%C3%A9t%C3%A9&body=Line%201%0D%0ALine%202%3F"},
        {"a@example.org", "Two\r\nlines", "100% = done#1",
         "mailto:a@example.org?subject=Two%20lines&body=100%25%20%3D%20done%231"},
        {"a@example.org", "", "", "mailto:a@example.org"},
        {"a@example.org?bcc=b@example.org", "x", "y", ""},
        {"a@example.org, b@example.org", "x", "y", ""},
        {"no-at-sign", "x", "y", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // The backend keeps the addresses of earlier cases, so each case compares the count before
        // and after its own call.
        size_t before = scene.harness.Backend().OpenedURLs().size();
        // The arguments run body, subject, recipient, the reverse of the fields in Case.
        UI().SendEmail(c.body, c.subject, c.to);
        const auto& urls = scene.harness.Backend().OpenedURLs();
        if (*c.expected) {
            ASSERT_EQ(urls.size(), before + 1);
            EXPECT_EQ(urls.back(), c.expected);
        } else {
            EXPECT_EQ(urls.size(), before);
            EXPECT_TRUE(scene.harness.Log().ContainsError("sendEmail"));
        }
    }
}

}  // namespace
