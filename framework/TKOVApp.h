// The application base class: it turns the framework's application
// commands into hooks that the program's application object overrides.
#ifndef T_KOV_APP_H
#define T_KOV_APP_H

#include <Application.h>

// The framework's application commands.
enum {
	KOV_LANGUAGE_CHANGED = '_lgc',
	KOV_HELP_REQUESTED = '_hlp',
	KOV_AUTHOR_WEB_REQUESTED = '_jaw'
};

class TKOVApp : public BApplication {
public:
							TKOVApp(const char* signature);
	virtual					~TKOVApp();

	virtual	void			MessageReceived(BMessage* message);

	// Hooks; nothing happens in this class.
	virtual	void			LanguageChanged(BMessage* message);
	virtual	void			MenuAuthorWebClicked();
	virtual	void			MenuHelpClicked();
};

#endif	// T_KOV_APP_H
