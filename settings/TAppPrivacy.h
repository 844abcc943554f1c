// Where the program was started from: the executable's folder and name,
// taken from the path it was started by.
#ifndef T_APP_PRIVACY_H
#define T_APP_PRIVACY_H

#include <String.h>

class TAppPrivacy {
public:
						TAppPrivacy();

	// "/a/b/prog" gives the name "prog" and the folder "/a/b/"; a bare
	// name gives that name and an empty folder.
			void		AnaExePath(const char* path);

			BString		ExePath() const;
			BString		ExeName() const;

private:
			BString		fExeName;
			BString		fExePath;
};

#endif	// T_APP_PRIVACY_H
