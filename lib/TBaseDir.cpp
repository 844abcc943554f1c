#include "lib/TBaseDir.h"

#include <Application.h>
#include <Directory.h>
#include <FindDirectory.h>
#include <Path.h>
#include <Roster.h>


// Folders placed by the program are open to everyone, as the user's mask
// allows.
static const mode_t kFolderMode = 0777;


static bool
has_text(const char* text)
{
	return text != nullptr && text[0] != '\0';
}


// The folder that holds the running application's executable.
static bool
app_folder(BPath* folder)
{
	if (be_app == nullptr)
		return false;

	app_info info;
	if (be_app->GetAppInfo(&info) != B_OK)
		return false;

	BEntry appEntry(&info.ref, false);
	BPath appPath;
	if (appEntry.InitCheck() != B_OK || appEntry.GetPath(&appPath) != B_OK)
		return false;
	return appPath.GetParent(folder) == B_OK;
}


// Creates folder with every missing level; a failure shows up later, when
// the file in it is opened.
static void
make_folder(const BPath& folder)
{
	create_directory(folder.Path(), kFolderMode);
}


static bool
set_entry(BEntry* entry, BPath folder, const char* name)
{
	if (folder.Append(name) != B_OK)
		return false;
	return entry->SetTo(folder.Path(), false) == B_OK;
}


bool
get_entry(const char* name, BEntry* entry, TBaseDir base, const char* sub)
{
	if (!has_text(name) || entry == nullptr)
		return false;

	if (name[0] == '/')
		return entry->SetTo(name, false) == B_OK;

	BPath folder;
	switch (base) {
		case BD_GIVEN_DIR:
			if (!has_text(sub) || folder.SetTo(sub, nullptr, true) != B_OK)
				return false;
			return set_entry(entry, folder, name);

		case BD_APP_DIR:
			if (!app_folder(&folder))
				return false;
			if (has_text(sub) && folder.Append(sub) != B_OK)
				return false;
			make_folder(folder);
			return set_entry(entry, folder, name);

		case BD_SETTINGS_DIR:
			if (find_directory(B_USER_SETTINGS_DIRECTORY, &folder, true)
					!= B_OK
				|| folder.Append("KOVANI") != B_OK)
				return false;
			if (has_text(sub) && folder.Append(sub) != B_OK)
				return false;
			make_folder(folder);
			return set_entry(entry, folder, name);
	}
	return false;
}
