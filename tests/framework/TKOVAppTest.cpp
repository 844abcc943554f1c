// The framework application: its three commands reach their hooks, every
// other message reaches the platform's application unchanged.
#include "framework/TKOVApp.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <AppDefs.h>
#include <Message.h>
#include <Messenger.h>

namespace {

class HookApp : public TKOVApp {
public:
	HookApp() : TKOVApp("application/x-vnd.Pelko-TKOVAppTest") {}

	void LanguageChanged(BMessage* message) override
	{
		hooks.push_back("language " + std::to_string(message->what == '_lgc'));
	}
	void MenuAuthorWebClicked() override { hooks.push_back("author web"); }
	void MenuHelpClicked() override { hooks.push_back("help"); }

	// Read by the test after the loop has ended.
	std::vector<std::string> hooks;
};

}	// namespace


TEST(TKOVAppTest, CommandsReachTheirHooksAndTheRestThePlatform)
{
	HookApp app;
	ASSERT_EQ(app.InitCheck(), B_OK);

	// The loop runs on this thread, as in main; another thread speaks to
	// it and waits for each message to be handled.
	uint32 otherReply = 0;
	std::thread sender([&] {
		BMessenger messenger(&app);
		BMessage reply;
		for (uint32 what : { '_hlp', '_lgc', '_jaw', '_hlp' }) {
			BMessage command(what);
			messenger.SendMessage(&command, &reply);
		}
		BMessage other('othr');
		messenger.SendMessage(&other, &reply);
		otherReply = reply.what;
		messenger.SendMessage(B_QUIT_REQUESTED);
	});
	app.Run();
	sender.join();

	EXPECT_EQ(app.hooks, (std::vector<std::string>{ "help", "language 1",
		"author web", "help" }));
	EXPECT_EQ(otherReply, uint32(B_MESSAGE_NOT_UNDERSTOOD))
		<< "the platform answers what nobody understands";
}
