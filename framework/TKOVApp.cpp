/*
 * Dispatches three command codes to virtual hooks that are empty here and leaves other messages to
 * BApplication.
 */
#include "framework/TKOVApp.h"

#include <Message.h>


TKOVApp::TKOVApp(const char* signature)
	:
	BApplication(signature)
{
}


TKOVApp::~TKOVApp()
{
}


void
TKOVApp::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case KOV_LANGUAGE_CHANGED:
			// Only this hook gets the message, so an override can read its fields.
			LanguageChanged(message);
			break;
		case KOV_HELP_REQUESTED:
			MenuHelpClicked();
			break;
		case KOV_AUTHOR_WEB_REQUESTED:
			MenuAuthorWebClicked();
			break;
		default:
			BApplication::MessageReceived(message);
			break;
	}
}


void
TKOVApp::LanguageChanged(BMessage*)
{
}


void
TKOVApp::MenuAuthorWebClicked()
{
}


void
TKOVApp::MenuHelpClicked()
{
}
